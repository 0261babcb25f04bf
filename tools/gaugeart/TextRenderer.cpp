/*
 * Sets ASCII text with FreeType in two ways: draw() gathers the glyphs into one coverage bitmap
 * and hands it to the canvas, while advance() and ink() only measure. All three work on the one
 * face the constructor opened, and each sets its pixel size anew, so none relies on the size an
 * earlier call left behind. Without a face, draw() does nothing and the measuring methods return
 * zeros.
 */
#include "tools/gaugeart/TextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>

namespace gaugeart {

// The library handle is stored before any font is tried, so the destructor releases it even when
// no candidate opens.
TextRenderer::TextRenderer(const std::vector<std::string>& candidates) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        error_ = "FreeType does not start";
        return;
    }
    library_ = lib;
    for (const std::string& path : candidates) {
        if (!std::ifstream(path).good()) continue;
        FT_Face face = nullptr;
        if (FT_New_Face(lib, path.c_str(), 0, &face) == 0) {
            face_ = face;
            return;
        }
    }
    error_ = "no usable font file among the candidates";
}

// A face belongs to its library, so it goes first; releasing the library would already destroy the
// face.
TextRenderer::~TextRenderer() {
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

void TextRenderer::draw(Canvas& canvas, const std::string& text, double cx, double cy,
                        double capHeight, double deg, Rgba colour, double letterSpacing) {
    if (!face_ || text.empty()) return;
    FT_Face face = static_cast<FT_Face>(face_);
    // Cap height of a sans face is about 0.72 em; size the em so the capitals come out right.
    const double pxCap = capHeight * canvas.pixelsPerUnitY();
    // 18 pixels of cap height give an em of 18 / 0.72 = 25; the floor of 4 keeps tiny captions
    // from asking for size 0.
    const int em = std::max(4, static_cast<int>(std::lround(pxCap / 0.72)));
    FT_Set_Pixel_Sizes(face, 0, em);

    struct Glyph {
        std::vector<uint8_t> bits;
        int w, h, left, top, pen;
    };
    std::vector<Glyph> glyphs;
    int pen = 0;
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (unsigned char ch : text) {
        if (FT_Load_Char(face, ch, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = face->glyph;
        Glyph gl{{}, int(g->bitmap.width), int(g->bitmap.rows), g->bitmap_left, g->bitmap_top, pen};
        // The face has a single glyph slot that the next load overwrites, so the pixels are copied
        // out. Source rows are pitch bytes apart, which may exceed the width.
        gl.bits.resize(static_cast<size_t>(gl.w) * gl.h);
        for (int y = 0; y < gl.h; ++y)
            for (int x = 0; x < gl.w; ++x)
                gl.bits[static_cast<size_t>(y) * gl.w + x] =
                    g->bitmap.buffer[y * g->bitmap.pitch + x];
        if (gl.w > 0 && gl.h > 0) {
            minX = std::min(minX, pen + gl.left);
            maxX = std::max(maxX, pen + gl.left + gl.w);
            // FreeType counts bitmap_top upwards from the baseline; negated, it fits the canvas
            // bitmap's y down.
            minY = std::min(minY, -gl.top);
            maxY = std::max(maxY, -gl.top + gl.h);
        }
        // The advance is in 1/64 pixel, hence the shift. A spacing of 0.2 at an em of 25 adds 5
        // pixels after each glyph.
        pen += int(g->advance.x >> 6) + int(std::lround(letterSpacing * em));
        glyphs.push_back(std::move(gl));
    }
    // Text of blanks alone never touches the box, which would otherwise give a nonsensical size.
    if (minX > maxX) return;
    const int w = maxX - minX, h = maxY - minY;
    std::vector<uint8_t> bitmap(static_cast<size_t>(w) * h, 0);
    for (const Glyph& gl : glyphs) {
        for (int y = 0; y < gl.h; ++y) {
            for (int x = 0; x < gl.w; ++x) {
                const int bx = gl.pen + gl.left + x - minX, by = -gl.top + y - minY;
                if (bx < 0 || by < 0 || bx >= w || by >= h) continue;
                uint8_t& d = bitmap[static_cast<size_t>(by) * w + bx];
                // Where neighbours overlap, the stronger coverage wins; a sum could overflow the
                // byte.
                d = std::max(d, gl.bits[static_cast<size_t>(y) * gl.w + x]);
            }
        }
    }
    canvas.blendBitmap(bitmap, w, h, cx, cy, deg, colour);
}

int TextRenderer::advance(const std::string& text, int pixelSize) {
    if (!face_) return 0;
    FT_Face face = static_cast<FT_Face>(face_);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1, pixelSize)));
    long pen = 0;
    FT_UInt previous = 0;
    for (unsigned char ch : text) {
        const FT_UInt index = FT_Get_Char_Index(face, ch);
        if (previous != 0 && index != 0 && FT_HAS_KERNING(face)) {
            FT_Vector kern;
            if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kern) == 0)
                pen += kern.x;
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0) pen += face->glyph->advance.x;
        previous = index;
    }
    // The pen is kept in 1/64 pixel and rounded up once at the end: 641 becomes 704 >> 6 = 11
    // pixels.
    return static_cast<int>((pen + 63) >> 6);
}

TextRenderer::Ink TextRenderer::ink(const std::string& text, int pixelSize) {
    Ink out;
    if (!face_) return out;
    FT_Face face = static_cast<FT_Face>(face_);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1, pixelSize)));
    const double ascent = face->size->metrics.ascender / 64.0;
    const double descent = -face->size->metrics.descender / 64.0;
    // FreeType's descender is negative below the baseline, so its sign was turned above. With
    // ascent 14 and descent 4 the baseline lies 5 pixels under the centre.
    const double baseline = (ascent - descent) / 2;
    long above = 0, below = 0;
    for (unsigned char ch : text) {
        if (FT_Load_Char(face, ch, FT_LOAD_DEFAULT) != 0) continue;
        const FT_Glyph_Metrics& m = face->glyph->metrics;
        if (m.width == 0) continue;
        above = std::max(above, static_cast<long>(m.horiBearingY));
        below = std::max(below, static_cast<long>(m.height - m.horiBearingY));
    }
    // Both extents start at 0, so the range includes the baseline; text without ink gives top
    // equal to bottom.
    out.top = baseline - above / 64.0;
    out.bottom = baseline + below / 64.0;
    return out;
}

}  // namespace gaugeart
