#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The frames that carry a window message between the client and a module over the socket.
// All integers little-endian.
//   request: magic 'UIPC', sequence, msg, wParam, lParam, u16 length + message name,
//            u16 length + atom name
//   reply:   magic 'UIPR', sequence, result
namespace ipc::wire {

inline constexpr std::uint32_t kRequestMagic = 0x43504955;  // "UIPC"
inline constexpr std::uint32_t kReplyMagic = 0x52504955;    // "UIPR"
inline constexpr std::size_t kRequestFixed = 20;
inline constexpr std::size_t kReplySize = 12;
inline constexpr std::size_t kMaxName = 255;

inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void PutName(std::vector<std::uint8_t>& out, const std::string& s) {
    std::size_t n = s.size() < kMaxName ? s.size() : kMaxName;
    out.push_back(static_cast<std::uint8_t>(n & 0xFF));
    out.push_back(static_cast<std::uint8_t>(n >> 8));
    out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
}
inline std::uint32_t GetU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace ipc::wire
