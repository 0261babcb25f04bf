/*
 * Turns a controller's axes into places in the joystick state. ControllerLayout asks the event
 * device for its axis codes and places the axes by code, or by position when the codes are missing
 * or their number differs from the axis count. Entry i of either result belongs to axis i.
 */
#include "platform/dinput/AxisLayout.h"

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace dinput {

namespace {

constexpr int kFirstHatCode = 0x10;  // ABS_HAT0X
constexpr int kLastHatCode = 0x17;   // ABS_HAT3Y
constexpr int kLastSliderCode = 0x0F;
constexpr int kAxisCodeLimit = 0x3F;  // codes below this one are axes

}  // namespace

std::vector<AxisSlot> LayoutFromAxisCodes(const std::vector<int>& codes) {
    std::vector<AxisSlot> out;
    out.reserve(codes.size());
    int sliders = 0;
    for (int code : codes) {
        if (code >= 0 && code <= 5) {
            out.push_back(static_cast<AxisSlot>(code));
        } else if (code > 5 && code <= kLastSliderCode && sliders < 2) {
            // Later codes get None once both sliders are taken: codes 0, 1, 5, 6, 7, 8 give X, Y,
            // Rz, Slider0, Slider1, None.
            out.push_back(sliders++ == 0 ? AxisSlot::Slider0 : AxisSlot::Slider1);
        } else {
            out.push_back(AxisSlot::None);
        }
    }
    return out;
}

std::vector<AxisSlot> LayoutByIndex(int axes) {
    std::vector<AxisSlot> out;
    for (int i = 0; i < axes; ++i) out.push_back(i < 8 ? static_cast<AxisSlot>(i) : AxisSlot::None);
    return out;
}

std::vector<int> AxisCodesFromBits(const uint8_t* bits, std::size_t bytes) {
    std::vector<int> codes;
    for (int code = 0; code < kAxisCodeLimit; ++code) {
        if (code >= kFirstHatCode && code <= kLastHatCode) continue;
        std::size_t byte = static_cast<std::size_t>(code) / 8;
        // Code 9 is bit 1 of byte 1. Codes past the end of a short bit set count as absent.
        if (byte < bytes && (bits[byte] >> (code % 8) & 1)) codes.push_back(code);
    }
    return codes;
}

std::vector<int> AxisCodesOfDevice(const std::string& path) {
    if (path.rfind("/dev/input/event", 0) != 0) return {};
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    uint8_t bits[(ABS_MAX + 8) / 8] = {};
    int got = ::ioctl(fd, EVIOCGBIT(EV_ABS, sizeof bits), bits);
    ::close(fd);
    if (got < 0) return {};
    // On success the ioctl returns how many bytes it filled in, which bounds the scan.
    return AxisCodesFromBits(bits, static_cast<std::size_t>(got));
}

std::vector<AxisSlot> ControllerLayout(const std::string& devicePath, int axes) {
    std::vector<int> codes = AxisCodesOfDevice(devicePath);
    if (!codes.empty() && static_cast<int>(codes.size()) == axes) return LayoutFromAxisCodes(codes);
    return LayoutByIndex(axes);
}

}  // namespace dinput
