/*
 * Reads a 2D gauge's record strictly in file order and passes the values to the control as they
 * come. OpenRecord supplies the reader, and the other helpers share its position, so one read too
 * many or too few would put later values into the wrong properties.
 */
#include "displays/engine/EngineRecords.h"

#include "displays/engine/EngineState.h"
#include "panel/GaugeRecords.h"
#include "panel/LoaderServices.h"
#include "platform/agauge/AGauge.h"
#include "platform/vb/Conversions.h"

namespace engine {

std::optional<cfg::Reader> OpenRecord(agauge::AGauge& g, const panel::PanelGauge& handle) {
    g.FrameColor(PanelFrameColor());
    const std::string path = panel::CfgPath(handle);
    if (!panel::RequireGaugeFile(path)) return std::nullopt;
    std::optional<cfg::Reader> file = cfg::Reader::FromFile(path);
    g.FrameShape(file->ShapeLine());
    return file;
}

float NextNumber(cfg::Reader& file) {
    return cfg::AsSingle(file.Next());
}

int32_t NextColour(cfg::Reader& file) {
    return vb::CLng(static_cast<double>(NextNumber(file)));
}

// In the older form the record passed in is itself font 0's size, so only one more is read. That
// branch ends with font 0 selected again.
void ReadFonts(agauge::AGauge& g, cfg::Reader& file, const cfg::Record& fontsRecord) {
    if (cfg::AsText(fontsRecord) == "All") {
        const int16_t fonts = g.Fonts();
        for (int16_t n = 0; n < fonts; ++n) panel::ReadGaugeFont(g, file, n);
        return;
    }
    g.FontID(0);
    g.FontSize(cfg::AsSingle(fontsRecord));
    const float second = NextNumber(file);
    g.FontID(1);
    g.FontSize(second);
    g.FontID(0);
}

float ReadPlaceAndFrame(agauge::AGauge& g, cfg::Reader& file, float top) {
    g.SetPixelTop(top);
    g.SetPixelLeft(NextNumber(file));
    g.FrameStyle(vb::CInt(NextNumber(file)));
    g.BorderWidth(NextNumber(file));
    g.BevelOuter(vb::CInt(NextNumber(file)));
    g.BevelWidth(NextNumber(file));
    const float height = NextNumber(file);
    g.SetPixelHeight(height);
    return height;
}

// The width is optional, so one record is read ahead to test its label. Without a width that
// record is already the one for ReadFonts, and the caller must use `next` instead of reading
// again. ReadPlaceAndFrame has to run first, because the fallback uses the height it set.
float ReadWidth(agauge::AGauge& g, cfg::Reader& file, cfg::Record& next) {
    next = file.Next();
    if (next.label != "Width: ") {
        g.SetPixelWidth(g.PixelHeight());
        return g.PixelHeight();
    }
    const float width = cfg::AsSingle(next);
    g.SetPixelWidth(width);
    next = file.Next();
    return width;
}

}  // namespace engine
