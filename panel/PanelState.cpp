/*
 * Keeps the panel's one state object and answers whether a value in it has a reading. A frame
 * index is turned into a field key with the engine count of the last frame, and the key selects
 * the flags and the field table's row. A field worked out from others is then checked through its
 * sources, and the questions about altitude, wind and the like combine such checks.
 * FieldHasReading and Reads call each other, so the sources in the table must not lead back to the
 * field itself.
 */
#include "panel/PanelState.h"

#include <memory>
#include <type_traits>
#include <utility>

#include "panel/PlanningView.h"
#include "shell/ShellGlobals.h"
#include "simlink/SimDataFrame.h"

namespace panel {

PanelState::PanelState() {
    FrameFields.fill("0");
    LastGoodTokens.fill("0");
    StatusTexts.fill("0");
}

// Members not listed here, such as FrameEngines and CurrentAlt, keep their values across a load.
void PanelState::ResetForLoad() {
    NavRadios = {};
    NdRange = 40;
    IndicatedAltitudeFits = true;
    StatusTexts.fill("0");
    FlapsLeft = 0;
    GearNose = 16383.0f;
    FrameFields.fill("0");
    LastGoodTokens.fill("0");
    FieldReported.fill(false);
    // Once these are cleared, FieldHasReading answers true for a field even before a frame has
    // come; TakenFromFrame is the question that tells the two cases apart.
    FieldBad.fill(false);
    FieldGood.fill(false);
    FramesApplied = 0;
    ReportedOnce.clear();
    CustomNeedleTable = {};
}

size_t FrameFieldKey(int32_t index, int32_t engines) {
    if (index < 0) return PanelState::kFieldKeys;
    // Fixed and engine fields by their index as with four engines, tail slots after them.
    if (index < SimDataFrame::TailFieldIndex(SimDataFrame::kFirstTailSlot, engines))
        return static_cast<size_t>(index);
    // Takes the engine count out of the key. With two engines, slot 79 lies at index 113 and gets
    // key 181; with one engine it lies at index 79 and gets the same key. The last slot, 270, gets
    // 372.
    const int32_t key =
        181 + (SimDataFrame::TailSlot(index, engines) - SimDataFrame::kFirstTailSlot);
    return key < 0 || key >= static_cast<int32_t>(PanelState::kFieldKeys)
               ? PanelState::kFieldKeys
               : static_cast<size_t>(key);
}

namespace {
using RowsByKey = std::array<const FrameFieldTable::Row*, PanelState::kFieldKeys>;
// Keys that no row describes stay null. The stored pointers refer to the table's own rows, which
// must therefore outlive this array.
RowsByKey MakeRowsByKey() {
    RowsByKey out{};
    for (const FrameFieldTable::Row& r : FrameFieldTable::Rows()) {
        switch (r.part) {
            case FrameFieldTable::Part::General:
                out[static_cast<size_t>(r.n)] = &r;
                break;
            case FrameFieldTable::Part::Engine:
                // One engine row describes the same field in every block, so it is entered once
                // per engine.
                for (int e = 1; e <= SimDataFrame::kMaxEngineBlocks; ++e)
                    out[static_cast<size_t>(SimDataFrame::EngineFieldIndex(e, r.n))] = &r;
                break;
            case FrameFieldTable::Part::Tail:
                // A tail slot's key is the same for every engine count, so one engine is used both
                // to make the index and to read it back.
                out[FrameFieldKey(SimDataFrame::TailFieldIndex(r.n, 1), 1)] = &r;
                break;
        }
    }
    return out;
}
const RowsByKey kRowsByKey = MakeRowsByKey();
}  // namespace

const FrameFieldTable::Row* const* FieldRows() {
    return kRowsByKey.data();
}

// Null means either a key out of range or a field without a row.
const FrameFieldTable::Row* FieldRow(size_t key) {
    return key < kRowsByKey.size() ? kRowsByKey[key] : nullptr;
}

bool PanelState::FieldHasReading(int32_t index) const {
    const size_t key = FrameFieldKey(index, FrameEngines);
    // An index that is no field has no flag to refuse it, so it counts as having a reading.
    if (key >= kFieldKeys) return true;
    if (FieldBad[key]) return false;
    // A field worked out from others has none while one of them has none.
    const FrameFieldTable::Row* row = kRowsByKey[key];
    // Source lists end at the first 0, so a 0 in front means the field stands on its own token.
    return !row || row->from[0] == 0 || Reads(row->from);
}

bool PanelState::Reads(const FrameFieldTable::Sources& from) const {
    for (int16_t f : from) {
        if (f == 0) break;
        // Sources up to 44 are fixed fields and already frame indexes; larger ones are tail slots,
        // which move with the engine count. Slot 118 is at index 152 with two engines.
        if (!FieldHasReading(f <= 44 ? f : SimDataFrame::TailFieldIndex(f, FrameEngines)))
            return false;
    }
    return true;
}

bool PanelState::HasWorked(FrameFieldTable::Worked what) const {
    return Reads(FrameFieldTable::Of(what).from);
}

namespace {
// The altimeter setting the simulator flies by (SimBaroSetting).
constexpr int32_t kSlotSimAltimeterSetting = 118;
}  // namespace

bool PanelState::HasIndicatedAltitude() const {
    return FieldHasReading(SimDataFrame::kFieldAltitude) && HasAltimeterSetting() &&
           SlotHasReading(kSlotSimAltimeterSetting) && IndicatedAltitudeFits;
}

bool PanelState::HasWind() const {
    if (!SlotHasReading(125) || !SlotHasReading(126)) return false;
    // The altitude and the wind's top must both be known before WindIsMagnetic compares them. At
    // 2000 with a top of 3000 the direction is magnetic, so the variation is needed too; at 5000
    // it is not.
    if (!HasIndicatedAltitude() || !SlotHasReading(127)) return false;
    return !WindIsMagnetic() || FieldHasReading(SimDataFrame::kFieldMagVariation);
}

bool PanelState::HasTimeOfDay() const {
    return HasWorked(FrameFieldTable::Worked::TimeOfDay);
}

bool PanelState::HasDirectorCommands() const {
    return HasWorked(FrameFieldTable::Worked::DirectorCommands);
}

bool PanelState::HasGearPosition() const {
    return HasWorked(FrameFieldTable::Worked::GearPosition);
}

bool PanelState::BoundValueHasReading(int32_t index) const {
    // The altitude rule writes the indicated altitude over the altitude's own field.
    if (index == SimDataFrame::kFieldAltitude) return HasIndicatedAltitude();
    return FieldHasReading(index);
}

bool PanelState::SlotHasReading(int32_t slot) const {
    return FieldHasReading(SimDataFrame::TailFieldIndex(slot, FrameEngines));
}

bool PanelState::TakenFromFrame(int32_t index) const {
    const size_t key = FrameFieldKey(index, FrameEngines);
    // A later refused token does not undo this, unlike FieldHasReading. An index that is no field
    // answers false here.
    return key < kFieldKeys && FieldGood[key];
}

namespace {

// The block position of each engine value the intake fills.
template <class T>
int BlockPosition(const std::array<T, 5> PanelState::*values) {
    using S = PanelState;
    // Pointers to members of different types cannot be compared, so the float and the int16_t
    // arrays each have their own table.
    if constexpr (std::is_same_v<T, float>) {
        static const std::pair<std::array<float, 5> S::*, int> kPositions[] = {
            {&S::EngEPR, 1},          {&S::EngRPM1, 2},          {&S::EngRPM2, 3},
            {&S::EngManifold, 4},     {&S::EngOilPressure, 5},   {&S::EngOilTemp, 6},
            {&S::EngEGT, 7},          {&S::EngFuelFlow, 8},      {&S::EngCHT, 9},
            {&S::EngITT, 10},         {&S::EngPropRPM, 11},      {&S::EngTorque, 12},
            {&S::EngOilQuantity, 13}, {&S::EngVibration, 14},    {&S::EngHydPressure, 15},
            {&S::EngHydQuantity, 16}, {&S::EngFuelPressure, 17}, {&S::EngFuelUsed, 21},
            {&S::EngRotor, 22},       {&S::EngGenVolts, 24},     {&S::EngGenAmps, 25}};
        for (const auto& [member, p] : kPositions)
            if (member == values) return p;
    } else {
        static const std::pair<std::array<int16_t, 5> S::*, int> kPositions[] = {
            {&S::EngCarbHeat, 18},
            {&S::EngMagneto, 19},
            {&S::EngThrottle, 20},
            {&S::EngMixture, 23}};
        for (const auto& [member, p] : kPositions)
            if (member == values) return p;
    }
    // Positions start at 1, so 0 is free to mean an array that is not listed.
    return 0;
}

template <class T>
bool EngineValueHasReading(const PanelState& s, const std::array<T, 5> PanelState::*values, int e) {
    const int p = BlockPosition(values);
    // Tested before the key is made, so that it stays inside the table. An unlisted array or an
    // engine outside 1 to 4 counts as having a reading.
    if (p == 0 || e < 1 || e > 4) return true;
    const size_t key = static_cast<size_t>(SimDataFrame::EngineFieldIndex(e, p));
    // Engine fields use their frame index as the key, so FrameFieldKey is not needed.
    return !s.FieldBad[key];
}

}  // namespace

bool PanelState::EngineHasReading(const std::array<float, 5> PanelState::*values, int e) const {
    return EngineValueHasReading(*this, values, e);
}
bool PanelState::EngineHasReading(const std::array<int16_t, 5> PanelState::*values, int e) const {
    return EngineValueHasReading(*this, values, e);
}

namespace {
std::unique_ptr<PanelState>& Instance() {
    static std::unique_ptr<PanelState> s = std::make_unique<PanelState>();
    return s;
}
}  // namespace

PanelState& State() {
    return *Instance();
}

void ResetState() {
    // References from an earlier State() call end here. The planning view is reset only after the
    // new state is in place.
    Instance() = std::make_unique<PanelState>();
    ResetPlanningView();
}

// This and the next four return references into the shell's globals, so assigning through them
// changes the value the main window shares.
int16_t& BacklightAuto() {
    return shell::G().PanelLighting.BacklightAuto;
}
int16_t& BacklightDepth() {
    return shell::G().PanelLighting.BacklightDepth;
}
int32_t& BacklightColor() {
    return shell::G().PanelLighting.BacklightColor;
}
int16_t& GlareOn() {
    return shell::G().PanelLighting.GlareOn;
}
int16_t& FlapIncrement() {
    return shell::G().FlapDetentCount;
}
const std::string& FMC() {
    return shell::G().Fmc.FMC;
}
void SetFMC(const std::string& host) {
    shell::SetFMC(host);
}
const std::string& FMCShare() {
    return shell::G().Fmc.FMCShare;
}
const std::string& NDFile() {
    return shell::G().Fmc.NDFile;
}
bool HasMaster() {
    return shell::G().Fmc.HasMaster;
}
bool IsMaster() {
    return shell::G().Fmc.IsMaster;
}

}  // namespace panel
