// Key commands, the local command codes, the parameter query, panel switching with the ND
// steppers, and gauge selection by mouse.

#include <cmath>

#include "gaugelib/UserVistrel.h"
#include "panel/PanelErrors.h"
#include "panel/PanelServices.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "planning/NavDatabase.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "platform/win32/MessageLoop.h"
#include "shell/MainWindowPort.h"
#include "shell/ShellGlobals.h"

namespace {

std::string Num(double v) {
    return vb::CStr(v);
}

// Toggle leaves -1 in a flag that is on, while the commands carry 1, so any nonzero value is
// brought to "1" here.
std::string Flag(int16_t v) {
    return v != 0 ? "1" : "0";
}

// A bitwise not, the Basic way: 0 becomes -1 and -1 becomes 0. The flag must hold one of these
// two, since a flag of 1 would become -2 and still count as on.
int16_t Toggle(int16_t v) {
    return static_cast<int16_t>(~v);
}

}  // namespace

// --- keys ----------------------------------------------------------------------------------------

void frmPanel::Form_KeyDown(int16_t& keyCode, int16_t shift) {
    SetKeyPreview(false);
    // The thousands carry the modifiers and the rest the key: Shift adds 1, Ctrl 2 and Alt 4 to a
    // base of 1. Key 65 alone gives 1065, with Shift 2065, with Ctrl 3065; all three modifiers
    // stay within 8255, so the code fits 16 bits.
    const int16_t code = static_cast<int16_t>(((shift & 7) + 1) * 1000 + keyCode);
    // A fault is said as the key met it. The navigation database's damage was said when the
    // planner opened it: a key that needs the database shows that again on the status line
    // only, not in the log.
    panel::Trap("", [&] {
        try {
            KeyCommands(code);
        } catch (const vb::Error& e) {
            // Any other error is thrown on to the Trap around this block, which reports it.
            if (!planning::DamageTold(planning::NavDatabasePath(), e.Description())) throw;
            shell::SetStatusText(2, e.Description());
        }
    });
    // Keys 16 to 18 are Shift, Ctrl and Alt themselves. The form must go on seeing keys first
    // after one of them, or the key that completes the combination would not get here. After any
    // other key the preview stays off and the main window, if loaded, is told.
    if (keyCode >= 16 && keyCode <= 18) {
        SetKeyPreview(true);
    } else if (shell::MainWindowPort* main = shell::LoadedMainWindow()) {
        main->KeyTaken();
    }
}

// Looks the key code up in the command table, where column 1 holds the key code and column 0 the
// command; the first matching row wins. Commands below 2000 go out as global codes, the others are
// local codes offset by 2000: command 2081 runs local code 81, which doubles the ND range.
void frmPanel::KeyCommands(int16_t keyCode) {
    for (const shell::KeyCommandRow& row : shell::G().KeyCommandTable) {
        // A row whose key column holds no number is passed over before its value is read.
        if (!row[1].HoldsNumber() || row[1].ToDouble() != keyCode) continue;
        const double command = row[0].ToDouble();
        if (command < 2000)
            ExecuteGlobalCodes(vb::CInt(command));
        else
            ExecuteLocalCodes(vb::CInt(command - 2000));
        return;
    }
    // Reached only when no row matched, so a key bound in the table is never typed into the CDU.
    if (CduPageActive()) ExecuteCduCodes(keyCode);
}

// One slot, not a queue: a second command set before the first is picked up replaces it. A handler
// should therefore issue one command for each key.
void frmPanel::Command(const std::string& text) {
    shell::G().PendingCommand = text;
}

// Writes a "P" command with a fixed 0 as its value; code 12 gives "P 12 0 ". A code of 0 or less
// leaves the pending command as it was, as in the two methods below.
void frmPanel::ExecuteGlobalCodes(int16_t code) {
    if (code > 0) Command("P " + Num(code) + " 0 ");
}

void frmPanel::ExecuteGlobalSwitchCodes(int16_t code, int16_t value) {
    if (code > 0) Command("T " + Num(code) + " " + Num(value) + " ");
}

void frmPanel::ExecuteAnalogCodes(int16_t code, double value) {
    if (code > 0) Command("A " + Num(code) + " " + Num(value) + " ");
}

// False both when no page name service is wired and when the name is empty, so callers need no
// check of their own.
bool frmPanel::CduPageActive() const {
    const auto& name = SKYREND_WIRED(panel::Svc().Fms.CduPageName);
    return name && !name().empty();
}

// Turns a key code into the character code for the scratchpad. Only codes in the 1000s, keys
// without a modifier, are mapped: 1065 to 1090 become the letters A to Z, and the number pad's
// 1096 to 1105 become the digits, so 1097 gives 49, "1". A letter with Shift, such as 2065, ends
// as an unknown key.
void frmPanel::ExecuteCduCodes(int16_t keyCode) {
    panel::PanelState& s = panel::State();
    // Shift, Ctrl or Alt pressed alone starts a combination: no key for the CDU yet.
    const int16_t key = static_cast<int16_t>(keyCode % 1000);
    if (key >= 16 && key <= 18) return;
    int16_t c = 0;
    if (keyCode == 1032)
        c = 32;
    else if (keyCode >= 1065 && keyCode <= 1090)
        c = static_cast<int16_t>(keyCode - 1000);
    else if (keyCode >= 1096 && keyCode <= 1105)
        c = static_cast<int16_t>(keyCode - 1048);
    else if (keyCode == 1106) {
        // The number pad's star key alternates between plus (43) and minus (45). LastSign
        // remembers only what this key typed, so the plus and minus keys below do not disturb the
        // alternation; the first press gives plus.
        c = s.LastSign == 43 ? 45 : 43;
        s.LastSign = c;
    } else if (keyCode == 1107)
        c = 43;
    else if (keyCode == 1109)
        c = 45;
    else if (keyCode == 1110 || keyCode == 1190)
        c = 46;
    else if (keyCode == 1111 || keyCode == 1191)
        c = 47;
    // No mapped key yields 0, so 0 can stand for "not found".
    if (c == 0) {
        shell::SetStatusText(2, "Unknown keycode");
        return;
    }
    if (const auto& type = SKYREND_WIRED(panel::Svc().Fms.TypeScratchpad)) type(c);
}

// --- local command codes ---------------------------------------------------------------------

void frmPanel::ExecuteLocalCodes(int16_t code) {
    // Local codes are handled in three steps: the switch takes the single codes up to 91, the
    // blocks after it take whole ranges, and what is left counts only while a CDU page is active.
    // A code that matches nothing is ignored.
    if (code <= 0) return;
    panel::PanelState& s = panel::State();
    // Limits still at 0 have not been set yet; they start as the block 1 to 3, the one code 80
    // recognises by its lower limit of 1.
    if (s.NdModeMax == 0) s.NdModeMax = 3;
    if (s.NdModeMin == 0) s.NdModeMin = 1;
    // Shared by the range steps and the direct range codes, so that the stored range, the map
    // redraw and the command sent cannot drift apart.
    auto range = [&](int16_t r) {
        s.NdRange = r;
        s.UpdateMap = true;
        Command("A 103 " + Num(s.NdRange) + " ");
    };
    // Switches one map overlay and reports it. With ShowStations at 0, code 86 sets it to -1, puts
    // "STA" in the caption text and sends "T 72 1 "; the next press empties the text and sends "T
    // 72 0 ".
    auto overlay = [&](int16_t& flag, int16_t caption, std::string& text, const char* shown,
                       const char* echo) {
        flag = Toggle(flag);
        ND.Gauge().CaptionID(caption);
        text = flag != 0 ? shown : "";
        Command(std::string(echo) + Flag(flag) + " ");
        s.UpdateMap = true;
    };
    switch (code) {
        case 59:
            // Held as 0 or 1, unlike the overlay flags, hence no Toggle. No command goes out;
            // GetParams hands the value to whoever asks. Code 64 works the same way.
            s.EfisMins = s.EfisMins == 0 ? 1 : 0;
            return;
        case 60:
            return Command("P 230 0 ");
        case 61:
            return Command("P 229 0 ");
        case 62:
            return Command("P 13 0 ");
        case 63:
            return Command("P 228 0 ");
        case 64:
            s.EfisBaro = s.EfisBaro == 0 ? 1 : 0;
            return;
        case 65:
            return Command("P 16 0 ");
        case 66:
            return Command("P 15 0 ");
        case 67:
            return Command("P 14 0 ");
        case 68:
            return Command("P 160 0 ");
        case 69:
            // Sends the switch as it stands and does not change it; codes 70, 85 and 89 to 91 do
            // the same with theirs.
            return Command("T 69 " + Flag(s.EfisSwitch69) + " ");
        case 70:
            return Command("T 70 " + Flag(s.EfisSwitch70) + " ");
        case 71:
            // The switch has positions 0 to 2. A step up at 2 leaves it at 2 and the value is sent
            // again.
            s.EfisNavSwitchL = vb::CInt(StepUp(s.EfisNavSwitchL, 2));
            return Command("A 104 " + Num(s.EfisNavSwitchL) + " ");
        case 72:
            s.EfisNavSwitchL = vb::CInt(StepDown(s.EfisNavSwitchL, 0));
            return Command("A 104 " + Num(s.EfisNavSwitchL) + " ");
        case 74:
            s.EfisNavSwitchR = vb::CInt(StepUp(s.EfisNavSwitchR, 2));
            return Command("A 105 " + Num(s.EfisNavSwitchR) + " ");
        case 75:
            s.EfisNavSwitchR = vb::CInt(StepDown(s.EfisNavSwitchR, 0));
            return Command("A 105 " + Num(s.EfisNavSwitchR) + " ");
        case 77:
            // Steps within the current block of modes only: 1 to 3 or 4 to 7. Code 80 changes the
            // block.
            s.NdMode = NdModeUp(1, s.NdModeMax);
            return Command("A 102 " + Num(s.NdMode) + " ");
        case 78:
            s.NdMode = NdModeDown(1, s.NdModeMin);
            return Command("A 102 " + Num(s.NdMode) + " ");
        case 80:
            // Changes between the expanded and the centred block. Their modes stand in the same
            // order three apart, so a step of 3 keeps the mode: expanded MAP, 3, becomes centred
            // MAP, 6, and goes back to 3.
            if (s.NdModeMin == 1) {
                s.NdModeMax = 7;
                s.NdModeMin = 4;
                s.NdMode = NdModeUp(3, 7);
            } else {
                s.NdModeMax = 3;
                s.NdModeMin = 1;
                s.NdMode = NdModeDown(3, 1);
            }
            return Command("A 102 " + Num(s.NdMode) + " ");
        case 81:
            // From 320 to 640, where it stays; code 82 likewise stops at 5.
            return range(vb::CInt(DoubleRange(s.NdRange, 640)));
        case 82:
            return range(vb::CInt(HalveRange(s.NdRange, 5)));
        case 84:
            return Command("A 106 " + Num(s.EfisAnalog106) + " ");
        case 85:
            return Command("T 71 " + Flag(s.EfisSwitch71) + " ");
        case 86:
            return overlay(s.ShowStations, 12, s.StationsCaption, "STA", "T 72 ");
        case 87:
            return overlay(s.ShowWaypoints, 11, s.WaypointsCaption, "WPT ", "T 73 ");
        case 88:
            return overlay(s.ShowAirports, 10, s.AirportsCaption, "APRT", "T 74 ");
        case 89:
            return Command("T 75 " + Flag(s.EfisSwitch75) + " ");
        case 90:
            return Command("T 76 " + Flag(s.EfisSwitch76) + " ");
        case 91:
            return Command("T 77 " + Flag(s.EfisSwitch77) + " ");
        default:
            break;
    }
    if (code >= 92 && code <= 99) {
        // Each range is twice the one before, with the same ends as codes 81 and 82 use, so
        // stepping from a range chosen here lands on another of the list. Code 95 takes entry 3, a
        // range of 40.
        static const int16_t kRanges[8] = {5, 10, 20, 40, 80, 160, 320, 640};
        return range(kRanges[code - 92]);
    }
    if (code >= 114 && code <= 140) {
        if (!CduPageActive()) return;
        if (const auto& cdu = SKYREND_WIRED(panel::Svc().Fms.TypeSpecificCduCommands)) cdu(code);
        return;
    }
    // Codes 301 to 310 stand for sub-panels 0 to 9; SetPanel deals with a number the aircraft's
    // panel does not have.
    if (code >= 301 && code <= 310) return SetPanel(static_cast<int16_t>(code - 301));
    if (code >= 311 && code <= 317) {
        // Code 311 gives mode 1, code 317 mode 7. Neither NdMode nor the block limits change here;
        // the steppers read the mode from the ND itself, so they start from the one set here.
        const int16_t mode = static_cast<int16_t>(code - 310);
        if (const auto& switchMode = SKYREND_WIRED(panel::Svc().Glass.SwitchMode))
            switchMode(Num(mode));
        return Command("A 102 " + Num(mode) + " ");
    }
    if (code == 400 || code == 401) {
        // Stepping through waypoints has a meaning only in PLAN mode: code 400 goes forward, 401
        // back.
        if (ND.Gauge().Mode() != "PLAN") return;
        if (const auto& cycle = SKYREND_WIRED(panel::Svc().Glass.CycleWaypoints))
            cycle(code == 400 ? 1 : -1);
        return;
    }
    // All codes from here on are CDU keys and do nothing without an active page.
    if (!CduPageActive()) return;
    if (code == 500) {
        if (const auto& cdu = SKYREND_WIRED(panel::Svc().Fms.TypeSpecificCduCommands)) cdu(500);
    } else if (code >= 501 && code <= 506) {
        if (const auto& lsk = SKYREND_WIRED(panel::Svc().Fms.Cdu_Lsk))
            lsk(static_cast<int16_t>(code - 500));
    } else if (code >= 507 && code <= 512) {
        if (const auto& rsk = SKYREND_WIRED(panel::Svc().Fms.Cdu_Rsk))
            rsk(static_cast<int16_t>(code - 506));
    }
    // Codes from 513 up name no line select key: ignored.
}

namespace {
// A row of the parameter table, which mixes Single and Integer members; each is read as a Single.
struct ParamEntry {
    // The cast lets a braced row take an integer or a float member; without it the braces would
    // reject an integer variable as a narrowing conversion. The key pointer is kept as it is, so
    // it must be a literal that outlives the row.
    template <class T>
    ParamEntry(const char* k, T v) : key(k), value(static_cast<float>(v)) {}
    const char* key;
    float value;
};
}  // namespace

void frmPanel::GetParams(const std::string& key, float& result) const {
    const panel::PanelState& s = panel::State();
    // Built anew at every call, because the rows copy the values. A static table would go on
    // answering with those of the first call.
    const ParamEntry table[] = {
        {"Get_ParamSet1", s.ParamSet1},
        {"Get_ParamSet2", s.ParamSet2},
        {"Get_ParamSet3", s.ParamSet3},
        {"Get_MCP_APDISCON", s.McpApDiscon},
        {"Get_MCP_CMD_L_A", s.McpCmdLA},
        {"Get_MCP_CMD_C", s.McpCmdC},
        {"Get_MCP_CMD_R_B", s.McpCmdRB},
        {"Get_MCP_CWS_L", s.McpCwsL},
        {"Get_MCP_CWS_R", s.McpCwsR},
        {"Get_MCP_AT", s.McpAt},
        {"Get_MCP_N1", s.McpN1},
        {"Get_MCP_SPD", s.McpSpd},
        {"Get_MCP_At_Spd", s.McpAtSpd},
        {"Get_MCP_VORLOC", s.McpVorLoc},
        {"Get_MCP_APP", s.McpApp},
        {"Get_MCP_HDGHLD", s.McpHdgHld},
        {"Get_MCP_ALTHLD", s.McpAltHld},
        {"Get_MCP_VS", s.McpVs},
        {"Get_MCP_TOGA", s.McpToga},
        {"Get_MCP_LNAV", s.McpLnav},
        {"Get_MCP_VNAV", s.McpVnav},
        {"Get_MCP_LVLCHG", s.McpLvlChg},
        {"Get_MCP_CO", s.McpCo},
        {"Get_MCP_FD_L", s.FdSwitch},
        {"Get_MCP_FD_R", s.FdSwitch},
        {"Get_MCP_SPD_INTV", 0},
        {"Get_MCP_ALT_INTV", 0},
        {"Get_MCP_ALT", s.McpAlt},
        {"Get_MCP_HEADING", s.McpHeading},
        {"Get_MCP_MACH", s.McpMach},
        {"Get_MCP_SPEED", s.McpSpeed},
        {"Get_MCP_VSPEED", s.McpVSpeed},
        {"Get_MCP_RPM", s.McpRpm},
        {"Get_MCP_COURSE1", s.NavRadios[1].SelectedCourse},
        {"Get_MCP_COURSE2", s.NavRadios[2].SelectedCourse},
        {"Get_MCP_COM", static_cast<float>(shell::G().McpComPort)},
        {"Get_MCP_STOP", 0},
        {"Get_EFIS_CTR", s.CTRMode()},
        {"Get_MCP_BACKLIGHT", s.PanelLight},
        {"Get_EFIS_MINS", s.EfisMins},
        {"Get_EFIS_BARO", s.EfisBaro},
        {"Get_EFIS_MINS_VALUE", s.EfisMinsValue},
        {"Get_EFIS_BARO_VALUE", s.EfisBaroValue},
        {"Get_EFIS_NavSwitchL", s.EfisNavSwitchL},
        {"Get_EFIS_NavSwitchR", s.EfisNavSwitchR},
        {"Get_NAV1_FREQ", s.Nav1Freq},
        {"Get_NAV2_FREQ", s.Nav2Freq},
        {"Get_COM1_FREQ", s.Com1Freq},
        {"Get_COM2_FREQ", s.Com2Freq},
        {"Get_ADF1_FREQ", s.Adf1Freq},
        {"Get_ADF2_FREQ", s.Adf2Freq},
        {"Get_XPNDR", s.XpdrCode},
    };
    result = 0;
    for (const ParamEntry& e : table)
        if (key == e.key) {
            result = e.value;
            return;
        }
}

// --- panel switching and ND stepping -----------------------------------------------------------

namespace {

// Selecting a sub-panel reloads the panel window, which must never happen under one of the
// window's own handlers or its tick: the selection runs from the loop.
void SelectEntryLater(std::function<void(shell::MainWindowPort&)> select) {
    // The main window is looked up when the posted call runs, not when it is posted, since it may
    // be gone by then. The selections passed in capture plain numbers and never this form, which
    // the reload replaces.
    win32::Loop().Post([select = std::move(select)] {
        if (shell::MainWindowPort* main = shell::LoadedMainWindow()) select(*main);
    });
}

}  // namespace

// Shows sub-panel n, or reloads the panel when n is out of range: with three sub-panels, 2 shows
// the last and 3 reloads. Nothing happens while no sub-panel is chosen (a negative number).
void frmPanel::SetPanel(int16_t n) {
    SelectEntryLater([n](shell::MainWindowPort& main) {
        const shell::MainWindowChoices c = main.Choices();
        if (c.SubPanel < 0) return;
        if (n >= 0 && n < c.SubPanelCount)
            main.ShowSubPanel(n);
        else
            main.ReloadPanel();
    });
}

void frmPanel::DecrementPanel(int16_t step, int16_t floor) {
    SelectEntryLater([step, floor](shell::MainWindowPort& main) {
        const int16_t i = main.Choices().SubPanel;
        // The floor is compared with the panel before the step, and the result is held at 0: from
        // 3 a step of 5 gives 0.
        if (i > 0 && i > floor) main.ShowSubPanel(static_cast<int16_t>(std::max(0, i - step)));
    });
}

void frmPanel::IncrementPanel(int16_t step, int16_t ceiling) {
    SelectEntryLater([step, ceiling](shell::MainWindowPort& main) {
        const shell::MainWindowChoices ch = main.Choices();
        const int16_t c = ch.SubPanelCount;
        const int16_t i = ch.SubPanel;
        // Held at the last sub-panel: with four of them, a step of 5 from 2 gives 3. With a count
        // of 0 the test fails for any choice from -1 up.
        if (i < c - 1 && i < ceiling)
            main.ShowSubPanel(static_cast<int16_t>(std::min(c - 1, i + step)));
    });
}

int16_t frmPanel::CurrentNdModeNumber() const {
    // Gauge() cannot be called on a const control; the cast is only for reading, and nothing is
    // changed through it.
    UserVistrel& nd = const_cast<panel::VistrelControl&>(ND).Gauge();
    const std::string code = nd.CodeBase();
    if (code != "Boeing" && code != "Collins") return 0;
    const std::string type = nd.DispType();
    const std::string mode = nd.Mode();
    // This display type is mode 7 whatever the mode text says, so it is tested before the text.
    if (type == "1") return 7;
    int16_t base = 0;
    if (type == "EXP")
        base = 0;
    else if (type == "CENT")
        base = 3;
    else
        return 0;
    // The base picks the block and the text the place in it: VOR gives 2 expanded and 5 centred.
    // Another text, such as PLAN, gives 0, and the steppers then leave the ND alone.
    if (mode == "APP") return static_cast<int16_t>(base + 1);
    if (mode == "VOR") return static_cast<int16_t>(base + 2);
    if (mode == "MAP") return static_cast<int16_t>(base + 3);
    return 0;
}

// Both steppers keep the ND in one of its seven modes: a step that would leave them (after a
// direct mode code put the ND outside the block being stepped) leaves the mode as it is, and
// an ND without a mode number (another code base) is not switched at all.
int16_t frmPanel::NdModeDown(int16_t step, int16_t floor) {
    const int16_t m = CurrentNdModeNumber();
    if (m == 0) return 0;
    int16_t r = m > floor ? static_cast<int16_t>(m - step) : m;
    // The floor is compared before the step, so a long step can pass below 1: mode 2 less 3 gives
    // -1, and mode 2 is kept.
    if (r < 1 || r > 7) r = m;
    if (r < 1 || r > 7) return r;
    // Called even when the mode did not change, so a step at the limit sets the same mode again.
    if (const auto& switchMode = SKYREND_WIRED(panel::Svc().Glass.SwitchMode)) switchMode(Num(r));
    return r;
}

int16_t frmPanel::NdModeUp(int16_t step, int16_t ceiling) {
    const int16_t m = CurrentNdModeNumber();
    if (m == 0) return 0;
    int16_t r = m < ceiling ? static_cast<int16_t>(m + step) : m;
    // Mode 5 with a step of 3 would be 8, so 5 is kept.
    if (r < 1 || r > 7) r = m;
    if (r < 1 || r > 7) return r;
    if (const auto& switchMode = SKYREND_WIRED(panel::Svc().Glass.SwitchMode)) switchMode(Num(r));
    return r;
}

double frmPanel::StepDown(double value, double floor) {
    return value > floor ? value - 1 : 0;
}

double frmPanel::StepUp(double value, double ceiling) {
    return value < ceiling ? value + 1 : value;
}

double frmPanel::HalveRange(double range, double floor) {
    return range > floor ? range / 2 : floor;
}

double frmPanel::DoubleRange(double range, double ceiling) {
    return range < ceiling ? range * 2 : ceiling;
}

// --- gauge selection by mouse -------------------------------------------------------------------

void frmPanel::SelectionStep(panel::PanelGauge gauge) {
    // While the instrument set-up dialog edits a gauge it keeps that gauge: a press on another
    // one must not make the dialog save its values into the wrong gauge.
    if (vb::Val(Tag()) != 0) return;
    // ShowLocate takes no argument, so the selection must be in place before it is called.
    cntgauge = gauge;
    if (const auto& locate = SKYREND_WIRED(panel::Svc().Setup.ShowLocate)) locate();
}

void frmPanel::ButtonStep(panel::PanelGauge gauge, int16_t button) {
    // Button 2 is the right mouse button; presses of the others select nothing here.
    if (button == 2) SelectionStep(gauge);
}
