#pragma once
// The font picker shared by the instrument set-up dialog and the gauge editor: a font choice in
// points is put into a logical-font record for the owning window's pixels per inch, the system
// font dialog is shown on it, and the user's choice is read back from the record the dialog
// returns. Nothing here knows the panel; the dialog itself is the program's UiService.

#include <array>
#include <cstdint>
#include <string>

namespace modFontDialog {

// The option flags of the system font dialog.
constexpr int32_t CF_SCREENFONTS = 0x1;
constexpr int32_t CF_PRINTERFONTS = 0x2;
constexpr int32_t CF_INITTOLOGFONTSTRUCT = 0x40;
constexpr int32_t CF_EFFECTS = 0x100;
constexpr int32_t CF_NOVECTORFONTS = 0x800;
constexpr int32_t CF_FIXEDPITCHONLY = 0x4000;
constexpr int32_t CF_TTONLY = 0x40000;

constexpr int32_t FW_NORMAL = 400;
constexpr int32_t FW_BOLD = 700;

// The ANSI logical-font record: a 32-byte face-name field whose last byte stays zero.
struct LogFont {
    int32_t lfHeight = 0, lfWidth = 0, lfEscapement = 0, lfOrientation = 0, lfWeight = 0;
    uint8_t lfItalic = 0, lfUnderline = 0, lfStrikeOut = 0, lfCharSet = 0, lfOutPrecision = 0,
            lfClipPrecision = 0, lfQuality = 0, lfPitchAndFamily = 0;
    std::array<uint8_t, 32> lfFaceName{};
};
constexpr size_t kFaceNameBytes = 32;

// What the user picks and how the dialog is to be opened.
struct FontChoice {
    std::string faceName;  // Windows-1252
    int32_t size = 0;      // whole points
    bool bold = false, italic = false, underline = false, strikethrough = false;
    int32_t color = 0;  // colour number shown in the dialog's colour box
    bool screenFonts = false, printerFonts = false, effects = false, startFromFont = false,
         fixedPitchOnly = false, noVectorFonts = false, trueTypeOnly = false;
    // Passed to the dialog and given back by it: the size in tenths of a point, the weight.
    int32_t pointSizeTenths = 0;
    int32_t weight = 0;

    // The dialog's flags for the options that are set.
    int32_t Flags() const;
    // Screen fonts, effects and start-from-font on, the other four off.
    void SetStandardOptions();
};

// pixels = (pixels per inch / 72, as a Single) x points, in single precision.
float PointsToPixels(float points, float pixelsPerInch, float pointsPerInch = 72.0f);
// points = pixels / (pixels per inch / 72), rounded half to even to a 16-bit whole number
// (error 6 beyond it).
int16_t PixelsToPoints(float pixels, float pixelsPerInch, float pointsPerInch = 72.0f);

// Copies the name byte by byte into the face-name field from its first byte on. A name that
// does not fit is cut to 31 bytes, so the field always ends in its terminating zero. False,
// and nothing copied, for an empty name.
bool CopyFaceName(const std::string& name, LogFont& font);
// The face name of a record: its bytes up to the first zero.
std::string FaceNameOf(const LogFont& font);

// The record the choice opens the dialog with.
LogFont LogFontOf(const FontChoice& choice, float pixelsPerInch);

// Shows the system font dialog on the choice. OK: the choice takes the user's face, size,
// style, colour, size in tenths and weight and the result is true. Cancel: false and the
// choice is left as it was.
bool ShowFontDialog(FontChoice& choice, float pixelsPerInch = 96.0f);

}  // namespace modFontDialog
