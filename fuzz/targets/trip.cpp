// Trip files (<FMC share>plan\<name>.trp): the general and waypoint sections and the two
// airports, read as the trip's load reads them, then stored by the trip's save (a scratch file
// renamed over the old one). What must hold: a damaged key costs a "Missing data" message,
// never a crash or an escaping error; the save succeeds; the saved trip reads back without a
// message, and once a number kept as text has come back as the number the reader gives, a
// trip read from its saved file saves byte for byte the same file.
//
// Input: the file's bytes.

#include <filesystem>

#include "fuzz/FuzzSupport.h"
#include "planning/PlanningHost.h"
#include "planning/clsTrip.h"
#include "platform/win32/NumberFormat.h"
#include "platform/win32/PrivateProfile.h"
#include "platform/win32/ScriptedUi.h"

namespace {

win32::ScriptedUi ui;

std::string Share() {
    return fuzz::ScratchFolder() + "/FMS/";
}

void Read(const std::string& file) {
    planning::ResetTrip();
    clsTrip& t = planning::Trip();
    t.ReadTripSection(file, "General");
    t.ReadTripSection(file, "Waypoints");
    t.dep().ReadAptSection(file, "Departure");
    t.Des().ReadAptSection(file, "Destination");
}

std::string Save() {
    FUZZ_CHECK(planning::Trip().Save("fuzz"));
    win32::FlushPrivateProfileCache();
    return fuzz::ReadFile(Share() + "plan/fuzz.trp");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    win32::SetUi(&ui);
    std::filesystem::create_directories(Share() + "plan");
    planning::Panel().FMCShare = Share();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    win32::NumberFormat::Scope locale('.', ',');
    const std::string in = fuzz::ScratchFolder() + "/in.trp";
    fuzz::WriteFile(in, std::string_view(reinterpret_cast<const char*>(data), size));
    win32::FlushPrivateProfileCache();
    ui.Clear();
    Read(in);

    // The file's reader gives a number kept as text back as the number ("000.00" as "0"), so
    // the first save may differ from the second; from then on the file stays as it is.
    Save();
    auto readBack = [] {
        ui.Clear();
        Read(Share() + "plan/fuzz.trp");
        FUZZ_CHECK(ui.History().empty());
    };
    readBack();
    const std::string second = Save();
    readBack();
    FUZZ_CHECK(Save() == second);
    return 0;
}
