// Stick files (stick<n>.cfg): the 13-, 5- and 4-field axis lines, the button lines and the
// eleven lines of buttons 5 to 15, read over settings the stick had. What must hold: reading
// fails only as a result (never an exception); the lines after the one that failed leave what
// the stick had; whatever was read, written out it reads back whole as the same settings (a curve's
// numbers rounded to the seven digits the file keeps), and
// that text written again is byte for byte the same; "." is the decimal point in every locale.
//
// Input: one byte choosing the locale, then the file's bytes.

#include <cmath>

#include "fuzz/FuzzSupport.h"
#include "input/StickFile.h"
#include "platform/win32/NumberFormat.h"

namespace {

// Settings unlike the defaults, so that a line the reader never reached shows.
input::StickSettings Start() {
    input::StickSettings s;
    for (size_t i = 0; i < s.Axes.size(); ++i) {
        input::StickAxisSettings& a = s.Axes[i];
        a.Code = std::to_string(100 + i);
        a.NullZone = "250";
        a.Damp = 1;
        a.Mode = "1";
        a.Acceleration = "3";
        a.Curve = {5.5f, 20, 70, 0.5f, 1.25f, 2};
        a.Invert = 0;
    }
    for (size_t i = 0; i < s.Buttons.size(); ++i)
        s.Buttons[i] = {std::to_string(200 + i), "2", "4"};
    for (size_t i = 0; i < s.MoreButtons.size(); ++i) s.MoreButtons[i] = std::to_string(300 + i);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    fuzz::Input in(data, size);
    const bool comma = in.Byte() & 1;
    win32::NumberFormat::Scope locale(comma ? ',' : '.', comma ? '.' : ',');
    const std::string bytes = in.Rest();

    static const input::StickSettings start = Start();
    const input::StickFileRead r = input::ReadStickFile(bytes, start);
    FUZZ_CHECK(r.LinesRead >= 0 && r.LinesRead <= 19);
    FUZZ_CHECK(r.Complete() == (r.LinesRead == 19));
    // The line that failed may have taken some of its fields; the ones after it took nothing.
    for (size_t i = 0; i < 4; ++i)
        if (static_cast<int>(i) > r.LinesRead) FUZZ_CHECK(r.Settings.Axes[i] == start.Axes[i]);
    for (size_t i = 0; i < 4; ++i)
        if (static_cast<int>(4 + i) > r.LinesRead)
            FUZZ_CHECK(r.Settings.Buttons[i] == start.Buttons[i]);
    for (size_t i = 0; i < 11; ++i)
        if (static_cast<int>(8 + i) > r.LinesRead)
            FUZZ_CHECK(r.Settings.MoreButtons[i] == start.MoreButtons[i]);

    const std::string text = input::StickFileText(r.Settings);
    const input::StickFileRead back = input::ReadStickFile(text, input::StickSettings());
    FUZZ_CHECK(back.Complete());
    // The file keeps a curve's numbers to seven digits, as it always printed them: a value read
    // with more comes back rounded to those, everything else exactly.
    input::StickSettings rounded = r.Settings;
    for (size_t i = 0; i < 4; ++i) {
        const input::SensitivityCurve& a = r.Settings.Axes[i].Curve;
        const input::SensitivityCurve& b = back.Settings.Axes[i].Curve;
        for (auto m : {&input::SensitivityCurve::y1, &input::SensitivityCurve::x2,
                       &input::SensitivityCurve::x3, &input::SensitivityCurve::m1,
                       &input::SensitivityCurve::m2, &input::SensitivityCurve::m3})
            FUZZ_CHECK(a.*m == b.*m || std::fabs(a.*m - b.*m) <= 1e-6 * std::fabs(a.*m));
        rounded.Axes[i].Curve = b;
    }
    FUZZ_CHECK(back.Settings == rounded);
    FUZZ_CHECK(input::StickFileText(back.Settings) == text);
    return 0;
}
