#include "panel/PanelServices.h"

#include <memory>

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

}  // namespace panel
