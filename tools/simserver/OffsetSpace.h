#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The simulator side's view of the world: the 64 KiB offset space that the IPC module serves.
// Everything is stored as the simulator would hold it, least significant byte first.
namespace simserver {

enum class SimKind { FS, XPlane };

class OffsetSpace {
  public:
    static constexpr size_t kSize = 0x10000;

    explicit OffsetSpace(SimKind kind = SimKind::FS) : kind_(kind) {}

    SimKind Kind() const { return kind_; }

    // Typed setters at an offset; a value running past the end of the space is cut there.
    void SetU8(uint32_t offset, uint8_t v) { Put(offset, &v, 1); }
    void SetS8(uint32_t offset, int8_t v) { Put(offset, &v, 1); }
    void SetU16(uint32_t offset, uint16_t v) { Put(offset, &v, 2); }
    void SetS16(uint32_t offset, int16_t v) { Put(offset, &v, 2); }
    void SetU32(uint32_t offset, uint32_t v) { Put(offset, &v, 4); }
    void SetS32(uint32_t offset, int32_t v) { Put(offset, &v, 4); }
    void SetU64(uint32_t offset, uint64_t v) { Put(offset, &v, 8); }
    void SetS64(uint32_t offset, int64_t v) { Put(offset, &v, 8); }
    void SetF32(uint32_t offset, float v) { Put(offset, &v, 4); }
    void SetF64(uint32_t offset, double v) { Put(offset, &v, 8); }
    // An n-byte text field: the text cut to n bytes, the rest of the field zero.
    void SetString(uint32_t offset, std::string_view text, size_t n);
    void SetBytes(uint32_t offset, const void* data, size_t n) { Put(offset, data, n); }

    uint8_t U8(uint32_t offset) const { return Get<uint8_t>(offset); }
    int8_t S8(uint32_t offset) const { return Get<int8_t>(offset); }
    uint16_t U16(uint32_t offset) const { return Get<uint16_t>(offset); }
    int16_t S16(uint32_t offset) const { return Get<int16_t>(offset); }
    uint32_t U32(uint32_t offset) const { return Get<uint32_t>(offset); }
    int32_t S32(uint32_t offset) const { return Get<int32_t>(offset); }
    uint64_t U64(uint32_t offset) const { return Get<uint64_t>(offset); }
    int64_t S64(uint32_t offset) const { return Get<int64_t>(offset); }
    float F32(uint32_t offset) const { return Get<float>(offset); }
    double F64(uint32_t offset) const { return Get<double>(offset); }
    std::string String(uint32_t offset, size_t n) const;

    // Raw access for the module: bytes outside the space read as 0, writes there are dropped.
    void Read(uint32_t offset, void* out, size_t n) const;
    void Write(uint32_t offset, const void* data, size_t n) { Put(offset, data, n); }

    void Clear() { bytes_.fill(0); }

  private:
    // Little-endian hosts only (x86-64, arm64), as the module's byte order.
    void Put(uint32_t offset, const void* data, size_t n);
    template <typename T>
    T Get(uint32_t offset) const {
        T v{};
        Read(offset, &v, sizeof v);
        return v;
    }

    SimKind kind_;
    std::array<uint8_t, kSize> bytes_{};
};

// A simulated flight that moves the offset values over time. The server calls Update before it
// answers each request, with the seconds since the flight began, so the values a client reads
// always belong to one moment.
class FlightScript {
  public:
    virtual ~FlightScript() = default;
    virtual void Update(double seconds, OffsetSpace& space) = 0;
};

// An aircraft that never moves: leaves every offset as it is.
class StillAircraft : public FlightScript {
  public:
    void Update(double, OffsetSpace&) override {}
};

// The built-in scripted flight (take-off, climb, turns, descent, with engines, radios,
// autopilot, lights, flaps, gear and time) for the FS or the X-Plane offset space. Defined with
// the flight in tools/simserver/ScriptedFlight.cpp; the server uses it when that file is there.
// Its radios hear the stations of the program folder's navigation data; what of it cannot be
// read goes to `warning` (empty when all was read).
std::unique_ptr<FlightScript> MakeScriptedFlight(SimKind kind, std::string* warning = nullptr);

}  // namespace simserver
