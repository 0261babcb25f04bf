/*
 * Carries a font choice into a logical-font record, from there into the request of the dialog
 * service, and brings the answer back by the same road. Sizes are points in the choice and the
 * request, and pixels in the record, so both directions have to use the same pixels per inch. The
 * opening record has a positive height and the returned one a negative height, which is why one
 * conversion takes the absolute value and the other changes the sign.
 */
#include "setup/fonts/modFontDialog.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/vb/Conversions.h"
#include "platform/win32/UiService.h"

namespace modFontDialog {

int32_t FontChoice::Flags() const {
    int32_t f = 0;
    if (screenFonts) f |= CF_SCREENFONTS;
    if (printerFonts) f |= CF_PRINTERFONTS;
    if (effects) f |= CF_EFFECTS;
    if (startFromFont) f |= CF_INITTOLOGFONTSTRUCT;
    if (fixedPitchOnly) f |= CF_FIXEDPITCHONLY;
    if (noVectorFonts) f |= CF_NOVECTORFONTS;
    if (trueTypeOnly) f |= CF_TTONLY;
    return f;
}

// Flags() then gives 0x1 + 0x40 + 0x100 = 0x141.
void FontChoice::SetStandardOptions() {
    screenFonts = effects = startFromFont = true;
    printerFonts = fixedPitchOnly = noVectorFonts = trueTypeOnly = false;
}

float PointsToPixels(float points, float pixelsPerInch, float pointsPerInch) {
    float ratio = pixelsPerInch / pointsPerInch;
    return ratio * points;
}

int16_t PixelsToPoints(float pixels, float pixelsPerInch, float pointsPerInch) {
    float ratio = pixelsPerInch / pointsPerInch;
    return vb::CInt(static_cast<double>(pixels) / static_cast<double>(ratio));
}

// Writes no terminating zero itself: it relies on the bytes after the name being zero, as they are
// in a fresh LogFont.
bool CopyFaceName(const std::string& name, LogFont& font) {
    if (name.empty()) return false;
    size_t n = std::min(name.size(), kFaceNameBytes - 1);
    for (size_t i = 0; i < n; ++i) font.lfFaceName[i] = static_cast<uint8_t>(name[i]);
    return true;
}

std::string FaceNameOf(const LogFont& font) {
    std::string out;
    for (uint8_t b : font.lfFaceName) {
        if (b == 0) break;
        out += static_cast<char>(b);
    }
    return out;
}

LogFont LogFontOf(const FontChoice& choice, float pixelsPerInch) {
    LogFont lf;
    CopyFaceName(choice.faceName, lf);
    // At 96 pixels per inch 10 points are 13.33 pixels, kept as 13; the way back gives 9.75, which
    // rounds to 10 again.
    lf.lfHeight = vb::CLng(
        static_cast<double>(PointsToPixels(static_cast<float>(choice.size), pixelsPerInch)));
    lf.lfWeight = choice.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = choice.italic ? 1 : 0;
    lf.lfUnderline = choice.underline ? 1 : 0;
    lf.lfStrikeOut = choice.strikethrough ? 1 : 0;
    return lf;
}

namespace {

// The system dialog works on the record: our dialog service speaks points, so the record is
// handed over in points and the answer is put back into a record as the system returns it, with
// a negative character height.
win32::FontChoice ServiceRequest(const LogFont& lf, const FontChoice& choice, float pixelsPerInch) {
    win32::FontChoice req;
    req.face = FaceNameOf(lf);
    // The dialog shows whole points, as the system dialog does for a record's height.
    req.points = std::abs(PixelsToPoints(static_cast<float>(lf.lfHeight), pixelsPerInch));
    req.bold = lf.lfWeight > FW_NORMAL;
    req.italic = lf.lfItalic != 0;
    req.underline = lf.lfUnderline != 0;
    req.strikeout = lf.lfStrikeOut != 0;
    req.color = choice.color;
    return req;
}

// The size of c stays 0, so the height LogFontOf works out is replaced below from the points of
// the answer.
LogFont ServiceAnswer(const win32::FontChoice& answer, float pixelsPerInch) {
    FontChoice c;
    c.faceName = answer.face;
    c.bold = answer.bold;
    c.italic = answer.italic;
    c.underline = answer.underline;
    c.strikethrough = answer.strikeout;
    LogFont lf = LogFontOf(c, pixelsPerInch);
    lf.lfHeight = -vb::CLng(
        static_cast<double>(PointsToPixels(static_cast<float>(answer.points), pixelsPerInch)));
    return lf;
}

}  // namespace

bool ShowFontDialog(FontChoice& choice, float pixelsPerInch) {
    LogFont lf = LogFontOf(choice, pixelsPerInch);
    std::optional<win32::FontChoice> answer =
        win32::Ui().ChooseFont(ServiceRequest(lf, choice, pixelsPerInch));
    if (!answer) return false;
    LogFont out = ServiceAnswer(*answer, pixelsPerInch);
    choice.faceName = FaceNameOf(out);
    choice.color = answer->color;
    choice.bold = out.lfWeight > FW_NORMAL;
    // The height is negative here: 12 points at 96 pixels per inch come back as -16 pixels, then
    // -12, and the minus makes 12.
    choice.size = -PixelsToPoints(static_cast<float>(out.lfHeight), pixelsPerInch);
    choice.italic = out.lfItalic != 0;
    choice.strikethrough = out.lfStrikeOut != 0;
    choice.underline = out.lfUnderline != 0;
    choice.weight = out.lfWeight;
    // Taken from the answer and not from the record, whose height has been rounded to whole
    // pixels.
    choice.pointSizeTenths = vb::CLng(answer->points * 10.0);
    return true;
}

}  // namespace modFontDialog
