#include "panel/PanelServices.h"

#include <memory>
#include <set>
#include <string>

#include "panel/PanelGauge.h"
#include "shell/HookMembers.h"

namespace panel {

namespace {
std::unique_ptr<Services>& Instance() {
    static std::unique_ptr<Services> s = std::make_unique<Services>();
    return s;
}
}  // namespace

Services& Svc() {
    return *Instance();
}

void ResetServices() {
    Instance() = std::make_unique<Services>();
}

namespace {

template <class R, class... A>
void Nothing(std::function<R(A...)>& entry) {
    if (!entry) entry = [](A...) { return R(); };
}

}  // namespace

void FillAbsentServices() {
    // Two entries mean something while empty: no EPR target to write back, and no master to
    // follow (the panel's tick asks whether there is one).
    static const std::set<std::string> kEmptyHasMeaning = {"Engine.GetEPRTarget",
                                                           "Fms.FollowMaster"};
    shell::hooks::ForEach(Svc(), "", [](const std::string& name, auto& entry) {
        if (!kEmptyHasMeaning.count(name)) Nothing(entry);
    });
}

}  // namespace panel
