// D3DX fonts on FreeType: Windows face names matched to installed fonts through fontconfig,
// points to pixels at 96 dpi, GDI-like cell metrics, text drawn into texture surfaces.

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/d3d8/D3DX.h"
#include "platform/win32/Cp1252.h"
#include "platform/win32/FontFaces.h"

namespace d3d8 {

namespace {

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, which a signed char gives for
    // bytes above 0x7F, hence the cast.
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// One rendered character. left and top place the bitmap relative to the pen on the baseline, with
// top counted upwards; coverage holds width x rows bytes, 0 to 255, without row padding. A glyph
// that fails to load keeps its zeros: it draws nothing and does not move the pen.
struct Glyph {
    int32_t left = 0, top = 0, width = 0, rows = 0, advance = 0;
    std::vector<uint8_t> coverage;
};

// One face at one pixel size and style, with its rendered glyphs.
struct SizedFace {
    FT_Face face = nullptr;
    int32_t em = 0;
    int32_t ascent = 0, descent = 0;
    bool fakeBold = false, fakeItalic = false;
    std::map<uint32_t, Glyph> glyphs;

    ~SizedFace() {
        if (face) FT_Done_Face(face);
    }
};

// FreeType and fontconfig state shared by all fonts. The mutex guards the library, both tables and
// the glyph maps inside the faces, so MatchLocked, LoadFace and GetGlyph must be called with it
// held.
struct FontSystem {
    std::mutex mutex;
    FT_Library library = nullptr;
    bool fcReady = false;
    std::map<std::tuple<std::string, bool, bool>, std::string> matches;
    std::map<std::tuple<std::string, int32_t, bool, bool>, std::shared_ptr<SizedFace>> faces;

    FontSystem() {
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
        fcReady = FcInit() == FcTrue;
    }
    ~FontSystem() {
        // FT_Done_Face needs a living library, so the cached faces go first.
        faces.clear();
        if (library) FT_Done_FreeType(library);
    }
};

FontSystem& Fonts() {
    static FontSystem fs;
    return fs;
}

std::string MatchLocked(FontSystem& fs, const std::string& face, bool bold, bool italic) {
    auto key = std::make_tuple(Lower(face), bold, italic);
    auto it = fs.matches.find(key);
    if (it != fs.matches.end()) return it->second;
    std::string file;
    if (fs.fcReady) {
        FcPattern* pat = FcPatternCreate();
        std::string family = win32::SubstituteFamily(face);
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
        // FcFontMatch expects a pattern that has been through both substitutions: the
        // configuration's rules first, then defaults for whatever is still unset.
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pat, &result);
        if (match) {
            FcChar8* path = nullptr;
            // The path belongs to match, so it is copied into file before match is destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                file = reinterpret_cast<const char*>(path);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    // An empty result is kept too, so a name without a match is not searched for again. The key is
    // in lower case, so "Arial" and "ARIAL" share one entry.
    fs.matches[key] = file;
    return file;
}

// Gives the shared face for this file, pixel size and style, opening it on first use. Returns null
// when the file cannot be opened or sized; failures are not cached, so a later call tries again.
std::shared_ptr<SizedFace> LoadFace(FontSystem& fs, const std::string& file, int32_t em, bool bold,
                                    bool italic) {
    auto key = std::make_tuple(file, em, bold, italic);
    auto it = fs.faces.find(key);
    if (it != fs.faces.end()) return it->second;
    auto sf = std::make_shared<SizedFace>();
    if (!fs.library || FT_New_Face(fs.library, file.c_str(), 0, &sf->face) != 0) {
        // Keeps the destructor from closing a face that was never opened.
        sf->face = nullptr;
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(sf->face, 0, FT_UInt(em)) != 0) return nullptr;
    sf->em = em;
    // The matched file may lack the style asked for; only then does GetGlyph thicken or slant the
    // outlines itself.
    sf->fakeBold = bold && !(sf->face->style_flags & FT_STYLE_FLAG_BOLD);
    sf->fakeItalic = italic && !(sf->face->style_flags & FT_STYLE_FLAG_ITALIC);
    // Cell metrics as GDI takes them: the OS/2 table's Windows ascent and descent.
    double upem = sf->face->units_per_EM ? sf->face->units_per_EM : 2048;
    double asc = 0, desc = 0;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(sf->face, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        asc = os2->usWinAscent;
        desc = os2->usWinDescent;
    } else {
        asc = sf->face->ascender;
        // FreeType gives the descender as a negative number below the baseline, while desc is a
        // positive depth.
        desc = -sf->face->descender;
    }
    sf->ascent = int32_t(std::lround(asc * em / upem));
    // The whole cell is rounded and the descent takes what the ascent leaves, so the two add up to
    // the rounded height. With ascent 1854, descent 434 and 2048 units at em 16, the ascent is 14
    // (14.48) and the height 18 (17.875), so the descent is 4; rounded alone it would be 3.
    int32_t height = int32_t(std::lround((asc + desc) * em / upem));
    sf->descent = std::max(0, height - sf->ascent);
    if (fs.faces.size() > 256) fs.faces.clear();  // fonts in use keep their own reference
    fs.faces[key] = sf;
    return sf;
}

// Renders a character on first use and keeps it in the face. The reference stays valid while later
// glyphs are added, since std::map does not move its entries. A character the font lacks has index
// 0, the font's missing-glyph shape.
const Glyph& GetGlyph(SizedFace& sf, uint32_t cp) {
    auto it = sf.glyphs.find(cp);
    if (it != sf.glyphs.end()) return it->second;
    Glyph g;
    FT_Face face = sf.face;
    if (sf.fakeItalic) {
        // 16.16 fixed point: x grows by 0.2 of the height above the baseline, so a point 10 pixels
        // up moves 2 pixels right.
        FT_Matrix shear{0x10000, FT_Fixed(0.2 * 0x10000), 0, 0x10000};
        FT_Set_Transform(face, &shear, nullptr);
    } else {
        FT_Set_Transform(face, nullptr, nullptr);
    }
    FT_UInt index = FT_Get_Char_Index(face, cp);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0) {
        FT_GlyphSlot slot = face->glyph;
        // The strength is in 1/64 pixel: em / 24 pixels, but at least one. Em 48 gives 128, which
        // is 2 pixels. This must happen before the outline is rendered, and the advance below
        // grows by the same whole pixels.
        if (sf.fakeBold && slot->format == FT_GLYPH_FORMAT_OUTLINE)
            FT_Outline_Embolden(&slot->outline, std::max<FT_Pos>(64, sf.em * 64 / 24));
        // Rounds 26.6 fixed point to whole pixels: an advance of 480 (7.5 pixels) becomes 512 >> 6
        // = 8.
        g.advance =
            int32_t((slot->advance.x + 32) >> 6) + (sf.fakeBold ? std::max(1, sf.em / 24) : 0);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bm = slot->bitmap;
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.width = int32_t(bm.width);
            g.rows = int32_t(bm.rows);
            g.coverage.resize(size_t(g.width) * g.rows);
            bool mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
            for (int32_t y = 0; y < g.rows; ++y) {
                // Rows lie pitch bytes apart, which can differ from the width, so each row is
                // located by pitch and packed tightly into coverage.
                const unsigned char* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
                // A one-bit bitmap holds 8 pixels per byte, leftmost in the high bit; its pixels
                // become 0 or 255 so that Blit handles a single format.
                for (int32_t x = 0; x < g.width; ++x)
                    g.coverage[size_t(y) * g.width + x] =
                        mono ? ((row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0) : row[x];
            }
        }
    }
    FT_Set_Transform(face, nullptr, nullptr);
    return sf.glyphs.emplace(cp, std::move(g)).first->second;
}

// Gives at least one line, even for empty text. CR LF counts as one break and a lone CR or LF as
// one each, so "A\r\n" gives "A" and an empty line that still takes up height. With single set,
// the break characters are dropped and the text around them joins up.
std::vector<std::string> SplitLines(const std::string& text, bool single) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (single) continue;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
            continue;
        }
        lines.back() += c;
    }
    return lines;
}

class FreeTypeFont : public Font {
  public:
    FreeTypeFont(Device& device, std::shared_ptr<SizedFace> face)
        : deviceId_(device.Id()), face_(std::move(face)) {}

    void Begin() override {}
    void End() override {}

    int32_t CellHeight() const override { return face_->ascent + face_->descent; }
    int32_t EmPixels() const override { return face_->em; }

    int32_t TextWidth(const std::string& line) const override {
        // Measuring may render glyphs into the shared face, so it needs the lock; callers must not
        // hold it already, as the mutex is not recursive.
        std::lock_guard<std::mutex> lock(Fonts().mutex);
        int32_t w = 0;
        for (unsigned char c : line) w += GetGlyph(*face_, win32::Cp1252::ToUnicode(c)).advance;
        return w;
    }

    int32_t DrawTextW(const std::string& all, int32_t count, Rect& rect, uint32_t format,
                      D3DCOLOR color) override {
        // The render target is looked for only once there is something to draw.
        auto target = [this]() -> Texture& {
            // The font keeps the device's id rather than a pointer, so use after the device has
            // gone ends in an error here.
            Device* device = LiveDevice(deviceId_);
            if (!device) throw Error(D3DERR_INVALIDCALL, "DrawTextW: the font's device is gone");
            Surface* surface = device->GetRenderTarget();
            if (!surface)
                throw Error(
                    D3DERR_INVALIDCALL,
                    "DrawTextW: text is drawn into texture surfaces (RenderToSurface) only");
            return surface->GetTexture();
        };
        return Draw(nullptr, 0, 0, all, count, rect, format, color, target);
    }

    int32_t DrawTextInto(D3DCOLOR* pixels, uint32_t width, uint32_t height, const std::string& all,
                         int32_t count, Rect& rect, uint32_t format, D3DCOLOR color) override {
        return Draw(pixels, width, height, all, count, rect, format, color);
    }

  private:
    // Draws into `pixels` (width x height), or, when `target` is given, into the texture it
    // gives, whose pixels are then marked changed.
    int32_t Draw(D3DCOLOR* pixels, uint32_t width, uint32_t height, const std::string& all,
                 int32_t count, Rect& rect, uint32_t format, D3DCOLOR color,
                 const std::function<Texture&()>& target = {}) {
        std::string text =
            (count < 0 || size_t(count) >= all.size()) ? all : all.substr(0, size_t(count));
        // Empty text and DT_CALCRECT both return before target is called, so neither needs a
        // render target.
        if (text.empty()) {
            if (format & DT_CALCRECT) {
                rect.right = rect.left;
                rect.bottom = rect.top;
            }
            return 0;
        }
        bool single = (format & DT_SINGLELINE) != 0;
        auto lines = SplitLines(text, single);
        std::vector<int32_t> widths;
        int32_t maxWidth = 0;
        for (const auto& l : lines) {
            // Widths are measured before Draw takes the lock, because TextWidth locks the same
            // mutex. They stay in step with lines by index.
            widths.push_back(TextWidth(l));
            maxWidth = std::max(maxWidth, widths.back());
        }
        int32_t lineHeight = CellHeight();
        int32_t textHeight = lineHeight * int32_t(lines.size());
        if (format & DT_CALCRECT) {
            rect.right = rect.left + maxWidth;
            rect.bottom = rect.top + textHeight;
            return textHeight;
        }
        Texture* tex = target ? &target() : nullptr;
        if (tex) {
            pixels = tex->Pixels();
            width = tex->Width();
            height = tex->Height();
        }
        // Clipping starts from the pixel buffer's own bounds and rect can only narrow it, so even
        // DT_NOCLIP text cannot be written outside the buffer.
        int32_t clipL = 0, clipT = 0, clipR = int32_t(width), clipB = int32_t(height);
        if (!(format & DT_NOCLIP)) {
            clipL = std::max(clipL, rect.left);
            clipT = std::max(clipT, rect.top);
            clipR = std::min(clipR, rect.right);
            clipB = std::min(clipB, rect.bottom);
        }
        int32_t y = rect.top;
        // Vertical placement applies to single-line text only; other text starts at the top. A
        // 12-pixel line in a rect from 0 to 20 starts at y = 4.
        if (single && (format & DT_VCENTER))
            y = rect.top + (rect.bottom - rect.top - textHeight) / 2;
        else if (single && (format & DT_BOTTOM))
            y = rect.bottom - textHeight;
        uint32_t srcA = color >> 24;
        std::lock_guard<std::mutex> lock(Fonts().mutex);
        for (size_t li = 0; li < lines.size(); ++li, y += lineHeight) {
            int32_t x = rect.left;
            if (format & DT_CENTER)
                x = rect.left + (rect.right - rect.left - widths[li]) / 2;
            else if (format & DT_RIGHT)
                x = rect.right - widths[li];
            // Every glyph of a line hangs from this baseline: its bitmap starts g.top rows above
            // it, so tall and short letters line up.
            int32_t baseline = y + face_->ascent;
            for (unsigned char c : lines[li]) {
                const Glyph& g = GetGlyph(*face_, win32::Cp1252::ToUnicode(c));
                Blit(pixels, width, g, x + g.left, baseline - g.top, clipL, clipT, clipR, clipB,
                     color, srcA);
                x += g.advance;
            }
        }
        // Without this mark the device would not learn that the pixels it uploads have changed.
        if (tex) tex->MarkDirty();
        return textHeight;
    }

    // Blends one glyph's coverage into the pixels with its top-left corner at (ox, oy), which may
    // lie outside the clip box. The clip box must lie inside the buffer, since it is the only
    // bounds check on the writes.
    static void Blit(D3DCOLOR* pixels, uint32_t width, const Glyph& g, int32_t ox, int32_t oy,
                     int32_t clipL, int32_t clipT, int32_t clipR, int32_t clipB, D3DCOLOR color,
                     uint32_t srcA) {
        for (int32_t gy = 0; gy < g.rows; ++gy) {
            int32_t py = oy + gy;
            if (py < clipT || py >= clipB) continue;
            for (int32_t gx = 0; gx < g.width; ++gx) {
                int32_t px = ox + gx;
                if (px < clipL || px >= clipR) continue;
                uint32_t cov = g.coverage[size_t(gy) * g.width + gx];
                if (!cov) continue;
                // Coverage scaled by the colour's alpha, rounded to nearest: coverage 128 with
                // alpha 128 gives 16511 / 255 = 64.
                uint32_t a = (cov * srcA + 127) / 255;  // 0..255
                D3DCOLOR& at = pixels[size_t(py) * width + uint32_t(px)];
                const D3DCOLOR d = at;
                auto mix = [a](uint32_t s, uint32_t dd) {
                    return (s * a + dd * (255 - a) + 127) / 255;
                };
                // Alpha accumulates, so an opaque pixel stays opaque: with a = 128 over alpha 255
                // it is 128 + 127 = 255.
                uint32_t outA = a + ((d >> 24) * (255 - a) + 127) / 255;
                uint32_t r = mix((color >> 16) & 0xFF, (d >> 16) & 0xFF);
                uint32_t gg = mix((color >> 8) & 0xFF, (d >> 8) & 0xFF);
                uint32_t b = mix(color & 0xFF, d & 0xFF);
                at = (outA << 24) | (r << 16) | (gg << 8) | b;
            }
        }
    }

    uint64_t deviceId_;
    // Shared with the cache and other fonts of the same file, size and style; holding it keeps the
    // face open after the cache is emptied.
    std::shared_ptr<SizedFace> face_;
};

}  // namespace

int32_t PointsToPixels(float points) {
    // Written as a negation so that NaN, like zero and negative sizes, gives 1.
    if (!(points > 0.0f)) return 1;
    // 8.25 points are 11 pixels exactly; 10 points are 13.33 and become 13.
    double px = std::floor(double(points) * 96.0 / 72.0 + 0.5);
    return int32_t(std::clamp(px, 1.0, 2048.0));
}

std::string MatchFontFile(const std::string& face, bool bold, bool italic) {
    FontSystem& fs = Fonts();
    std::lock_guard<std::mutex> lock(fs.mutex);
    return MatchLocked(fs, face, bold, italic);
}

std::shared_ptr<Font> CreateFont(Device& device, const FontDesc& desc) {
    FontSystem& fs = Fonts();
    // One lock covers both the match and the load. MatchFontFile cannot be used here, as it would
    // lock the same mutex again.
    std::lock_guard<std::mutex> lock(fs.mutex);
    std::string file = MatchLocked(fs, desc.name, desc.bold, desc.italic);
    if (file.empty())
        throw Error(D3DERR_NOTAVAILABLE, "CreateFont: no installed font matches " + desc.name);
    auto face = LoadFace(fs, file, PointsToPixels(desc.points), desc.bold, desc.italic);
    if (!face) throw Error(D3DERR_NOTAVAILABLE, "CreateFont: cannot load " + file);
    return std::make_shared<FreeTypeFont>(device, std::move(face));
}

}  // namespace d3d8
