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

    // The advance width in pixels of ASCII `text` set at an em of `pixelSize` pixels, as a
    // text layout lays it out: what a caption of that size takes across.
    int advance(const std::string& text, int pixelSize);
    // Where the ink of `text` at that em lies about the point a text layout centres it on (the
    // baseline half the ascent less the descent below it), in pixels: top and bottom, y down.
    struct Ink {
        double top = 0, bottom = 0;
    };
    Ink ink(const std::string& text, int pixelSize);

  private:
    void* library_ = nullptr;  // FT_Library
    void* face_ = nullptr;     // FT_Face
    std::string error_;
};

}  // namespace gaugeart
