/*
 * Ties the route engine to its CDU half and to the planner's hooks, and keeps the single
 * program-wide instance, made on demand.
 */
#include "fms/clsFMS.h"

#include "planning/PlanningHost.h"

// The text pages must exist before the route engine that refers to them, so text_ has to stay
// declared ahead of route_.
clsFMS::clsFMS() : text_(std::make_unique<fms::TextFmsCdu>()), route_(*text_) {
    planning::FmsServices& host = planning::Fms();
    host.ReshuffleWpts = [this](const std::string& active) { return route_.ReshuffleWpts(active); };
    host.UpdateRwyObjects = [this] { route_.UpdateRwyObjects(); };
    host.UpdateTempDb = [this] { route_.UpdateTempDb(); };
    host.IndexBeyondTC = [this](const std::string& entry) { return route_.IndexBeyondTC(entry); };
}

clsFMS::~clsFMS() {
    // The hooks capture this object, so they are emptied before it goes.
    planning::FmsServices& host = planning::Fms();
    host.ReshuffleWpts = nullptr;
    host.UpdateRwyObjects = nullptr;
    host.UpdateTempDb = nullptr;
    host.IndexBeyondTC = nullptr;
}

void clsFMS::SetCdu(fms::FmsCdu* cdu) {
    route_.SetCdu(cdu ? *cdu : *text_);
}

namespace fms {

namespace {
std::unique_ptr<clsFMS>& Instance() {
    static std::unique_ptr<clsFMS> fms;
    return fms;
}
}  // namespace

clsFMS& FMS() {
    if (!Instance()) Instance() = std::make_unique<clsFMS>();
    return *Instance();
}

void ReleaseFMS() {
    Instance().reset();
}

bool FMSExists() {
    return static_cast<bool>(Instance());
}

}  // namespace fms
