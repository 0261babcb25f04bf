// The CDU half's own state: the page objects, the scratchpad, the FMC message, the flight phase
// and frame values, the derates, the position text and the start of the FMS.
#include <cmath>

#include "fms/CduPages.h"
#include "fms/CduScreen.h"
#include "fms/FmsRoute.h"
#include "performance/PerfContext.h"
#include "performance/clsAcft.h"
#include "performance/clsCfg.h"
#include "planning/NavDatabase.h"
#include "planning/PlanningHost.h"
#include "planning/clsTrip.h"
#include "platform/agauge/NoReading.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "shell/modClient.h"

namespace fms {

namespace {

// The index is the phase number, so the order is fixed; PhaseName bounds its argument to 0..8 to
// match these nine entries.
const std::array<std::string, 9> kPhaseNames = {"INIT",    "PREFLIGHT", "TAKEOFF",
                                                "CLIMB",   "CRUISE",    "PREDESCENT",
                                                "DESCENT", "APPROACH",  "COMPLETE"};
// Indexed by the rating 0..3. Rating 0 has the factor 0, so a derated N1 without a rating comes
// out as 0 rather than as full thrust.
constexpr std::array<float, 4> kDerateFactor = {0.0f, 1.0f, 0.97f, 0.94f};

// Clamps instead of refusing: -5 becomes 0 and 7 becomes 3. The result is used as an index into
// kDerateFactor, so it must stay within 0..3.
int16_t Rating(int16_t n) {
    return n < 0 ? 0 : n > 3 ? 3 : n;
}

// Fills up with zeros and never cuts: 7 in three digits is "007", 1234 stays "1234". The value
// must not be negative, or the zeros would land before its sign.
std::string Padded(int value, size_t digits) {
    std::string s = std::to_string(value);
    if (s.size() < digits) s.insert(0, digits - s.size(), '0');
    return s;
}

}  // namespace

// Returns a reference, so the empty text for a phase outside 0..8 is a static that outlives the
// call.
const std::string& PhaseName(int16_t phase) {
    static const std::string kNone;
    return phase >= 0 && phase <= 8 ? kPhaseNames[static_cast<size_t>(phase)] : kNone;
}

// The hooks set here capture this, so the object must stay alive while planning can call them; the
// destructor takes them back. fmsAcft_ is made at once so that FmsAcft and TakeoffRatingLabel have
// an aircraft before Initialise has read one.
CduPages::CduPages(FmsRoute& route) : route_(route), fmsAcft_(std::make_unique<clsAcft>()) {
    planning::FmsServices& host = planning::Fms();
    // A rating from a trip file goes through the setter, so that it is one of 0..3.
    host.SetDerateTakeoff = [this](int16_t n) { SetDerateTakeoff(n); };
    host.SetDerateClimb = [this](int16_t n) { SetDerateClimb(n); };
    host.SetCduPageForFlightPhase = [this] { SetCduPageForFlightPhase(); };
}

CduPages::~CduPages() {
    planning::FmsServices& host = planning::Fms();
    // The hooks are shared through planning::Fms and hold a pointer to this object; one left
    // behind would call into a destroyed CduPages.
    host.SetDerateTakeoff = nullptr;
    host.SetDerateClimb = nullptr;
    host.SetCduPageForFlightPhase = nullptr;
}

// --- pages --------------------------------------------------------------------------------------

clsCDU& CduPages::Page(const std::string& layout) {
    // A layout asked for the first time gets an empty slot here, which the next line fills. The
    // page is held by pointer, so references and the raw pointers active_, save_ and lastFmc_ keep
    // pointing at the same object.
    std::unique_ptr<clsCDU>& page = pages_[layout];
    if (!page) page = std::make_unique<clsCDU>(this, layout);
    return *page;
}

clsCDU* CduPages::FindPage(const std::string& layout) {
    // Looks up without operator[], so asking for a page that was never opened does not create it.
    auto it = pages_.find(layout);
    return it == pages_.end() ? nullptr : it->second.get();
}

clsCDU* CduPages::AsPage(fms::CduPage* page) {
    // Every page the route half hands back is one of ours.
    return dynamic_cast<clsCDU*>(page);
}

void CduPages::SetCduActive(fms::CduPage* page) {
    // A null page, or one that is no clsCDU, leaves no active page; Redraw then does nothing.
    active_ = AsPage(page);
}

void CduPages::SetCduSave(fms::CduPage* page) {
    save_ = AsPage(page);
}

void CduPages::SetLastFmcPage(fms::CduPage& page) {
    // Unlike the active and the saved page, the last page is kept when the cast fails, so that
    // Initialise(false) still has a page to go back to.
    if (clsCDU* p = AsPage(&page)) lastFmc_ = p;
}

// Locks the lines whose text holds "<" or ">" on either side. It only sets the flag: a line
// without a prompt keeps the state it had, so nothing is unlocked here.
void CduPages::LockPromptLines(fms::CduPage& page) {
    auto prompt = [](const std::string& s) {
        return s.find('<') != std::string::npos || s.find('>') != std::string::npos;
    };
    for (int16_t n = 1; n <= 6; ++n) {
        if (prompt(page.LSK(n))) page.SetLSKRo(n, true);
        if (prompt(page.RSK(n))) page.SetRSKRo(n, true);
    }
}

void CduPages::InvalidatePerformancePages() {
    // Page makes a layout that was not opened yet, so all three exist afterwards, each marked as
    // not initialised.
    for (const char* layout : {"Perf", "N1Limit", "Takeoff"}) Page(layout).SetInitialised(false);
}

// A message hides an error, and an error hides the typed line. The hidden texts stay in sp_ and
// show again once the flag above them is cleared.
const std::string& CduPages::ScratchpadLine() const {
    if (isMess_) return sp_[3];
    if (isError_) return sp_[2];
    return sp_[1];
}

bool CduPages::PromptLeadsToPage(const std::string& prompt) {
    bool IsImpl = true;
    CduPage(prompt, IsImpl);
    return !IsImpl;
}

std::string CduPages::PageFilePath(const std::string& layout) {
    const std::string& aircraft = Cfg().Aircraft();
    // The aircraft name comes from the planning settings on the FMC share: it names one folder.
    if (aircraft.empty() || aircraft == "." || aircraft == ".." ||
        aircraft.find_first_of("\\/:") != std::string::npos)
        return {};
    // MasterFiles is joined without a separator and so has to end in one. Layout "Legs" gives the
    // file Legs.txt in the init folder of the aircraft; a refused aircraft name gives an empty
    // path above.
    return planning::Panel().MasterFiles() + "acft\\" + aircraft + "\\init\\" + layout + ".txt";
}

void CduPages::ReportPageFileError(const std::string& text) {
    planning::StatusText(2, text);
    planning::Log(text);
}

void CduPages::ReportError(const std::string& where, const std::exception& e) {
    const auto* basic = dynamic_cast<const vb::Error*>(&e);
    // Nothing is put between the two parts, so the caller's text brings its own ": " as in
    // Initialise.
    const std::string text = where + (basic ? basic->Description() : std::string(e.what()));
    planning::StatusText(2, text);
    planning::Log(text);
}

// --- scratchpad and message ---------------------------------------------------------------------

const std::string& CduPages::Sp(int16_t index) const {
    if (index < 0 || index > 3)
        throw vb::Error(vb::err::SubscriptOutOfRange, "Scratchpad line " + std::to_string(index));
    return sp_[static_cast<size_t>(index)];
}

void CduPages::SetSp(int16_t index, const std::string& text) {
    // Called only for its range check: it throws before the line below can write outside the four
    // lines.
    Sp(index);
    sp_[static_cast<size_t>(index)] = text;
}

// Does not redraw, unlike ShowMessage; the caller does that when it is done, as RefuseEdit shows.
void CduPages::ShowError(const std::string& message) {
    sp_[2] = message;
    isError_ = true;
}

void CduPages::ShowMessage(const std::string& text) {
    sp_[3] = text;
    isMess_ = true;
    Redraw();
}

bool CduPages::EditsOnTheMaster() const {
    const planning::PanelServices& panel = planning::Panel();
    // True only on a PC that has a master and is not the master itself. A PC without a master
    // edits its own route.
    return panel.HasMaster && !panel.IsMaster;
}

void CduPages::RefuseEdit() {
    ShowError("EDIT ON FMC MASTER");
    Redraw();
}

void CduPages::SetMessageId(const std::string& id) {
    // The id is kept even when no text is found for it; in that case the message line and its flag
    // stay as they were.
    messageId_ = id;
    auto& temp = planning::TempDatabase();
    if (temp && temp->IsOpen() && vb::IsNumeric(id)) {
        const double number = vb::Val(id);
        // Keeps the rounded id within 32 bits: 2147483646.7 still rounds to 2147483647, the
        // largest that fits.
        if (std::abs(number) < 2147483647.0) {
            auto rs = temp->OpenRecordset("SELECT msg FROM FMCMsg WHERE Id = ?",
                                          dao::RecordsetType::Snapshot,
                                          {static_cast<int32_t>(std::lround(number))});
            if (!rs->Eof()) {
                isMess_ = true;
                sp_[3] = rs->Fields("msg").ToString();
            }
        }
    }
    Redraw();
}

void CduPages::Redraw() {
    if (active_) active_->WriteToGauge();
}

// --- phase and frame values ---------------------------------------------------------------------

int16_t CduPages::PhaseOfFlightEnum() const {
    return planning::Fms().PhaseOfFlightEnum;
}

void CduPages::SetPhaseOfFlightEnum(int16_t phase) {
    // Stored unchecked in the value shared with planning; a phase outside 0..8 reads as an empty
    // name in PhaseOfFlight.
    planning::Fms().PhaseOfFlightEnum = phase;
}

const std::string& CduPages::PhaseOfFlight() const {
    return PhaseName(PhaseOfFlightEnum());
}

float CduPages::DxToActiveWaypoint() const {
    return planning::Fms().DxToActiveWaypoint;
}

void CduPages::SetDxToActiveWaypoint(float distance) {
    planning::Fms().DxToActiveWaypoint = distance;
    clsCDU& legs = Page("Legs");
    legs.SetCENlblAll(1, vb::CStr(modClient::RoundToDecimals(distance, 1)));
    // The gauge is written only while page 1 of Legs is on display; otherwise the new text waits
    // in the page object.
    if (active_ == &legs && legs.PAGE() == 1) legs.WriteToGauge();
}

void CduPages::SetDxToActiveWaypointReads(bool reads) {
    // A distance with a reading is written by SetDxToActiveWaypoint.
    if (reads) return;
    // Replaces only the text on the page; the distance stored by SetDxToActiveWaypoint keeps its
    // last value.
    clsCDU& legs = Page("Legs");
    legs.SetCENlblAll(1, noreading::kText);
    if (active_ == &legs && legs.PAGE() == 1) legs.WriteToGauge();
}

// --- file lists ---------------------------------------------------------------------------------

namespace {
const std::string& Entry(const std::vector<std::string>& list, int16_t index, const char* what) {
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        throw vb::Error(vb::err::SubscriptOutOfRange, std::string(what) + std::to_string(index));
    return list[static_cast<size_t>(index)];
}
void Store(std::vector<std::string>& list, int16_t index, const std::string& name,
           const char* what) {
    if (index < 0)
        throw vb::Error(vb::err::SubscriptOutOfRange, std::string(what) + std::to_string(index));
    // Grows the list up to the index: storing at 4 in a list of two makes five entries, with 2 and
    // 3 empty. Entry, in contrast, throws beyond the end.
    if (list.size() <= static_cast<size_t>(index)) list.resize(static_cast<size_t>(index) + 1);
    list[static_cast<size_t>(index)] = name;
}
}  // namespace

const std::string& CduPages::StatusFiles(int16_t index) const {
    return Entry(planning::Fms().StatusFiles, index, "StatusFiles ");
}
void CduPages::SetStatusFiles(int16_t index, const std::string& name) {
    Store(planning::Fms().StatusFiles, index, name, "StatusFiles ");
}
int16_t CduPages::CountStatusFiles() const {
    // The highest index, not the number of entries: three files give 2. For an empty list the
    // subtraction wraps and the cast brings it to -1, so a loop from 0 up to the count does not
    // run.
    return static_cast<int16_t>(planning::Fms().StatusFiles.size() - 1);
}
const std::string& CduPages::FlightplanFiles(int16_t index) const {
    return Entry(planning::Fms().FlightplanFiles, index, "FlightplanFiles ");
}
void CduPages::SetFlightplanFiles(int16_t index, const std::string& name) {
    Store(planning::Fms().FlightplanFiles, index, name, "FlightplanFiles ");
}
int16_t CduPages::CountFlightplanFiles() const {
    return static_cast<int16_t>(planning::Fms().FlightplanFiles.size() - 1);
}

// --- derates ------------------------------------------------------------------------------------

int16_t CduPages::DerateTakeoff() const {
    // Clamped on reading as well, because the shared value can be written without the setter, as
    // the table in ExchangeFiles.cpp does.
    return Rating(planning::Fms().DerateTakeoff);
}
void CduPages::SetDerateTakeoff(int16_t n) {
    planning::Fms().DerateTakeoff = Rating(n);
}
int16_t CduPages::DerateClimb() const {
    return Rating(planning::Fms().DerateClimb);
}
void CduPages::SetDerateClimb(int16_t n) {
    planning::Fms().DerateClimb = Rating(n);
}
float CduPages::DerateTakeoffPercentage() const {
    return kDerateFactor[static_cast<size_t>(DerateTakeoff())];
}
float CduPages::DerateClimbPercentage() const {
    return kDerateFactor[static_cast<size_t>(DerateClimb())];
}
float CduPages::DeratedTakeoffN1() const {
    // An N1 of 95.0 with rating 2 gives 95.0 * 0.97 = 92.15. The N1 is that of the trip's
    // aircraft, while the rating label below comes from the FMS's own.
    return planning::Trip().Acft().TakeoffN1 * DerateTakeoffPercentage();
}
float CduPages::DeratedClimbN1() const {
    return planning::Trip().Acft().ClimbN1 * DerateClimbPercentage();
}
std::string CduPages::TakeoffRatingLabel() const {
    return fmsAcft_->EngineRating(DerateTakeoff());
}

const clsAcft& CduPages::FmsAcft() const {
    return *fmsAcft_;
}

// --- position text ------------------------------------------------------------------------------

std::string CduPages::FormatLatLon(float value, const std::string& kind) {
    const bool lat = kind == "Lat";
    std::string text;
    // Exactly 0 takes the other branch and is shown as S or W. From here on value is positive or
    // zero, so the cast below cuts it to whole degrees.
    if (value > 0) {
        text = lat ? "N" : "E";
    } else {
        text = lat ? "S" : "W";
        value = std::fabs(value);
    }
    int degrees = static_cast<int>(value);
    float minutes = modClient::RoundToDecimals(static_cast<float>((value - degrees) * 60.0), 1);
    // Whole tenths make the carry and the split exact. For a longitude of -8.5083 the minutes are
    // 30.498, rounded to 30.5, so 305 tenths and in the end W, 008 and 30.5.
    int tenths = static_cast<int>(std::lround(minutes * 10.0));
    // Minutes that round up to 60 are the next degree.
    if (tenths >= 600) {
        // A latitude of 9.9995 has 59.97 minutes, which round to 60.0: 600 tenths become 0 and the
        // degrees 10.
        tenths -= 600;
        ++degrees;
    }
    text += Padded(degrees, lat ? 2 : 3);
    text += '\xF8';
    const int whole = tenths / 10, tenth = tenths % 10;
    // Minutes are not padded, and a zero before the point is left out: 5.0 is "5", 0.5 is ".5" and
    // 0.0 is "0".
    if (whole > 0 || tenth == 0) text += std::to_string(whole);
    if (tenth > 0) text += "." + std::to_string(tenth);
    return text;
}

// --- start
// ----------------------------------------------------------------------------------------

void CduPages::Initialise(bool loadfirst) {
    fmsAcft_ = std::make_unique<clsAcft>();
    const std::string& file = Cfg().AircraftFile();
    for (const char* section : {"General", "ApConfig"}) {
        // Each section has its own try, so a failure in the first is reported and the second is
        // still read.
        try {
            fmsAcft_->ReadAcftSection(file, section);
        } catch (const vb::Error& e) {
            ReportError("FMS aircraft " + file + ": ", e);
        }
    }
    // A start without a last page is treated like a first one, since the other branch uses
    // lastFmc_ unchecked.
    if (loadfirst || !lastFmc_) {
        sp_.fill(std::string());
        bool show = false;
        ShowIdentPage(show);
        // Taken between the two calls: the page that is active now becomes the last page, whatever
        // the menu call then makes active.
        clsCDU* ident = active_;
        ShowMenuPage(show);
        lastFmc_ = ident;
    } else {
        active_ = lastFmc_;
        active_->WriteToGauge();
    }
}

}  // namespace fms
