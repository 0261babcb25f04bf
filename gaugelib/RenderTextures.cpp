// The control's texture builders: image textures from files, uniform-colour textures and text
// textures, and the label text of a tic ring.

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <set>

#include "gaugelib/RenderState.h"
#include "gaugelib/VistrelNumerics.h"
#include "gaugelib/modPublic.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Format.h"
#include "platform/win32/Path.h"

using Vistrel::Fail;
using Vistrel::Sng;

namespace VistrelRender {

// CurrentFontResolution and CurrentFontScale are shared by every control in the process.
// SelectFont writes them and MeasureText reads them, so SelectFont has to run for the wanted
// control and font before MeasureText or MakeTextTexture; otherwise the text is sized for
// whichever font was selected last.
int16_t CurrentFontResolution = 0;
double CurrentFontScale = 0.0;

namespace {
// Keeping the sink as a function-local static means it is built on first use, so a log call made
// while other globals are still being initialised finds a constructed object.
std::function<void(const std::string&)>& Sink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
}  // namespace

// Replaces the sink for the whole process. An empty function is allowed and sends later lines back
// to stderr, because Log tests the sink on each call.
void SetLogSink(std::function<void(const std::string&)> sink) {
    Sink() = std::move(sink);
}

void Log(const std::string& line) {
    if (Sink())
        Sink()(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

// Works out where measured text sits in its texture and how wide that texture must be. The height
// is fixed at size and the width is 2 * size, doubled until the text fits at that height. With
// size 64 and text measured 300 by 20, needed is 960, so the width goes 128, 256, 512, 1024 and
// widthRatio becomes 16.
TextBox LayoutTextBox(int32_t size, const d3d8::Rect& measured, const std::string& align,
                      double points, int16_t fontResolution) {
    TextBox box;
    box.rect = measured;
    int32_t width = measured.right - measured.left;
    // Aspect is height over width. Text of no width, such as an empty string, takes 1.0 to avoid a
    // division by zero; needed then equals size and the starting width is kept.
    double aspect = width >= 1 ? Vistrel::Div(static_cast<double>(measured.bottom - measured.top),
                                              static_cast<double>(width))
                               : 1.0;
    int32_t needed = vb::CLng(Vistrel::Div(static_cast<double>(size), aspect));
    // The width is held in 64 bits so that doubling a large size cannot overflow before the loop
    // tests it.
    int64_t w = 2 * static_cast<int64_t>(size);
    // A texture wider than any device offers fails when it is made; stop doubling there. A size
    // of 0 or below (a font resolution a gauge file left unset or negative) never grows: its
    // texture fails when it is made instead of the doubling running for ever.
    while (w > 0 && w < needed && w < (int64_t{1} << 20)) w *= 2;
    box.textureWidth = static_cast<int32_t>(w);
    box.widthRatio = Sng(Vistrel::Div(static_cast<double>(w), static_cast<double>(size)));
    // The shifts assume measured.left is 0, which MeasureText ensures. For a 300 wide text in a
    // 1024 wide texture, "C" moves it right by 362 and "R" by 724, putting its right edge on the
    // texture's. Other values leave it at the left.
    if (align == "C") {
        double shift = (static_cast<double>(w) - width) / 2.0;
        box.rect.left = vb::CLng(box.rect.left + shift);
        box.rect.right = vb::CLng(box.rect.right + shift);
    } else if (align == "R") {
        int32_t shift = static_cast<int32_t>(w) - width;
        box.rect.left += shift;
        box.rect.right += shift;
    }
    // The top depends on the font, not on the measured height: resolution 32 and 11 points give
    // (19.2 - 11) / 1.5, rounded to 5. Points above 0.6 of the resolution make it negative, so the
    // text starts above the texture's edge.
    int32_t top = vb::CLng((fontResolution * 0.6 - points) / 1.5);
    box.rect.top = top;
    box.rect.bottom = top + measured.bottom;
    return box;
}

}  // namespace VistrelRender

// Puts a texture in an existing slot and never grows the table. The negative test comes first
// because a negative index cast to size_t would turn into a huge one.
void VistrelRenderer::Store(UserVistrel&, TextureTable& table, int32_t index,
                            std::shared_ptr<d3d8::Texture> texture) {
    if (index < 0 || static_cast<size_t>(index) >= table.size()) Fail(9);
    table[static_cast<size_t>(index)] = std::move(texture);
}

std::shared_ptr<d3d8::Texture> VistrelRenderer::LoadImage(UserVistrel& c, const std::string& path,
                                                          uint32_t size, uint32_t filter,
                                                          uint32_t mipFilter,
                                                          d3d8::D3DFORMAT format) {
    d3d8::Device& device = Dev(c);
    VistrelRenderState& st = State(c);
    std::string native = win32::Path::Native(path);
    struct stat info {};
    // A size of -1 marks a file that stat could not read. The cache is then bypassed and the
    // loader is left to report the failure.
    int64_t bytes = -1, mtime = 0;
    if (::stat(native.c_str(), &info) == 0) {
        bytes = static_cast<int64_t>(info.st_size);
        // The time is kept in nanoseconds, so a file rewritten at the same size within one second
        // can still be told from the cached one.
        mtime = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    }
    // Loaded textures are never written to again, so one texture serves every element that
    // shows the same image at the same size; a file changed on disk is loaded afresh.
    auto key = std::make_tuple(native, size, filter, static_cast<uint32_t>(format));
    auto it = st.images.find(key);
    if (bytes >= 0 && it != st.images.end() && it->second.size == bytes &&
        it->second.mtimeNs == mtime)
        return it->second.texture;
    auto texture =
        d3d8::CreateTextureFromFileEx(device, native, size, size, d3d8::D3DX_DEFAULT, 0, format,
                                      d3d8::D3DPOOL_MANAGED, filter, mipFilter, 0xFFFF0000u);
    // Reached only after a successful load, so a failed load leaves the previous entry alone.
    // Replacing an entry does not disturb tables that still share the old texture.
    st.images[key] = {bytes, mtime, texture};
    return texture;
}

// Turns a missing or unreadable picture into a null texture, which callers must accept. Only
// d3d8::Error is handled here; other exceptions pass through.
std::shared_ptr<d3d8::Texture> VistrelRenderer::LoadFamilyImage(UserVistrel& c,
                                                                const std::string& name,
                                                                uint32_t size, uint32_t filter,
                                                                uint32_t mipFilter,
                                                                d3d8::D3DFORMAT format) {
    // The three parts are joined with nothing between them, so the path and folder must bring
    // their own separators.
    std::string path = c.avionelPath_ + c.gaugeImageFolder_ + name;
    std::string why;
    if (!modPublic::IsImageFile(path)) {
        why = "is missing";
    } else {
        try {
            return LoadImage(c, path, size, filter, mipFilter, format);
        } catch (const d3d8::Error& e) {
            why = std::string("cannot be read (") + e.what() + ")";
        }
    }
    // The set lasts as long as the process and is keyed by path alone, so a picture is reported
    // once, with the first reason found, however many elements or controls ask for it.
    static std::set<std::string> told;
    if (told.insert(path).second)
        VistrelRender::Log("Gauge picture " + win32::Path::Shown(path) + " " + why +
                           "; drawn without it");
    return nullptr;
}

// Slots with the same colour and alpha share one texture from the render state, so writing to it
// through one slot would change the others. rect is set before the index is checked.
void VistrelRenderer::MakeColorTexture(UserVistrel& c, TextureTable& textures, int32_t color,
                                       int32_t alpha, int32_t index, d3d8::Rect& rect) {
    constexpr int32_t size = static_cast<int32_t>(VistrelRender::kColorTextureSize);
    rect = {0, 0, size, size};
    if (index < 0 || static_cast<size_t>(index) >= textures.size()) Fail(9);
    d3d8::Device& device = Dev(c);
    VistrelRenderState& st = State(c);
    auto argb = static_cast<uint32_t>(modPublic::ColorToD3D(color, static_cast<int16_t>(alpha)));
    auto& cached = st.colorTextures[argb];
    if (!cached) {
        auto texture = d3d8::CreateTexture(device, size, size, 1, 0, d3d8::D3DFMT_A8R8G8B8,
                                           d3d8::D3DPOOL_MANAGED);
        texture->Fill(argb);
        texture->MarkDirty();
        // The cache entry is filled only once the texture is painted. If creation throws, the
        // entry stays null and the next call tries again.
        cached = texture;
    }
    Store(c, textures, index, cached);
}

void VistrelRenderer::SelectFont(UserVistrel& c, int16_t font) {
    c.fontID_ = font;
    VistrelRender::CurrentFontResolution = c.fonts_.resolution[c.FontIndex()];
    // The scale is 1.1 at a resolution of 32 and 2.2 at 64; MeasureText multiplies the font's own
    // size by it.
    VistrelRender::CurrentFontScale = VistrelRender::CurrentFontResolution * 1.1 / 32.0;
}

// Measures text in the selected font and hands that font back, so the caller draws with the same
// one it measured. Fonts are cached by name, scaled points, bold and italic.
VistrelRender::TextBox VistrelRenderer::MeasureText(UserVistrel& c, int32_t size,
                                                    const std::string& text,
                                                    const std::string& align,
                                                    const d3d8::Rect& from,
                                                    std::shared_ptr<d3d8::Font>& font) {
    d3d8::Device& device = Dev(c);
    VistrelRenderState& st = State(c);
    size_t f = c.FontIndex();
    d3d8::FontDesc desc;
    desc.name = c.fonts_.name[f];
    desc.points = Sng(static_cast<double>(c.fonts_.size[f]) * VistrelRender::CurrentFontScale);
    desc.bold = c.fonts_.bold[f];
    desc.italic = c.fonts_.italic[f];
    auto& cached = st.fonts[std::make_tuple(desc.name, desc.points, desc.bold, desc.italic)];
    if (!cached) cached = d3d8::CreateFont(device, desc);
    font = cached;

    d3d8::Rect rect = from;
    // Only left is reset; the other edges of the caller's rectangle go into the measurement.
    rect.left = 0;
    font->Begin();
    // DT_CALCRECT makes this call enlarge rect to fit the text without drawing anything.
    font->DrawTextW(text, -1, rect, d3d8::DT_CALCRECT, 0);
    font->End();
    return VistrelRender::LayoutTextBox(size, rect, align, desc.points,
                                        VistrelRender::CurrentFontResolution);
}

// rect is both input and output: it seeds the measurement and comes back as the laid-out box. rect
// and widthRatio are filled in before the reuse test, so they are right even when the texture is
// kept. The unnamed bool is ignored; transparency comes from the control.
void VistrelRenderer::MakeTextTexture(UserVistrel& c, TextureTable& textures, int32_t size,
                                      int32_t index, const std::string& text, int32_t color,
                                      int32_t backColor, bool, const std::string& align,
                                      d3d8::Rect& rect, float& widthRatio) {
    widthRatio = 1.0f;
    if (index < 0 || static_cast<size_t>(index) >= textures.size()) Fail(9);
    d3d8::Device& device = Dev(c);
    std::shared_ptr<d3d8::Font> font;
    VistrelRender::TextBox box = MeasureText(c, size, text, align, rect, font);
    widthRatio = box.widthRatio;
    rect = box.rect;

    // Records are keyed by the table's address and the slot, so a table that moves in memory loses
    // its records and its texts are made again. A new slot gets a blank record here.
    VistrelRenderState::TextMade& made = State(c).textsMade[{&textures, index}];
    const d3d8::Texture* held = textures[static_cast<size_t>(index)].get();
    // A control set up again has a new device, and its tables still hold the old one's textures
    // until they are made again; the record alone does not tell, as the font it names was let go
    // of with the old device and the new one's font is often made where it lay.
    if (held && held->DeviceId() == device.Id() && made.texture == held &&
        made.serial == held->Serial() && made.generation == held->Generation() &&
        made.text == text && made.align == align && made.size == size && made.color == color &&
        made.backColor == backColor && made.transparent == c.gaugeTransparent_ &&
        made.font == font.get() && made.box.rect == box.rect &&
        made.box.textureWidth == box.textureWidth)
        return;

    auto texture = d3d8::CreateTexture(device, static_cast<uint32_t>(box.textureWidth),
                                       static_cast<uint32_t>(size), 1, 0, d3d8::D3DFMT_A8R8G8B8,
                                       d3d8::D3DPOOL_MANAGED);
    // The text is drawn when the texture is first read (drawn, or its coverage judged): a tape's
    // or a card's labels are hundreds, and a frame shows a few of them.
    const uint32_t width = texture->Width(), height = texture->Height();
    // On a transparent gauge backColor does not affect the pixels, though a change in it still
    // causes a remake.
    const auto back =
        c.gaugeTransparent_ ? d3d8::D3DCOLOR(0x33FFFFFFu) : static_cast<d3d8::D3DCOLOR>(backColor);
    // Everything is captured by value because the drawing may happen long after this call returns.
    // The shared font pointer keeps the font alive until then, and text and rect are copies of the
    // caller's.
    texture->SharePixelsWhenRead([font, text, rect, color, back, width, height] {
        std::vector<d3d8::D3DCOLOR> pixels(size_t(width) * height, back);
        d3d8::Rect at = rect;
        font->DrawTextInto(pixels.data(), width, height, text, -1, at, d3d8::DT_CENTER,
                           static_cast<uint32_t>(color));
        return std::make_shared<const std::vector<d3d8::D3DCOLOR>>(std::move(pixels));
    });
    Store(c, textures, index, texture);
    // Written last, so that if making or storing the texture throws, the record still describes
    // the texture the slot holds.
    made = {text,      align, size, color, backColor, c.gaugeTransparent_, font.get(), texture.get(),
            texture->Serial(), texture->Generation(), box};
}

// Scales a tic's number by its ring's factor, rounds it and pads it with zeros to the length of
// the original text. The minus sign is removed from the caller's string as well, so it is not
// counted in that length.
std::string VistrelRenderer::FormatTicLabel(UserVistrel& c, std::string& text, int16_t ring) {
    if (text.empty()) return text;
    bool negative = false;
    if (text[0] == '-') {
        text.erase(0, 1);
        negative = true;
    }
    if (!vb::IsNumeric(text)) return text;
    clsShapes3D& tic = c.Slot(c.shapes_.tics, ring);
    float factor = tic.TicFactor();
    int16_t decimals = tic.TicDecimals();
    float v = vb::CSng(text);
    // The product is taken in double from the text itself and narrowed once, rather than being
    // built on the already rounded v.
    if (v != 0.0f) v = Sng(vb::CDbl(text) * static_cast<double>(factor));
    float rounded = modPublic::RoundDecimals(v, decimals);
    std::string s = vb::CStr(rounded);
    int32_t length = static_cast<int32_t>(text.size());
    std::string pattern;
    // With no decimals the pattern is one zero per original character: "100" with factor 0.5 gives
    // 50, shown as "050".
    if (rounded != 0.0f && decimals < 1) {
        pattern.assign(static_cast<size_t>(length), '0');
    } else if (rounded != 0.0f) {
        // One place is set aside for the point: "29.92" with two decimals leaves 5 - 2 - 1 = 2
        // whole digits, giving "00.00". If nothing is left, the pattern starts at the point.
        int32_t whole = length - decimals - 1;
        if (whole > 0) pattern.assign(static_cast<size_t>(whole), '0');
        pattern += ".";
        pattern.append(static_cast<size_t>(decimals), '0');
    } else {
        // A zero is widened by the length of the factor's text, to line up with its scaled
        // neighbours: "0" with factor 10 gives 2 + 1 - 1 = 2 zeros, shown as "00".
        int32_t zeros = static_cast<int32_t>(vb::CStr(factor).size()) + length - 1;
        if (zeros > 0) pattern.assign(static_cast<size_t>(zeros), '0');
    }
    std::string result = vb::Format(s, pattern);
    return negative ? "-" + result : result;
}
