// Anti-aliased text for the artwork through FreeType: a string becomes a coverage bitmap,
// which the canvas blends at any angle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/gaugeart/Canvas.h"

namespace gaugeart {

class TextRenderer {
  public:
    // Opens the first font file of `candidates` that exists; ok() tells whether one did.
    explicit TextRenderer(const std::vector<std::string>& candidates);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool ok() const { return face_ != nullptr; }
    const std::string& error() const { return error_; }

    // Draws ASCII `text` with its cap height `capHeight` units, its ink box centred on
    // (cx, cy), turned clockwise by `deg`. Letter spacing widens the advance by that many
    // em fractions.
    void draw(Canvas& canvas, const std::string& text, double cx, double cy, double capHeight,
              double deg, Rgba colour, double letterSpacing = 0.0);

  private:
    void* library_ = nullptr;  // FT_Library
    void* face_ = nullptr;     // FT_Face
    std::string error_;
};

}  // namespace gaugeart
