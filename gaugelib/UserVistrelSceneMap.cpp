// The navigation-map layer: the symbol table file, and the loaders that turn the host's map
// content (parallel arrays, one call per kind) into symbol, line and label elements.

#include <cmath>

#include "gaugelib/RenderState.h"
#include "gaugelib/VistrelNumerics.h"
#include "gaugelib/modPublic.h"
#include "platform/vb/FileIO.h"
#include "platform/win32/Path.h"
#include "platform/win32/UiService.h"

using Vistrel::Fail;
using Vistrel::Sng;

namespace {

// Entry i of a parallel array; an array shorter than the count array ends the load there.
template <typename T>
const T& At(const std::vector<T>& v, size_t i) {
    if (i >= v.size()) Fail(9);
    return v[i];
}
// A separate overload, because std::vector<bool> packs its bits and hands out values: the
// template's const reference would refer to a temporary that is gone on return.
bool At(const std::vector<bool>& v, size_t i) {
    if (i >= v.size()) Fail(9);
    return v[i];
}

// The number of entries of the array that sets a kind's count; an empty array cannot size it.
int16_t EntriesOf(size_t n) {
    if (n == 0) Fail(9);
    // Capping at 40000 makes the narrowing to int32_t exact, and 40000 still lies above the
    // int16_t limit of 32767, so an oversized array reaches IntOfLong as too large instead of
    // wrapping to a small count.
    return Vistrel::IntOfLong(n > 40000 ? 40000 : static_cast<int32_t>(n));
}

}  // namespace

void VistrelRenderer::RotatePoint2D(float& x, float& y, float angle) {
    double a = angle;
    // Both results are computed from the old x and y before either is stored. A positive angle
    // turns clockwise with y up: (0, 1) rotated by 90 degrees becomes (1, 0).
    float px = Sng(x * std::cos(a) + y * std::sin(a));
    float py = Sng(-x * std::sin(a) + y * std::cos(a));
    x = px;
    y = py;
}

void UserVistrel::InitData() {
    std::string path = avionelPath_ + mapImageFolder_ + "\\symbol.dat";
    if (!modPublic::FileExists(path)) {
        win32::MsgBox(path + " does not exist");
        Fail(53);
    }
    vb::ListReader in = vb::ListReader::FromFile(win32::Path::Native(path));
    (void)in.InputString();
    (void)in.InputString();
    size_t i = 0;
    while (!in.Eof()) {
        // The first pass cuts the table to one entry and each later pass adds one, so a reload
        // replaces the pairs of an earlier load.
        symbolLibrary_.resize(i + 1);
        symbolLibrary_[i].first = in.InputString();
        symbolLibrary_[i].second = in.InputString();
        ++i;
    }
}

vb::Variant UserVistrel::SetSymbols_6(const std::vector<int16_t>& opa,
                                      const std::vector<int32_t>& clr, const std::vector<float>& x,
                                      const std::vector<float>& y,
                                      const std::vector<std::string>& navType,
                                      const std::vector<float>& navRot, float crs,
                                      const std::vector<float>& navLgt,
                                      const std::vector<bool>& valid) {
    return LoadSymbols(opa, clr, x, y, navType, &navRot, crs, &navLgt, valid);
}

vb::Variant UserVistrel::SetSymbols(const std::vector<int16_t>& opa,
                                    const std::vector<int32_t>& clr, const std::vector<float>& x,
                                    const std::vector<float>& y,
                                    const std::vector<std::string>& navType, float crs,
                                    const std::vector<bool>& valid) {
    // With null for rotation and length, LoadSymbols skips SymbolVar and gives each symbol the
    // default height of 4.42.
    return LoadSymbols(opa, clr, x, y, navType, nullptr, crs, nullptr, valid);
}

vb::Variant UserVistrel::LoadSymbols(const std::vector<int16_t>& opa,
                                     const std::vector<int32_t>& clr, const std::vector<float>& x,
                                     const std::vector<float>& y,
                                     const std::vector<std::string>& navType,
                                     const std::vector<float>* navRot, float crs,
                                     const std::vector<float>* navLgt,
                                     const std::vector<bool>& valid) {
    // navType sets the count; the other arrays are read through At, so one that is shorter stops
    // the load with the earlier symbols already rewritten. Symbols comes first because the texture
    // table is sized by symbolsCount_.
    Symbols(EntriesOf(navType.size()));
    VistrelRenderState& st = VistrelRenderer::State(*this);
    st.textures.symbol.assign(static_cast<size_t>(symbolsCount_), nullptr);
    float a = Sng(static_cast<double>(crs) * Vistrel::kDegToRad);
    for (int16_t i = 0; i < symbolsCount_; ++i) {
        size_t k = static_cast<size_t>(i);
        clsShapes3D& e = Slot(shapes_.symbols, i);
        e.ClassID(i);
        e.ClassType("Symbol");
        // SymbolVar below takes no index, so the symbol it works on has to be selected here.
        symbolID_ = i;
        e.SymbolOn(At(valid, k));
        std::string type = At(navType, k);
        e.SymbolImage(mapBitmapPath_ + SymbolFromLib(type).StringValue());
        e.HasSymbolImage(modPublic::IsImageFile(e.SymbolImage()));
        e.SymbolOpacity(At(opa, k));
        e.SymbolColor(At(clr, k));
        float length = navLgt ? At(*navLgt, k) : 0.0f;
        // A positive length is scaled by 0.104 * 17, so 10 gives 17.68; a zero, negative or absent
        // length gives the fixed 4.42.
        e.SymbolHeight(length > 0 ? static_cast<double>(Sng(length * 0.104 * 17.0)) : 4.42);
        e.SymbolWidth(4.42);
        if (navRot) SymbolVar(static_cast<double>(At(*navRot, k)));
        e.SymbolFlag(true);
        float px = At(x, k), py = At(y, k);
        // Positions are rotated by the course, converted from degrees, and stored as offsets;
        // SceneSymbols adds the origin of scale 0.
        VistrelRenderer::RotatePoint2D(px, py, a);
        e.QuadD3DX(px);
        e.QuadD3DY(py);
    }
    return vb::Variant(true);
}

vb::Variant UserVistrel::SetLines_6(const std::vector<float>& lx1, const std::vector<float>& ly1,
                                    const std::vector<float>& lx2, const std::vector<float>& ly2,
                                    const std::vector<float>& lcrs, const std::vector<int16_t>&,
                                    const std::vector<int32_t>& lclr,
                                    const std::vector<std::string>&,
                                    const std::vector<int16_t>& lmulti, const std::vector<bool>&) {
    Lines(EntriesOf(lx1.size()));
    VistrelRenderState& st = VistrelRenderer::State(*this);
    st.textures.line.assign(static_cast<size_t>(linesCount_), nullptr);
    for (int16_t i = 0; i < linesCount_; ++i) Slot(shapes_.lines, i).LineWidth(0.2);
    // o is the next output line and added sums the segments of the lines split so far. Output
    // indexes can drift from input indexes once a line has been split.
    int32_t o = 0, added = 0;
    int32_t upper = static_cast<int32_t>(lx1.size()) - 1;
    for (size_t i = 0; i < lx1.size(); ++i) {
        int16_t multi = At(lmulti, i);
        double crsI = At(lcrs, i);
        if (multi == 0) {
            lineID_ = Vistrel::IntOfLong(o);
            clsShapes3D& e = Slot(shapes_.lines, lineID_);
            e.LineOn(true);
            e.LineOpacity(255);
            e.LineColor(At(lclr, i));
            e.LineX1(lx1[i]);
            e.LineY1(At(ly1, i));
            e.LineX2(At(lx2, i));
            e.LineY2(At(ly2, i));
            e.LineWidth(0.2);
            e.LineCourse(crsI);
            ++o;
            continue;
        }
        float x1 = lx1[i], y1 = At(ly1, i), x2 = At(lx2, i), y2 = At(ly2, i);
        // The segment count is the longer axis in whole units times multi. A span of 4.6 by 2.2
        // with multi 2 gives 4 * 2 = 8 and 2 * 2 = 4, so n is 8.
        double nx =
            vb::Int(static_cast<double>(std::fabs(Sng(static_cast<double>(x1) - x2)))) * multi;
        double ny =
            vb::Int(static_cast<double>(std::fabs(Sng(static_cast<double>(y1) - y2)))) * multi;
        int32_t n = vb::CLng(nx > ny ? nx : ny);
        // Spans below one unit give 0, which would divide by zero below, so they become one
        // segment. A negative n can come only from a negative multi and is refused.
        if (n == 0) n = 1;
        if (n < 0) Fail(5);
        added += n;
        // The count is the input size plus all segments so far, which covers every index up to o +
        // n - 1: three inputs with one split into 8 give 11.
        Lines(Vistrel::IntOfLong(upper + added + 1));
        st.textures.line.resize(static_cast<size_t>(linesCount_));
        double dx = (static_cast<double>(x1) - x2) / n, dy = (static_cast<double>(y1) - y2) / n;
        int32_t color = At(lclr, i);
        // Segment 0 starts at point 2 and has colour 0; odd segments take the line's colour, which
        // makes the dashes. With x1 at 8, x2 at 0 and n at 8, dx is 1 and segment 3 covers x from
        // 3 to 4.
        for (int32_t k = 0; k < n; ++k) {
            lineID_ = Vistrel::IntOfLong(o + k);
            clsShapes3D& e = Slot(shapes_.lines, lineID_);
            e.LineOn(true);
            e.LineOpacity(255);
            e.LineWidth(0.2);
            e.LineColor(k % 2 == 1 ? color : 0);
            e.LineX1(x2 + (k + 1) * dx);
            e.LineY1(y2 + (k + 1) * dy);
            e.LineX2(x2 + k * dx);
            e.LineY2(y2 + k * dy);
            e.LineCourse(crsI);
        }
        o += n;
    }
    return vb::Variant(true);
}

vb::Variant UserVistrel::SetLines(const std::vector<float>& lx1, const std::vector<float>& ly1,
                                  const std::vector<float>& lx2, const std::vector<float>& ly2,
                                  const std::vector<float>& lcrs, float,
                                  const std::vector<int16_t>& lopa,
                                  const std::vector<int32_t>& lclr,
                                  const std::vector<bool>& lvalid) {
    Lines(EntriesOf(lx1.size()));
    VistrelRenderState& st = VistrelRenderer::State(*this);
    st.textures.line.assign(static_cast<size_t>(linesCount_), nullptr);
    for (int16_t i = 0; i < linesCount_; ++i) {
        size_t k = static_cast<size_t>(i);
        lineID_ = i;
        clsShapes3D& e = Slot(shapes_.lines, i);
        e.LineOn(At(lvalid, k));
        e.LineOpacity(At(lopa, k));
        e.LineColor(At(lclr, k));
        e.LineWidth(0.2);
        e.LineX1(lx1[k]);
        e.LineY1(At(ly1, k));
        e.LineX2(At(lx2, k));
        e.LineY2(At(ly2, k));
        e.LineCourse(At(lcrs, k));
        e.LineImage(avionelPath_ + "\\MBmp\\line.png");
        // All lines use the same image path, and the result of this test decides whether
        // SceneLines loads it into each line's slot.
        e.HasLineImage(modPublic::IsImageFile(e.LineImage()));
        e.LineFlag(true);
    }
    return vb::Variant(true);
}

vb::Variant UserVistrel::SetMapLabels(const std::vector<int32_t>& clr,
                                      const std::vector<int32_t>& bclr, const std::vector<float>& x,
                                      const std::vector<float>& y,
                                      const std::vector<std::string>& navId,
                                      const std::vector<std::string>&, float& crs,
                                      const std::vector<bool>& valid) {
    MapLabels(EntriesOf(navId.size()));
    VistrelRenderState& st = VistrelRenderer::State(*this);
    // resize keeps the textures of labels that remain, where the symbol and line loaders clear
    // theirs with assign.
    st.textures.mapLabel.resize(static_cast<size_t>(mapLabelsCount_));
    float a = Sng(static_cast<double>(crs) * Vistrel::kDegToRad);
    for (int16_t i = 0; i < mapLabelsCount_; ++i) {
        size_t k = static_cast<size_t>(i);
        clsShapes3D& e = Slot(shapes_.mapLabels, i);
        e.ClassID(i);
        mapLabelID_ = i;
        e.MapLabelOn(At(valid, k));
        e.MapLabelColor(At(clr, k));
        e.MapLabelBackColor(At(bclr, k));
        float px = At(x, k), py = At(y, k);
        VistrelRenderer::RotatePoint2D(px, py, a);
        // Half the label offset is added after the rotation, so the shift keeps its direction
        // whatever the course: an offset of 4 and a rotated x of 10 store 12.
        e.QuadD3DX(navLabelOffsetX_ / 2.0 + px);
        e.QuadD3DY(navLabelOffsetY_ / 2.0 + py);
        e.MapLabelFontID(0);
        // An empty identifier leaves the text the label element already had. navId needs no At
        // here, as its own size sets the label count.
        if (!navId[k].empty()) e.MapLabel(navId[k]);
    }
    return vb::Variant(true);
}
