#include "fms/clsFMS.h"

#include <memory>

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
