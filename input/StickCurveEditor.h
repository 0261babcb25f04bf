#pragma once

// The sensitivity-curve editor as the stick set-up dialog uses it. The dialog's "Sensitivity"
// button hands it the stick, the curve of the selected axis and the axis's present value; the
// editor is shown modally and gives back the curve its OK or "Default" wrote, or nothing when
// it was left with Cancel (or, in its quadratic form, with "Default"). The dialog then puts
// the curve into the selected axis, which the polling uses from its next poll on; the stick
// file keeps it only after the dialog's own OK.
//
// The editor belongs to the set-up dialogs, which set it at start; until then a stand-in says
// that curves cannot be edited yet and gives nothing back.

#include <cstdint>
#include <optional>

namespace input {

// A channel's response curve, inputs and outputs in percent of full scale (0 to 100):
// - linear, when x3 is not 0: three straight segments with break points x2 and x3, output y1 at
//   input 0, slopes m1, m2, m3, continuous at the break points;
// - quadratic, when x3 is 0: output = m1 x^2 + m2 x + m3.
// The defaults are the identity.
struct SensitivityCurve {
    float y1 = 0;
    float x2 = 33;
    float x3 = 66;
    float m1 = 1;
    float m2 = 1;
    float m3 = 1;
    bool operator==(const SensitivityCurve&) const = default;
};

class StickCurveEditor {
  public:
    virtual ~StickCurveEditor() = default;
    // stick: the stick's index (from 0); axisValue: the axis's present value, 0 to 32767, which
    // the editor marks on its input axis at axisValue / 32767 x 100 percent.
    virtual std::optional<SensitivityCurve> EditStickCurve(int16_t stick,
                                                           const SensitivityCurve& curve,
                                                           int16_t axisValue) = 0;
};

// The editor the stick dialogs open: the one set, else the stand-in.
StickCurveEditor& CurveEditor();
// Sets it (not owned); nullptr puts the stand-in back.
void SetStickCurveEditor(StickCurveEditor* editor);

}  // namespace input
