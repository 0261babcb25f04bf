#pragma once

// The FMS and its CDU headless on a program folder: the folder's FMS share is copied into a
// private temporary folder (so a run never changes the folder it was given), the planner is
// configured on it, the FMS is brought up on a text screen, and keys are pressed by their CDU
// names. What the panel's status bar would show is collected as messages.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fms/CduScreen.h"
#include "planning/FlightplanLeg.h"

namespace cdutool {

struct Key {
    enum class Kind { Function, LineLeft, LineRight, Character };
    Kind kind = Kind::Character;
    int16_t code = 0;  // function-key code, line 1..6 or character code
    std::string name;
};

// Key names as on the CDU: the function keys (INIT_REF, RTE, CLB, CRZ, DES, MENU, LEGS,
// DEP_ARR, HOLD, PROG, N1_LIMIT, FIX, PREV_PAGE, NEXT_PAGE, EXEC, CLR, DEL, RELOAD), the line
// keys LSK1L..LSK6L and LSK1R..LSK6R, SP for a blank, and characters. A name that is not a key
// types its characters one by one (ZXFA types Z, X, F, A). Empty names are skipped.
std::optional<std::vector<Key>> ParseKeys(const std::string& list, std::string& error);

// The FMS released, the navigation and temporary databases closed, and the planner's and the
// FMS host's program-wide state as at the start of a run.
void ResetFmsAndPlanning();

class Session {
  public:
    enum class Where { Copy, InPlace, PanelOfMaster };
    // Copies <programFolder>/FMS and brings the FMS up; throws std::runtime_error when the
    // folder holds no FMS share. In place, the FMS runs on the program folder itself as this
    // PC's FMC master does: the start's reset of the temporary database and its running mark,
    // its own FMS share (shell::OwnFmsShare) with the files the other panels read (for the
    // cockpit tests). As a panel of another PC's FMC master, the FMS runs on the program
    // folder with the share the shell's FMC link names (shell::SetFMC), as the CDU of a panel
    // that is not the master does; nothing is copied or reset.
    explicit Session(const std::string& programFolder, Where where = Where::Copy);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Presses one key; an error the key raises is kept as a message and the session goes on.
    void Press(const Key& key);
    void Press(const std::string& keys);

    // The 14 rows of 24 characters (Windows-1252, entry boxes as '#').
    std::vector<std::string> Screen() const;
    // The rows in UTF-8, for a terminal.
    std::vector<std::string> ScreenUtf8() const;
    const fms::TextCduScreen& Display() const { return screen_; }
    // Status-bar texts and key errors since the start.
    const std::vector<std::string>& Messages() const { return messages_; }
    // The private copy of the program folder (the folder itself in place).
    const std::string& Folder() const { return folder_; }

  private:
    std::string folder_;
    bool inPlace_ = false;
    std::optional<std::string> appPath_;
    fms::TextCduScreen screen_;
    std::vector<std::string> messages_;
};

// The route as a page lists it, one text a route line: the RTE sub-pages' TO idents from
// sub-page 2 on (the input line left out) and the LEGS lines' idents, a discontinuity as
// "#####". Read from the pages as they were last filled: press RTE or LEGS first.
std::vector<std::string> RteRoute();
std::vector<std::string> LegsRoute();
// Why the two lists do not describe the same route (RTE's entries and destination in LEGS's
// order, with the same breaks; LEGS adds the fixes along the airways and, after the
// destination, the alternate), or nothing when they do.
std::optional<std::string> RouteMismatch(const std::vector<std::string>& rte,
                                         const std::vector<std::string>& legs);

// The idents LEGS shows for the legs (a runway as "RW" and its number), leg 0 left out.
std::vector<std::string> LegsIdentsOf(const std::vector<FlightplanLeg>& legs);

// What must hold after every key of the master's CDU, or what does not: a page titled ACT
// shows what the last EXEC published (the EXEC and PERF files read back: the route RTE and
// LEGS list and the departure runway, PERF INIT's weights, fuel, levels, reserves and
// transition altitude, TAKEOFF REF's speeds), and a figures page shows it too while no edit
// waits; a page titled MOD has EXEC lit (or a break that EXEC waits to be closed); the
// take-off speeds held and published keep V1 <= VR <= V2; no leg EXEC wrote lies at 0N 0E;
// CLB, CRZ and DES say MOD exactly while a cruise level waits for EXEC; no page names the
// airport a trip starts with before anything names it (clsApt::kUnnamedIcao).
std::optional<std::string> PublishedStateBroken(const Session& session);

inline constexpr const char* kUsage =
    "usage: cdu [--keys K1,K2,...]... [--each] [--folder PROGRAM_FOLDER]\n"
    "  Runs the FMS and its CDU on a copy of the program folder's FMS share, presses the keys\n"
    "  (those of each --keys in turn) and prints the screen (14 lines of 24 characters) at the\n"
    "  end, or after each key with --each. Keys: INIT_REF RTE CLB CRZ DES MENU LEGS DEP_ARR\n"
    "  HOLD PROG N1_LIMIT FIX PREV_PAGE NEXT_PAGE EXEC CLR DEL RELOAD, LSK1L..LSK6L,\n"
    "  LSK1R..LSK6R, SP, and text (ZXFA types its letters). The program folder defaults to\n"
    "  $SKYREND_HOME, else the build's staged program folder.\n";

}  // namespace cdutool
