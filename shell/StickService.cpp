#include "shell/StickService.h"

#include "shell/modMain.h"

namespace shell {

namespace {

class LoggingSticks : public StickService {
  public:
    bool InitJoystick() override {
        modMain::WriteLog("Init joysticks");
        // True tells the caller to go on and start the sticks, so that step is logged too.
        return true;
    }
    void StartAllSticks() override { modMain::WriteLog("Start sticks"); }
    void KillAllSticks() override { modMain::WriteLog("Kill sticks"); }
    void OpenStickSetup(int16_t) override {}
};

StickService*& Current() {
    static StickService* service = nullptr;
    return service;
}

}  // namespace

StickService& Sticks() {
    static LoggingSticks standIn;
    return Current() ? *Current() : standIn;
}

void SetStickService(StickService* service) {
    Current() = service;
}

}  // namespace shell
