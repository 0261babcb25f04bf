/*
 * Answers for the display size and processor clock, and counts the live HwConnector objects. The
 * size source is shared by all clsSystem objects but is asked only in the constructor, so it must
 * be set before an object is made; one built earlier keeps its 0 by 0.
 */
#include "shell/clsSystem.h"

#include <cmath>

#include "platform/vb/Error.h"
#include "platform/win32/System.h"
#include "shell/ShellGlobals.h"

namespace {

clsSystem::DisplaySizeSource& Source() {
    static clsSystem::DisplaySizeSource source = nullptr;
    return source;
}

int32_t& Instances() {
    static int32_t count = 0;
    return count;
}

}  // namespace

clsSystem::clsSystem() {
    if (Source()) Source()(width_, height_);
}

void clsSystem::SetDisplaySizeSource(DisplaySizeSource source) {
    Source() = source;
}

int32_t clsSystem::DisplayX() const {
    if (!Source()) shell::UnsetHook("clsSystem::SetDisplaySizeSource");
    return static_cast<int32_t>(std::lround(width_));
}
int32_t clsSystem::DisplayY() const {
    if (!Source()) shell::UnsetHook("clsSystem::SetDisplaySizeSource");
    return static_cast<int32_t>(std::lround(height_));
}

namespace {
int32_t& CpuOverride() {
    static int32_t mhz = -1;
    return mhz;
}
}  // namespace

void clsSystem::SetCPUSpeedForTests(int32_t mhz) {
    CpuOverride() = mhz;
}

int32_t clsSystem::GetCPUSpeed() const {
    // Zero counts as an override too, so a test can imitate a system that does not tell its clock.
    return CpuOverride() >= 0 ? CpuOverride() : win32::ProcessorMHz();
}

HwConnector::HwConnector() {
    ++Instances();
}

HwConnector::~HwConnector() {
    if (Instances() == INT32_MIN) return;  // the count's overflow check: never below its range
    --Instances();
}

int32_t HwConnector::InstanceCount() {
    return Instances();
}
