/*
 * Sizes the moving map's parallel arrays and holds the displays' one state instance, built on
 * first use. Replacing the window or the whole state destroys the old object, so references taken
 * earlier from Window() or State() dangle.
 */
#include "displays/glass/GlassState.h"

#include "fms/MasterRoute.h"
#include "planning/NavDatabase.h"
#include "planning/PlanningHost.h"

namespace glass {

void NavMapData::SizeSymbols(size_t n) {
    // Using assign rather than resize overwrites old elements too, so no symbol survives from the
    // previous build.
    X.assign(n, 0);
    Y.assign(n, 0);
    Valid.assign(n, false);
    NavType.assign(n, std::string());
    NavRot.assign(n, 0);
    NavLgt.assign(n, 0);
    Opa.assign(n, 0);
    Clr.assign(n, 0);
    BClr.assign(n, 0);
    NavID.assign(n, std::string());
}

void NavMapData::ShrinkSymbols(size_t n) {
    X.resize(n);
    Y.resize(n);
    Valid.resize(n);
    NavType.resize(n);
    Opa.resize(n);
    Clr.resize(n);
    BClr.resize(n);
    NavID.resize(n);
}

void NavMapData::SizeLines(size_t n) {
    LX1.assign(n, 0);
    LY1.assign(n, 0);
    LX2.assign(n, 0);
    LY2.assign(n, 0);
    LCrs.assign(n, 0);
    LOpa.assign(n, 0);
    LClr.assign(n, 0);
    LId.assign(n, std::string());
    LMulti.assign(n, 0);
    LValid.assign(n, false);
}

size_t NavMapData::AddLine() {
    // The old size is the new line's index: after SizeLines(3) it is 3. The line stays invalid
    // with opacity 0 until the caller fills it.
    const size_t k = LX1.size();
    LX1.push_back(0);
    LY1.push_back(0);
    LX2.push_back(0);
    LY2.push_back(0);
    LCrs.push_back(0);
    LOpa.push_back(0);
    LClr.push_back(0);
    LId.emplace_back();
    LMulti.push_back(0);
    LValid.push_back(false);
    return k;
}

// Defined here because the unique_ptr member needs clsNav complete to destroy it, and the header
// only declares it.
WindowState::WindowState() = default;
WindowState::~WindowState() = default;

namespace {

std::unique_ptr<GlassState>& Instance() {
    static std::unique_ptr<GlassState> s = std::make_unique<GlassState>();
    return s;
}

}  // namespace

GlassState& State() {
    return *Instance();
}

WindowState& Window() {
    return *Instance()->Window;
}

void NewWindow() {
    Instance()->Window = std::make_unique<WindowState>();
    // The new window looks at the master's share afresh.
    fms::ForgetMaster();
}

void ResetState() {
    Instance() = std::make_unique<GlassState>();
    fms::ForgetMaster();
}

}  // namespace glass
