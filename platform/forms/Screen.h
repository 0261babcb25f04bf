#pragma once

#include <cstdint>
#include <functional>

namespace forms {

constexpr int16_t vbDefault = 0;
constexpr int16_t vbArrow = 1;
constexpr int16_t vbHourglass = 11;

// Basic's Screen object: the desktop's size in twips and the program-wide mouse pointer. The
// toolkit layer installs what the real screen says; without it the screen is 1024 x 768.
class Screen {
  public:
    static float Width();
    static float Height();
    static int16_t MousePointer();
    static void SetMousePointer(int16_t pointer);

    struct Hooks {
        std::function<float()> width;
        std::function<float()> height;
        std::function<void(int16_t)> pointerChanged;
    };
    static void SetHooks(Hooks hooks);
};

}  // namespace forms
