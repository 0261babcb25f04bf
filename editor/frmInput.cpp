/*
 * Adds one X and one Y offset to the positions of the checked element groups in the main window's
 * preview gauge. OK runs ApplyOffsets, which reads both boxes, works out each new position into a
 * list and only then writes the list to the gauge. The form unloads when that succeeds; otherwise
 * it stays open after the error. Gauge elements are reached by setting the group's current ID
 * first, so each coordinate read or write depends on the ID call before it.
 */
#include "editor/frmInput.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "editor/EditorGlobals.h"
#include "editor/frmTest.h"
#include "platform/forms/Placement.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

using forms::Forms;

frmInput::frmInput() : forms::Form("frmInput") {
    SetCaption("Stagger values");
    SetBorderStyle(3);
    SetControlBox(false);
    // Tall enough for the buttons under the window's caption.
    Move(0, 0, 4680, 2520);
    struct Box {
        int16_t index;
        const char* caption;
        float left, width;
    };
    // The index is also the group number ApplyOffsets loops over (0 scales, 1 captions, 2 icons),
    // so both places must change together.
    for (Box b :
         {Box{0, "Scales", 240, 855}, Box{1, "Captions", 1440, 1095}, Box{2, "Icons", 2640, 855}}) {
        forms::CheckBox& c = chkElement.Create(b.index);
        c.SetCaption(b.caption);
        c.Move(b.left, 240, b.width, 255);
    }
    Label5.SetCaption("Stagger X coordinates");
    Label5.Move(240, 720, 1815, 255);
    txtStaggerX.Move(2280, 720, 615, 285);
    Label6.SetCaption("Stagger Y-coordinates");
    Label6.Move(240, 1080, 1935, 255);
    txtStaggerY.Move(2280, 1080, 615, 285);
    cmdCancel.SetCaption("Cancel");
    cmdCancel.Move(2280, 1560, 975, 375);
    cmdCancel.SetCancel(true);
    cmdOK.SetCaption("OK");
    cmdOK.Move(3480, 1560, 975, 375);
    cmdOK.SetDefault(true);
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [] { Forms::Unload<frmInput>(); };
    editor::UseEditorFont(*this);
}

void frmInput::Form_Load() {
    // Zero is a valid offset: an axis left untouched passes the number check and keeps its
    // coordinates.
    txtStaggerX.SetText("0");
    txtStaggerY.SetText("0");
    // Over the button that opens it, on the screen.
    if (frmTest* main = Forms::Peek<frmTest>(); main && main->Visible())
        forms::PlaceOver(*this, forms::RectOf(main->cmdStagger));
    else
        forms::KeepOnScreen(*this);
}

bool frmInput::ApplyOffsets() {
    std::optional<double> dx = vb::TryCDbl(txtStaggerX.Text());
    std::optional<double> dy = vb::TryCDbl(txtStaggerY.Text());
    if (!dx || !dy) return false;
    UserVistrel& g = MainWindow().Gauge();

    // Every new position first, then the writes: a group that cannot take its offset moves
    // nothing at all.
    struct Move {
        int group;
        int16_t id;
        double x, y;
    };
    std::vector<Move> moves;
    // Scale origins are written as float, so a sum beyond about 3.4e38 must be refused before the
    // cast; 1e39 fails here, though a caption could take it.
    auto fitsSingle = [](double v) {
        return std::isfinite(v) && std::abs(v) <= std::numeric_limits<float>::max();
    };
    try {
        for (int group = 0; group < 3; ++group) {
            // With no box checked the list stays empty, and OK succeeds without moving anything.
            if (chkElement(static_cast<int16_t>(group)).Value() != forms::vbChecked) continue;
            int16_t n = group == 0 ? g.Scales() : group == 1 ? g.Captions() : g.Icons();
            for (int16_t i = 0; i < n; ++i) {
                // A caption's or icon's place is taken as the gauge holds it: held as a Single
                // first, -1.5 + 0.1 was written -1.40000009536743.
                double x, y;
                if (group == 0) {
                    g.ScaleID(i);
                    x = g.ScaleOriginX();
                    y = g.ScaleOriginY();
                } else if (group == 1) {
                    g.CaptionID(i);
                    x = g.CaptionX();
                    y = g.CaptionY();
                } else {
                    g.IconID(i);
                    x = g.IconX();
                    y = g.IconY();
                }
                double nx = *dx + x;
                double ny = *dy + y;
                if (group == 0 ? !(fitsSingle(nx) && fitsSingle(ny))
                               : !(std::isfinite(nx) && std::isfinite(ny)))
                    return false;
                // Stores the final position, not the offset: an offset of 2.5 on an X of 10 is
                // kept as 12.5, and the second pass does no arithmetic.
                moves.push_back({group, i, nx, ny});
            }
        }
        for (const Move& m : moves) {
            if (m.group == 0) {
                g.ScaleID(m.id);
                // The range was checked in the first pass, so this cast can round the value but
                // not overflow.
                g.ScaleOriginX(static_cast<float>(m.x));
                g.ScaleOriginY(static_cast<float>(m.y));
            } else if (m.group == 1) {
                g.CaptionID(m.id);
                g.CaptionX(m.x);
                g.CaptionY(m.y);
            } else {
                g.IconID(m.id);
                g.IconX(m.x);
                g.IconY(m.y);
            }
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void frmInput::cmdOK_Click() {
    if (!ApplyOffsets()) {
        // Returning without unloading keeps the typed offsets and checked boxes for another try.
        editor::ShowApplyError();
        return;
    }
    Forms::Unload<frmInput>();
}
