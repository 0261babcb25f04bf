/*
 * Moves bytes in and out of the 64 KiB array for the typed setters and getters, cutting each
 * access at the end of the space.
 */
#include "tools/simserver/OffsetSpace.h"

#include <algorithm>
#include <cstring>

namespace simserver {

void OffsetSpace::Put(uint32_t offset, const void* data, size_t n) {
    // Checked before the subtraction, which is unsigned and would wrap for a larger offset.
    if (offset >= kSize) return;
    size_t m = std::min(n, kSize - offset);
    std::memcpy(bytes_.data() + offset, data, m);
}

void OffsetSpace::Read(uint32_t offset, void* out, size_t n) const {
    auto* dst = static_cast<uint8_t*>(out);
    std::memset(dst, 0, n);
    if (offset >= kSize) return;
    size_t m = std::min(n, kSize - offset);
    std::memcpy(dst, bytes_.data() + offset, m);
}

void OffsetSpace::SetString(uint32_t offset, std::string_view text, size_t n) {
    std::vector<uint8_t> field(n, 0);
    std::memcpy(field.data(), text.data(), std::min(n, text.size()));
    Put(offset, field.data(), n);
}

std::string OffsetSpace::String(uint32_t offset, size_t n) const {
    std::string s(n, '\0');
    Read(offset, s.data(), n);
    // A field without a zero byte keeps all n characters.
    auto end = s.find('\0');
    if (end != std::string::npos) s.resize(end);
    return s;
}

}  // namespace simserver
