// The control's scene set-up that the model needs (fresh element objects for a loaded gauge,
// the ring-to-label copy, the nav-map list upkeep) and the entry points of the rendering half.
// The device, scene build and render pass are built on top of these in the rendering module;
// until a device is installed their entry points report that the control cannot draw.

#include <cmath>

#include "gaugelib/UserVistrel.h"
#include "gaugelib/VistrelNumerics.h"
#include "gaugelib/clsReadWrite.h"

using Vistrel::Fail;

namespace {

[[noreturn]] void NoRenderer(const char* what) {
    vb::Raise(vb::err::ObjectDoesNotSupport,
              std::string("The gauge control cannot draw yet: ") + what + " is not available");
}

}  // namespace

bool UserVistrel::Initialise() {
    if (!CreationFlag()) return false;
    NoRenderer("Initialise");
}
void UserVistrel::InitData() {
    NoRenderer("InitData");
}
void UserVistrel::InitScale() {
    NoRenderer("InitScale");
}
void UserVistrel::Render() {
    NoRenderer("Render");
}
void UserVistrel::DrawGauge(int16_t) {
    NoRenderer("DrawGauge");
}
void UserVistrel::Transform3D(float, float, float, float, float, float, float, float, float,
                              float) {
    NoRenderer("Transform3D");
}
void UserVistrel::Transform3DZRaw(float) {
    NoRenderer("Transform3DZRaw");
}
void UserVistrel::TransLate3DRaw(float, float, float) {
    NoRenderer("TransLate3DRaw");
}

vb::Variant UserVistrel::SetSymbols(const std::vector<int16_t>&, const std::vector<int32_t>&,
                                    const std::vector<float>&, const std::vector<float>&,
                                    const std::vector<std::string>&, float,
                                    const std::vector<bool>&) {
    NoRenderer("SetSymbols");
}
vb::Variant UserVistrel::SetSymbols_6(const std::vector<int16_t>&, const std::vector<int32_t>&,
                                      const std::vector<float>&, const std::vector<float>&,
                                      const std::vector<std::string>&, const std::vector<float>&,
                                      float, const std::vector<float>&, const std::vector<bool>&) {
    NoRenderer("SetSymbols_6");
}
vb::Variant UserVistrel::SetLines(const std::vector<float>&, const std::vector<float>&,
                                  const std::vector<float>&, const std::vector<float>&,
                                  const std::vector<float>&, float, const std::vector<int16_t>&,
                                  const std::vector<int32_t>&, const std::vector<bool>&) {
    NoRenderer("SetLines");
}
vb::Variant UserVistrel::SetLines_6(const std::vector<float>&, const std::vector<float>&,
                                    const std::vector<float>&, const std::vector<float>&,
                                    const std::vector<float>&, const std::vector<int16_t>&,
                                    const std::vector<int32_t>&, const std::vector<std::string>&,
                                    const std::vector<int16_t>&, const std::vector<bool>&) {
    NoRenderer("SetLines_6");
}
vb::Variant UserVistrel::SetMapLabels(const std::vector<int32_t>&, const std::vector<int32_t>&,
                                      const std::vector<float>&, const std::vector<float>&,
                                      const std::vector<std::string>&,
                                      const std::vector<std::string>&, float&,
                                      const std::vector<bool>&) {
    NoRenderer("SetMapLabels");
}

void UserVistrel::ClearLines() {
    Lines(0);
}
void UserVistrel::ClearSymbols() {
    Symbols(0);
}
void UserVistrel::ClearMapLabels() {
    MapLabels(0);
}

vb::Variant UserVistrel::SymbolFromLib(std::string& navType) {
    std::string found;
    for (const auto& row : symbolLibrary_)
        if (row.first == navType) found = row.second;
    return vb::Variant(found);
}

bool UserVistrel::SetMapTransformationXYR(float dX, float dY, float crs) {
    double c = Vistrel::Sng(static_cast<double>(crs) * Vistrel::kDegToRad);
    float px = Vistrel::Sng(dX * std::cos(c) + dY * std::sin(c));
    float py = Vistrel::Sng(-dX * std::sin(c) + dY * std::cos(c));
    for (int16_t i = 0; i < symbolsCount_; ++i) {
        symbolID_ = i;
        SymbolDX(px);
        SymbolDY(py);
        SymbolValue(crs);
    }
    for (int16_t i = 0; i < mapLabelsCount_; ++i) {
        mapLabelID_ = i;
        MapLabelDX(px + navLabelOffsetX_ / 2.0);
        MapLabelDY(py + navLabelOffsetY_ / 2.0);
        MapLabelValue(crs);
    }
    for (int16_t i = 0; i < linesCount_; ++i) {
        lineID_ = i;
        LineDX(px);
        LineDY(py);
        LineValue(crs);
    }
    return true;
}

void UserVistrel::CreateGaugeShapes(const std::string& folderName) {
    ini_ = std::make_unique<clsReadWrite>();
    gaugeImageFolder_ = "\\GBmp\\" + family_ + "\\";
    mapImageFolder_ = "\\MBmp\\" + family_ + "\\";
    bitmapPath_ = avionelPath_ + gaugeImageFolder_ + folderName;
    mapBitmapPath_ = avionelPath_ + mapImageFolder_;
    auto make = [](const char* type, int16_t id) {
        auto e = std::make_unique<clsShapes3D>();
        e->ClassID(id);
        e->ClassType(type);
        return e;
    };
    gaugeShape_ = make("Gauge", 0);
    maskShape_ = make("Mask", 0);
    frameShape_ = make("Frame", 0);
    float lin = Vistrel::Sng(inflateLinScale_);
    auto fill = [&](ElementTable& table, int16_t count, const char* type, bool linear) {
        for (int16_t i = 0; i < count; ++i) {
            if (!table.allocated || static_cast<size_t>(i) >= table.slots.size()) Fail(9);
            auto e = make(type, i);
            if (linear) e->LinScale(lin);
            table.slots[static_cast<size_t>(i)] = std::move(e);
        }
    };
    fill(shapes_.tics, ticsCount_, "Tic", true);
    fill(shapes_.labels, ticsCount_, "Label", true);
    fill(shapes_.annulars, annularsCount_, "Annular", true);
    fill(shapes_.needles, needlesCount_, "Needle", true);
    fill(shapes_.digitals, needlesCount_, "Digital", false);
    for (int16_t i = 0; i < needlesCount_; ++i) shapes_.digitals.slots[i]->CaptionAlign("C");
    fill(shapes_.hubs, hubsCount_, "Hub", false);
    fill(shapes_.captions, captionsCount_, "Caption", false);
    fill(shapes_.bugs, bugsCount_, "Bug", true);
    fill(shapes_.icons, iconsCount_, "Icon", false);
    renderBlank_ = 0;
}

void UserVistrel::CopyTicToLabel(int16_t ring) {
    ticID_ = ring;
    clsShapes3D& tic = Slot(shapes_.tics, ring);
    clsShapes3D& label = Slot(shapes_.labels, ring);
    label.TicScaleID(tic.TicScaleID());
    label.TicON(tic.TicON());
    label.TicDelta(tic.TicDelta());
    label.TicFontID(tic.TicFontID());
    label.TicLabelRadius(tic.TicLabelRadius());
    label.TicInnerRadius(tic.TicLabelRadius());
    label.TicOuterRadius(tic.TicLabelRadius());
    label.TicLabelRotated(tic.TicLabelRotated());
    label.TicLabelXtraRotated(tic.TicLabelXtraRotated());
    label.TicNormal(tic.TicNormal());
    label.TicOffset(tic.TicOffset());
    label.TicLabelOffset(tic.TicLabelOffset());
    label.TicLabelInvert(tic.TicLabelInvert());
}
