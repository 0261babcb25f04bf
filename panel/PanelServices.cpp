/*
 * Holds the run's single table of service entries, builds it empty on first use, and can replace
 * it or fill its gaps with functions that do nothing.
 */
#include "panel/PanelServices.h"

#include <memory>
#include <string>
#include <type_traits>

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
    // The old object is destroyed here, so a reference kept from an earlier Svc() call must not be
    // used afterwards.
    Instance() = std::make_unique<Services>();
}

namespace {

template <class R, class... A>
void Nothing(std::function<R(A...)>& entry) {
    if (!entry) entry = [](A...) { return R(); };
}

}  // namespace

void FillAbsentServices() {
    shell::hooks::ForEach(Svc(), "", [](const std::string&, auto& entry) {
        if constexpr (!std::remove_reference_t<decltype(entry)>::kMayStayEmpty) Nothing(entry);
    });
}

}  // namespace panel
