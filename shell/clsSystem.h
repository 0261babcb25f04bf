#pragma once

#include <cstdint>

// Questions about the machine: the display size and the processor clock.
class clsSystem {
  public:
    clsSystem();
    int32_t DisplayX() const;
    int32_t DisplayY() const;
    int32_t DisplayColors() const { return 0; }
    // The first processor's clock in MHz; 0 when the system does not tell.
    int32_t GetCPUSpeed() const;

    // Where the display size comes from (the Qt screen in the program); pixels. Without a
    // source the display reads 0 by 0 (see shell::UnsetHook).
    using DisplaySizeSource = void (*)(float& width, float& height);
    static void SetDisplaySizeSource(DisplaySizeSource source);
    // Replaces the measured clock (tests); a negative value goes back to the system's.
    static void SetCPUSpeedForTests(int32_t mhz);

  private:
    float width_ = 0;
    float height_ = 0;
};

// The program's public COM class. COM registration does not exist on this platform: the class
// is here with its empty interface and its instance count, and nothing registers or creates it.
class HwConnector {
  public:
    HwConnector();
    ~HwConnector();
    HwConnector(const HwConnector&) = delete;
    HwConnector& operator=(const HwConnector&) = delete;
    static constexpr const char* kProgId = "Skyrend_HSI.HwConnector";
    static int32_t InstanceCount();
};
