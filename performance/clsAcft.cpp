/*
 * Holds the performance data of one aircraft: fills its members from the aircraft file section by
 * section, saves them back, hands out speeds and distances as whole numbers and converts between
 * speeds with a small atmosphere model. A single key table drives both reading and saving; each
 * entry leads from a section and key to the member behind it. The speed getters combine values set
 * by hand with calculated ones. The table look-ups and the atmosphere functions work from their
 * arguments alone, so they need no section read beforehand.
 */
#include "performance/clsAcft.h"

#include <cmath>
#include <optional>
#include <vector>

#include "performance/PerfTables.h"
#include "performance/SectionKeys.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Math.h"
#include "platform/win32/PrivateProfile.h"
#include "platform/win32/ProfileDocument.h"
#include "shell/clsIniRw.h"
#include "shell/modClient.h"

// The aircraft file's keys, in the order they are read and written, each with the member it
// fills. One table serves the reader and the writer, so the two cannot drift apart.
struct AcftFileKeys {
    // The type behind the untyped pointer that Key::member returns. Reader and writer both switch
    // on it to cast that pointer back, so a new kind needs a case in both switches.
    enum class Kind { Text, Int16, Int32, Single, Double };
    struct Key {
        const char* section;
        const char* key;
        Kind kind;
        // Takes the aircraft as an argument instead of holding an address, so the one shared table
        // serves every clsAcft object.
        void* (*member)(clsAcft&);
        // Also taken when the text in the file cannot be converted; without one, a number then
        // becomes 0.
        std::optional<double> fallback;  // taken when the value is empty
        // Looked at for Single members alone; the integer kinds are whole by their type.
        bool whole = false;              // rounded to a whole number before it is stored
        // False for keys that are read but left out of a save, so a change made to such a member
        // in memory does not reach the file.
        bool written = true;
    };

    // Derives the kind from the member's declared type, so that changing a member from int16_t to
    // float changes its cast along with it. The last branch takes whatever type is left as a
    // double; a member of a further type needs its own branch, or the casts would write through
    // the wrong type.
    template <class T>
    static constexpr Kind KindOf() {
        if constexpr (std::is_same_v<T, std::string>)
            return Kind::Text;
        else if constexpr (std::is_same_v<T, int16_t>)
            return Kind::Int16;
        else if constexpr (std::is_same_v<T, int32_t>)
            return Kind::Int32;
        else if constexpr (std::is_same_v<T, float>)
            return Kind::Single;
        else
            return Kind::Double;
    }

    static const std::vector<Key>& All();
};

// Builds one table entry. decltype on a member of an lvalue yields a reference, which has to be
// stripped before KindOf can compare types. The lambda captures nothing and so converts to the
// plain function pointer in Key. The trailing arguments fill fallback, whole and written in that
// order; those left out keep their defaults.
#define ACFT_KEY(section, key, expr, ...)                                            \
    AcftFileKeys::Key {                                                              \
        section, key,                                                                \
            AcftFileKeys::KindOf<                                                    \
                std::remove_reference_t<decltype(std::declval<clsAcft&>().expr)>>(), \
            [](clsAcft& a) -> void* { return &a.expr; }, __VA_ARGS__                 \
    }
// For members named exactly like their key: the name becomes the key text, so renaming such a
// member also renames the key looked for in the file. To keep the file's key, move the entry to
// ACFT_KEY.
#define ACFT_MEMBER(section, name, ...) ACFT_KEY(section, #name, name, __VA_ARGS__)

const std::vector<AcftFileKeys::Key>& AcftFileKeys::All() {
    using std::nullopt;
    // Built once, at the first call, and shared from then on. EngineRating_[0] has no key here,
    // and neither have slots 7 and 8 of AddManSpeedFlap_. The number in an AddManSpeedFlap key is
    // not its slot: AddManSpeedFlap10 fills slot 4. Each section text must match an entry of
    // kSections exactly, or its keys are never reached.
    static const std::vector<Key> keys = {
        ACFT_KEY("General", "Name", name, nullopt),
        ACFT_KEY("General", "FSName", FSModel, nullopt),
        ACFT_KEY("General", "Rating1", EngineRating_[1], nullopt),
        ACFT_KEY("General", "Rating2", EngineRating_[2], nullopt),
        ACFT_KEY("General", "Rating3", EngineRating_[3], nullopt),
        ACFT_MEMBER("General", ThrustUnit, nullopt),
        ACFT_MEMBER("General", ProcExe, nullopt),
        ACFT_MEMBER("General", TaxiFuel, nullopt),
        ACFT_MEMBER("General", HoldingFuel, nullopt),
        ACFT_MEMBER("General", ApproachFuel, nullopt),
        ACFT_MEMBER("General", AFuel, nullopt),
        ACFT_MEMBER("General", BFuel, nullopt),
        ACFT_MEMBER("General", CFuel, nullopt),
        ACFT_MEMBER("General", AStallIas, nullopt),
        ACFT_MEMBER("General", BStallIas, nullopt),
        ACFT_MEMBER("General", CStallIas, nullopt),
        ACFT_MEMBER("General", CorrCruiseIasForWeight, nullopt),

        ACFT_MEMBER("Weights", DryOperatingWeight, nullopt),
        ACFT_MEMBER("Weights", TableWeightTakeoff, nullopt),
        ACFT_MEMBER("Weights", TableWeightLow, nullopt),
        ACFT_MEMBER("Weights", TableWeightHigh, nullopt),
        ACFT_MEMBER("Weights", TableWeightCCLow, nullopt),
        ACFT_MEMBER("Weights", TableWeightCCHigh, nullopt),
        ACFT_MEMBER("Weights", TableWeightTas, nullopt),

        ACFT_MEMBER("TakeOff", TakeOffFlap1, nullopt),
        ACFT_MEMBER("TakeOff", TakeOffFlap2, nullopt),
        ACFT_MEMBER("TakeOff", TakeOffFlap3, 0.0),
        ACFT_MEMBER("TakeOff", TakeOffPitch, nullopt),
        ACFT_MEMBER("TakeOff", AddSafetyIas, nullopt),
        ACFT_MEMBER("TakeOff", BVeeOneTakeOffFlap1, nullopt),
        ACFT_MEMBER("TakeOff", CVeeOneTakeOffFlap1, nullopt),
        ACFT_MEMBER("TakeOff", BVeeOneTakeOffFlap2, nullopt),
        ACFT_MEMBER("TakeOff", CVeeOneTakeOffFlap2, nullopt),
        ACFT_MEMBER("TakeOff", BVeeOneTakeOffFlap3, 0.0),
        ACFT_MEMBER("TakeOff", CVeeOneTakeOffFlap3, 0.0, true),
        ACFT_MEMBER("TakeOff", BVeeRotateTakeOffFlap1, nullopt),
        ACFT_MEMBER("TakeOff", CVeeRotateTakeOffFlap1, nullopt),
        ACFT_MEMBER("TakeOff", BVeeRotateTakeOffFlap2, nullopt),
        ACFT_MEMBER("TakeOff", CVeeRotateTakeOffFlap2, nullopt),
        ACFT_MEMBER("TakeOff", BVeeRotateTakeOffFlap3, 0.0),
        ACFT_MEMBER("TakeOff", CVeeRotateTakeOffFlap3, 0.0, true),
        ACFT_KEY("TakeOff", "AddManSpeedFlap0", AddManSpeedFlap_[0], 70.0, false, false),
        ACFT_KEY("TakeOff", "AddManSpeedFlap1", AddManSpeedFlap_[1], 50.0, false, false),
        ACFT_KEY("TakeOff", "AddManSpeedFlap2", AddManSpeedFlap_[2], 40.0, false, false),
        ACFT_KEY("TakeOff", "AddManSpeedFlap5", AddManSpeedFlap_[3], 30.0, false, false),
        ACFT_KEY("TakeOff", "AddManSpeedFlap10", AddManSpeedFlap_[4], 30.0, false, false),
        ACFT_KEY("TakeOff", "AddManSpeedFlap15", AddManSpeedFlap_[5], 20.0, false, false),
        ACFT_KEY("TakeOff", "AddManSpeedFlap25", AddManSpeedFlap_[6], 10.0, false, false),

        ACFT_MEMBER("Climb", ClimbFuelTOC, nullopt),
        ACFT_MEMBER("Climb", CorFacClimbDistanceForLevel, nullopt),
        ACFT_MEMBER("Climb", CorFacClimbDistanceForTemp, nullopt),
        ACFT_MEMBER("Climb", CorrFacClimbFuelHighHot, nullopt),
        ACFT_MEMBER("Climb", AEstimatedClimbFuel, nullopt),
        ACFT_MEMBER("Climb", BEstimatedClimbFuel, nullopt),
        ACFT_MEMBER("Climb", CEstimatedClimbFuel, nullopt),
        ACFT_MEMBER("Climb", AInterpolClimbFuelCorr, nullopt),
        ACFT_MEMBER("Climb", BInterpolClimbFuelCorr, nullopt),
        ACFT_MEMBER("Climb", CInterpolClimbFuelCorr, nullopt),
        ACFT_MEMBER("Climb", ClimbIasLowSegment, nullopt),
        ACFT_MEMBER("Climb", ClimbIasHighSegment, nullopt),
        ACFT_MEMBER("Climb", ClimbMach, nullopt),

        ACFT_MEMBER("Cruise", InitialCruiseDist, nullopt),
        ACFT_MEMBER("Cruise", DistanceInitialCruiseLevel, nullopt),
        ACFT_MEMBER("Cruise", AWeightPerc79LimitCruiseLevel, nullopt),
        ACFT_MEMBER("Cruise", BWeightPerc79LimitCruiseLevel, nullopt),
        ACFT_MEMBER("Cruise", CWeightPerc79LimitCruiseLevel, nullopt),
        ACFT_MEMBER("Cruise", AWeightPerc82LimitCruiseLevel, nullopt),
        ACFT_MEMBER("Cruise", BWeightPerc82LimitCruiseLevel, nullopt),
        ACFT_MEMBER("Cruise", CWeightPerc82LimitCruiseLevel, nullopt),
        ACFT_MEMBER("Cruise", AWeightPerc86LimitCruiseLevel, nullopt),
        ACFT_MEMBER("Cruise", BWeightPerc86LimitCruiseLevel, nullopt),
        ACFT_MEMBER("Cruise", CWeightPerc86LimitCruiseLevel, nullopt),
        ACFT_MEMBER("Cruise", AWeightPerc91LimitCruiseLevel, nullopt),
        ACFT_MEMBER("Cruise", BWeightPerc91LimitCruiseLevel, nullopt),
        ACFT_MEMBER("Cruise", CWeightPerc91LimitCruiseLevel, nullopt),
        ACFT_MEMBER("Cruise", AWeightPerc95LimitCruiseLevel, nullopt),
        ACFT_MEMBER("Cruise", BWeightPerc95LimitCruiseLevel, nullopt),
        ACFT_MEMBER("Cruise", CWeightPerc95LimitCruiseLevel, nullopt),
        ACFT_MEMBER("Cruise", AWeightPerc100LimitCruiseLevel, nullopt),
        ACFT_MEMBER("Cruise", BWeightPerc100LimitCruiseLevel, nullopt),
        ACFT_MEMBER("Cruise", CWeightPerc100LimitCruiseLevel, nullopt),
        ACFT_MEMBER("Cruise", ACalcCruiseLevel, nullopt),
        ACFT_MEMBER("Cruise", BCalcCruiseLevel, nullopt),
        ACFT_MEMBER("Cruise", CCalcCruiseLevel, nullopt),
        ACFT_MEMBER("Cruise", CruiseMach, nullopt),

        ACFT_MEMBER("Descent", DescentIasLowSegment, nullopt),
        ACFT_MEMBER("Descent", DescentIasHighSegment, nullopt),
        ACFT_MEMBER("Descent", DescentMach, nullopt),

        ACFT_MEMBER("Approach", ApproachFlap1, nullopt),
        ACFT_MEMBER("Approach", ApproachFlap2, nullopt),
        ACFT_MEMBER("Approach", AddApproachIAS0, nullopt),
        ACFT_MEMBER("Approach", AddApproachIAS1, nullopt),
        ACFT_MEMBER("Approach", AddApproachIAS2, nullopt),
        ACFT_MEMBER("Approach", ApproachThrustFlap0, nullopt),
        ACFT_MEMBER("Approach", ApproachThrustFlap1, nullopt),
        ACFT_MEMBER("Approach", ApproachThrustFlap2, nullopt),
        ACFT_MEMBER("Approach", ApproachThrustFlap3, nullopt),
        ACFT_MEMBER("Approach", AltAglFlap2, nullopt),
        ACFT_MEMBER("Approach", AltAglFlap3, nullopt),

        ACFT_MEMBER("Landing", LandingFlap1, nullopt),
        ACFT_MEMBER("Landing", LandingFlap2, nullopt),
        ACFT_MEMBER("Landing", ALandingDistanceFlap2, nullopt),
        ACFT_MEMBER("Landing", BLandingDistanceFlap2, nullopt),
        ACFT_MEMBER("Landing", CLandingDistanceFlap2, nullopt),
        ACFT_MEMBER("Landing", ALandingDistanceFlap3, nullopt),
        ACFT_MEMBER("Landing", BLandingDistanceFlap3, nullopt),
        ACFT_MEMBER("Landing", CLandingDistanceFlap3, nullopt),
        ACFT_MEMBER("Landing", MaxDestinationHeadwind, nullopt),
        ACFT_MEMBER("Landing", MaxDestinationCrosswind, nullopt),
        ACFT_MEMBER("Landing", LandingHeadwindExtensionFlap0, nullopt),
        ACFT_MEMBER("Landing", LandingHeadwindExtensionFlap2, nullopt),
        ACFT_MEMBER("Landing", LandingHeadwindExtensionFlap3, nullopt),
        ACFT_MEMBER("Landing", LandingTailwindExtensionFlap0, nullopt),
        ACFT_MEMBER("Landing", LandingTailwindExtensionFlap2, nullopt),
        ACFT_MEMBER("Landing", LandingTailwindExtensionFlap3, nullopt),
        ACFT_MEMBER("Landing", TresholdWindCorrectionOn, nullopt),
        ACFT_MEMBER("Landing", WindCorrectionDivider, nullopt),
        ACFT_MEMBER("Landing", LandingAltitudeExtensionFlap0, nullopt),
        ACFT_MEMBER("Landing", LandingAltitudeExtensionFlap2, nullopt),
        ACFT_MEMBER("Landing", LandingAltitudeExtensionFlap3, nullopt),
        ACFT_MEMBER("Landing", AltAglFlare, nullopt),
        ACFT_MEMBER("Landing", AddRefIas, nullopt),

        ACFT_MEMBER("Limits", MaxZeroFuel, nullopt),
        ACFT_MEMBER("Limits", MaxTaxi, nullopt),
        ACFT_MEMBER("Limits", MaxLanding, nullopt),
        ACFT_MEMBER("Limits", MaxTakeoff, nullopt),
        ACFT_MEMBER("Limits", MaxFuel, nullopt),
        ACFT_MEMBER("Limits", MaxTakeOffElevation, nullopt),
        ACFT_MEMBER("Limits", MaxTakeOffLandingTemp, nullopt),
        ACFT_MEMBER("Limits", MinTakeoffTemp, nullopt),
        ACFT_MEMBER("Limits", MinTripDist, nullopt),
        ACFT_MEMBER("Limits", MaxInitialCruiseLevel, nullopt),

        ACFT_MEMBER("ApConfig", TurnRangeVor, 5.0, false, false),
        ACFT_MEMBER("ApConfig", TurnRangeWpt, 3.0, false, false),
        ACFT_MEMBER("ApConfig", ControlFactor, 0.2, false, false),
        ACFT_MEMBER("ApConfig", MaxBankCourseDeviation, 10.0, false, false),
        ACFT_KEY("ApConfig", "BankLimitLowAltitude", BankLimitLowAlt, 8.0, false, false),
        ACFT_KEY("ApConfig", "BankLimitHighAltitude", BankLimitHighAlt, 30.0, false, false),
    };
    return keys;
}

#undef ACFT_MEMBER
#undef ACFT_KEY

namespace {

const std::array<const char*, 10> kSections = {"General", "Weights", "TakeOff",  "Climb",
                                               "Cruise",  "Descent", "Approach", "Landing",
                                               "Limits",  "ApConfig"};

// An exact comparison, case included: "Takeoff" is not "TakeOff".
bool IsSection(const std::string& s) {
    for (const char* name : kSections)
        if (s == name) return true;
    return false;
}

// Rounds where a plain cast would cut the fraction off: 140.7 gives 141, not 140.
int16_t RoundInt16(float v) {
    return vb::CInt(static_cast<double>(v));
}

}  // namespace

clsAcft::clsAcft() : name("737-300"), FSModel("737-300") {}

// The list includes ApConfig, which WriteAcftSection passes over without an error, so one loop
// over these names serves reading and saving alike.
const std::array<const char*, 10>& clsAcft::SectionNames() {
    return kSections;
}

// Walks the whole key table and takes the entries of the one section asked for; members of other
// sections stay as they are. An unknown section name changes nothing and raises nothing.
void clsAcft::ReadAcftSection(const std::string& FileName, const std::string& Section) {
    if (!IsSection(Section)) return;
    using Kind = AcftFileKeys::Kind;
    // Converts a value to the member's type and stores it. The conversion comes before the
    // assignment, so a value that fails leaves the member untouched until the handler below stores
    // the default.
    auto store = [this](const AcftFileKeys::Key& k, const vb::Variant& v) {
        void* m = k.member(*this);
        switch (k.kind) {
            case Kind::Text:
                *static_cast<std::string*>(m) = vb::CStr(v);
                break;
            case Kind::Int16:
                *static_cast<int16_t*>(m) = vb::CInt(v);
                break;
            case Kind::Int32:
                *static_cast<int32_t*>(m) = vb::CLng(v);
                break;
            // A whole key is rounded although its member is a float: 1.6 is stored as 2.
            case Kind::Single:
                *static_cast<float*>(m) = k.whole ? static_cast<float>(vb::CLng(v)) : vb::CSng(v);
                break;
            case Kind::Double:
                *static_cast<double*>(m) = vb::CDbl(v);
                break;
        }
    };
    // A value that is no number (or out of range) must not cost the keys after it: that key
    // takes its default (its fall-back, else 0) and the read goes on; the first such key is
    // raised once the section is read, so that the caller still reports the bad file.
    std::optional<vb::Error> first;
    // The file is looked up and taken once for all the section's keys.
    const std::shared_ptr<const win32::ProfileDocument> file = win32::ProfileForReading(FileName);
    for (const AcftFileKeys::Key& k : AcftFileKeys::All()) {
        if (Section != k.section) continue;
        vb::Variant v = clsIniRw::ReadIniValue(Section, k.key, *file);
        // Replaces an empty value before the conversion, so an empty key with a fall-back counts
        // as normal and is not reported.
        if (k.fallback && vb::CStr(v).empty()) v = *k.fallback;
        try {
            store(k, v);
        } catch (const vb::Error& e) {
            // With "abc" at AddManSpeedFlap5 the conversion raises, slot 3 gets its fall-back 30
            // and the loop goes on to AddManSpeedFlap10. A text member is given an empty string,
            // since a number would be stored as its digits.
            store(k, k.kind == Kind::Text ? vb::Variant(std::string())
                                          : vb::Variant(k.fallback.value_or(0.0)));
            // Later bad keys take their defaults too but are not named; the one reported is the
            // first in table order, whatever its place in the file.
            if (!first) first = performance::SectionKeyError(e, FileName, Section, k.key);
        }
    }
    // By now each key of the section has been stored, so a caller that catches this error can go
    // on with the object.
    if (first) throw *first;
}

// Saves the section's keys one at a time in table order. The first write that fails raises and
// ends the save, with the keys before it already in the file and those after it not. An unknown
// section and ApConfig write nothing.
void clsAcft::WriteAcftSection(const std::string& FileName, const std::string& Section) const {
    if (!IsSection(Section) || Section == "ApConfig") return;
    using Kind = AcftFileKeys::Kind;
    clsAcft& self = const_cast<clsAcft&>(*this);  // the accessors only point; nothing is changed
    for (const AcftFileKeys::Key& k : AcftFileKeys::All()) {
        // Passes over the AddManSpeedFlap keys: a value set through SetAddManSpeedFlap lasts as
        // long as the object and is not saved here.
        if (Section != k.section || !k.written) continue;
        // Held as a pointer to const, so the switch can read the member but not change it, despite
        // the const_cast above.
        const void* m = k.member(self);
        vb::Variant v;
        switch (k.kind) {
            case Kind::Text:
                v = *static_cast<const std::string*>(m);
                break;
            case Kind::Int16:
                v = *static_cast<const int16_t*>(m);
                break;
            case Kind::Int32:
                v = *static_cast<const int32_t*>(m);
                break;
            case Kind::Single:
                v = *static_cast<const float*>(m);
                break;
            case Kind::Double:
                v = *static_cast<const double*>(m);
                break;
        }
        // A save that did not reach the file is an error of the save, never a silent success.
        performance::WriteSectionKey(FileName, Section, k.key, v);
    }
}

// --- Properties --------------------------------------------------------------------------------

std::string clsAcft::EngineRating(int32_t index) const {
    // Slot 0 is accepted although the file fills slots 1 to 3 only.
    if (index < 0 || index > 3) vb::Raise(vb::err::SubscriptOutOfRange);
    return EngineRating_[index];
}

void clsAcft::SetEngineRating(int32_t index, const std::string& text) {
    if (index < 0 || index > 3) vb::Raise(vb::err::SubscriptOutOfRange);
    EngineRating_[index] = text;
}

// The index is a slot, not a flap setting: 5 gives the value read from AddManSpeedFlap15. Slots 0
// to 8 are accepted, the file filling 0 to 6.
int16_t clsAcft::AddManSpeedFlap(int32_t index) const {
    if (index < 0 || index > 8) vb::Raise(vb::err::SubscriptOutOfRange);
    return AddManSpeedFlap_[index];
}

void clsAcft::SetAddManSpeedFlap(int32_t index, int16_t v) {
    if (index < 0 || index > 8) vb::Raise(vb::err::SubscriptOutOfRange);
    AddManSpeedFlap_[index] = v;
}

// A speed above 0 in Velocity1_ takes precedence over the calculated one; 0 or less counts as not
// set. With Velocity1_ = 0 and CalculatedV1 = 132.4 the result is 132. Velocity2 and VelocityR
// choose in the same way.
int16_t clsAcft::Velocity1() const {
    return RoundInt16(Velocity1_ > 0 ? Velocity1_ : CalculatedV1);
}
int16_t clsAcft::Velocity2() const {
    return RoundInt16(Velocity2_ > 0 ? Velocity2_ : CalculatedV2);
}
int16_t clsAcft::VelocityR() const {
    return RoundInt16(VelocityR_ > 0 ? VelocityR_ : CalculatedVR);
}
// 0 is returned when no stall speed is held, so a caller cannot tell that from a held speed that
// rounds to 0.
int16_t clsAcft::VelocityStall() const {
    return VelocityStall_ ? RoundInt16(*VelocityStall_) : 0;
}
int16_t clsAcft::VelocityRef() const {
    return RoundInt16(VelocityRefValue);
}
int16_t clsAcft::DistanceToTC() const {
    return RoundInt16(DistanceToTCValue);
}
int16_t clsAcft::DistanceToTD() const {
    return RoundInt16(DistanceToTDValue);
}

// --- Table look-ups --------------------------------------------------------------------------

float clsAcft::ReadABC(const std::string& Acft, const std::string& Table, int32_t Key, float Arg) {
    // Nothing is kept between calls: a loop over many keys opens the table file once for each of
    // them.
    return performance::ReadABC(Acft, Table, Key, Arg);
}
float clsAcft::ReadPairValue(const std::string& Acft, const std::string& Table, int32_t Key,
                             bool Average) {
    return performance::ReadPairValue(Acft, Table, Key, Average);
}
void clsAcft::ReadRowValues(const std::string& Acft, const std::string& Table, int32_t Key,
                            float& First, int32_t& Second) {
    performance::ReadRowValues(Acft, Table, Key, First, Second);
}

// --- Atmosphere and speeds ---------------------------------------------------------------------

namespace {

// Feet per level step, and metres per foot as the model has them.
double HeightMetres(double FL) {
    // FL 350 gives 350 * 100 * 0.305 = 10675 m. The density curve and the pressure ratio both
    // start from this height, so another factor would shift both results.
    return FL * 100 * 0.305;
}

// Grows with the square root of the absolute temperature, 273 being 0 degrees Celsius: 643 at 0,
// about 660 at 15 and about 573 at -56.5. At -273 it is 0, which Quotient turns into an error for
// the callers that divide through it.
float SpeedOfSound(double celsius) {
    const double kelvinRatio = (celsius + 273) / 273;
    return static_cast<float>(643 * vb::Sqr(kelvinRatio));
}

double Quotient(double num, double den) {
    if (den == 0) vb::Raise(vb::err::DivisionByZero);
    return num / den;
}

}  // namespace

double clsAcft::DensityRatio(int32_t FL) {
    // Widened to 64 bits so that the test cannot overflow itself. The highest level let through is
    // 21474836, whose height in feet still fits int32_t.
    if (std::abs(static_cast<int64_t>(FL) * 100) > INT32_MAX) vb::Raise(vb::err::Overflow);
    const float h = static_cast<float>(HeightMetres(FL));
    const double hd = h;
    // The parabola is lowest near 20870 m, about FL 684, where rho is still about 0.105. It
    // therefore never reaches 0 and the division needs no test; above that height rho rises again.
    const float rho = static_cast<float>(2.54e-9 * hd * hd - 1.060188e-4 * hd + 1.211417);
    return 1.225 / static_cast<double>(rho);
}

// Returns the indicated airspeed and stores the Mach number in Mach. TAS 450 at FL 350 and -54
// degrees gives Mach 0.781, a pressure ratio of 0.236 and k about 251; the compressibility factor
// 1.057 raises that to about 266. When the speed of sound is 0 the division raises before Mach is
// assigned.
double clsAcft::IasMachFromTas(float OAT, float FL, float TAS, float& Mach) {
    const float a = SpeedOfSound(OAT);
    Mach = static_cast<float>(Quotient(TAS, a));
    const float delta =
        static_cast<float>(std::pow(2.71828, -(HeightMetres(FL) / 7400)) * 1013.25 / 1013.25);
    const double m = Mach, d = delta;
    const float k = static_cast<float>(m * 662 * std::sqrt(d));
    // At FL 0 d is 1, both correction terms vanish and the result is k itself. The fractions are
    // written with 1.0 and 3.0 because integer division would make them 0.
    return (1 + (1 - d) * (1.0 / 8) * m * m +
            (3.0 / 640) * (1 - 10 * d + 9 * d * d) * m * m * m * m) *
           k;
}

// The level is left unnamed because the speed of sound here depends on temperature alone.
double clsAcft::MachFromTas(float OAT, float, float TAS) {
    return Quotient(TAS, SpeedOfSound(OAT));
}

// Takes the altitude in feet and assumes a standard temperature instead of a measured one. For ias
// 280 at 35000 ft the root of the density ratio, about 1.822, gives TAS about 510; at -55 degrees
// the speed of sound is about 575, so mach is about 0.888 before RoundTo2.
float clsAcft::CalcMachForFL(const float& ias, const int32_t& ALT) {
    constexpr int32_t kTropopauseFeet = 36089;
    // The density is taken at the nearest whole level, 35060 ft counting as FL 351, while the
    // temperature below uses the unrounded altitude.
    const int32_t FL = vb::CLng(ALT / 100.0);
    const float TAS = static_cast<float>(ias * std::sqrt(DensityRatio(FL)));
    // Falls 2 degrees per 1000 ft from 15 and is rounded to a whole degree: 10300 ft gives -5.6,
    // taken as -6. Above the tropopause it stays at -56.5. It is never below -57, so the speed of
    // sound in the next step cannot be 0.
    const double T = ALT > kTropopauseFeet ? -56.5 : vb::CLng(15 - 2.0 * ALT / 1000);
    float mach = static_cast<float>(TAS / static_cast<double>(SpeedOfSound(T)));
    return modClient::RoundTo2(mach);
}
