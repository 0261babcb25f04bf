/*
 * Turns text such as 1A0=S16:-2 into an offset and the bytes to hold there. ParseAssignment splits
 * at the first equals sign and then at the colon after it, and picks a number parser with the
 * limits of the named type; a failure leaves a reason in the caller's error string and yields
 * nullopt. ParseAssignmentFile feeds it a file line by line and puts the path and line number
 * before that reason.
 */
#include "tools/simserver/Assignment.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>

namespace simserver {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // The carriage return goes too, because the file is read in binary mode and a CRLF line keeps
    // its \r.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// error may be null, and then the reason is dropped.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Copies the view into a string because strtoll needs a terminating zero. Trailing characters,
// values beyond 64 bits (errno) and values outside lo to hi fail and leave out unchanged.
bool ParseSigned(std::string_view s, int64_t lo, int64_t hi, int64_t& out) {
    std::string t(s);
    if (t.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ParseUnsigned(std::string_view s, uint64_t hi, uint64_t& out) {
    std::string t(s);
    // strtoull accepts a minus sign and wraps the value, turning -1 into the largest 64-bit
    // number, so the sign is refused first.
    if (t.empty() || t[0] == '-') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(t.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v > hi) return false;
    out = v;
    return true;
}

// Replaces the contents of out with the bytes of v in the host's order; nothing is added to what
// was there.
template <typename T>
void Append(std::vector<uint8_t>& out, T v) {
    uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out.assign(b, b + sizeof(T));
}

}  // namespace

std::optional<Assignment> ParseAssignment(std::string_view text, std::string* error) {
    text = Trim(text);
    auto eq = text.find('=');
    if (eq == std::string_view::npos) {
        Fail(error, "expected OFFSET=TYPE:VALUE in \"" + std::string(text) + "\"");
        return std::nullopt;
    }
    std::string off(Trim(text.substr(0, eq)));
    // A bare "0x" keeps its prefix, so strtoul stops at the x and the offset is refused.
    if (off.size() > 2 && off[0] == '0' && (off[1] == 'x' || off[1] == 'X')) off = off.substr(2);
    Assignment a;
    {
        errno = 0;
        char* end = nullptr;
        unsigned long v = off.empty() ? 0 : std::strtoul(off.c_str(), &end, 16);
        // off.empty() comes first because end is still null then and must not be dereferenced.
        if (off.empty() || errno != 0 || *end != '\0' || v > 0xFFFF) {
            Fail(error, "bad offset \"" + off + "\" (hex, 0 to FFFF)");
            return std::nullopt;
        }
        a.offset = static_cast<uint32_t>(v);
    }
    std::string_view rest = text.substr(eq + 1);
    auto colon = rest.find(':');
    if (colon == std::string_view::npos) {
        Fail(error, "expected TYPE:VALUE after \"" + off + "=\"");
        return std::nullopt;
    }
    std::string type(Trim(rest.substr(0, colon)));
    std::string_view value = rest.substr(colon + 1);
    // Numbers lose the blanks around them, while value keeps its leading ones for the text of STR.
    std::string_view numeric = Trim(value);
    bool ok = true;
    int64_t s = 0;
    uint64_t u = 0;
    if (type == "U8") {
        ok = ParseUnsigned(numeric, 0xFF, u);
        Append(a.bytes, static_cast<uint8_t>(u));
    } else if (type == "S8") {
        ok = ParseSigned(numeric, -128, 127, s);
        Append(a.bytes, static_cast<int8_t>(s));
    } else if (type == "U16") {
        ok = ParseUnsigned(numeric, 0xFFFF, u);
        Append(a.bytes, static_cast<uint16_t>(u));
    } else if (type == "S16") {
        ok = ParseSigned(numeric, -32768, 32767, s);
        Append(a.bytes, static_cast<int16_t>(s));
    } else if (type == "U32") {
        ok = ParseUnsigned(numeric, 0xFFFFFFFFull, u);
        Append(a.bytes, static_cast<uint32_t>(u));
    } else if (type == "S32") {
        ok = ParseSigned(numeric, std::numeric_limits<int32_t>::min(),
                         std::numeric_limits<int32_t>::max(), s);
        Append(a.bytes, static_cast<int32_t>(s));
    } else if (type == "U64") {
        ok = ParseUnsigned(numeric, std::numeric_limits<uint64_t>::max(), u);
        Append(a.bytes, u);
    } else if (type == "S64") {
        ok = ParseSigned(numeric, std::numeric_limits<int64_t>::min(),
                         std::numeric_limits<int64_t>::max(), s);
        Append(a.bytes, s);
    } else if (type == "FLT32" || type == "FLT64") {
        std::string t(numeric);
        errno = 0;
        char* end = nullptr;
        double d = t.empty() ? 0 : std::strtod(t.c_str(), &end);
        // strtod also accepts "inf" and "nan" without setting errno; isfinite refuses them.
        ok = !t.empty() && errno == 0 && *end == '\0' && std::isfinite(d);
        if (type == "FLT32") {
            ok = ok && std::fabs(d) <= std::numeric_limits<float>::max();
            Append(a.bytes, static_cast<float>(d));
        } else {
            Append(a.bytes, d);
        }
    } else if (type == "STR") {
        // The text starts after the colon that follows N, so it may hold further colons. STR:4:AB
        // gives the bytes 41 42 00 00.
        auto colon2 = value.find(':');
        uint64_t n = 0;
        if (colon2 == std::string_view::npos ||
            !ParseUnsigned(Trim(value.substr(0, colon2)), 0x10000, n) || n == 0) {
            Fail(error, "expected STR:N:TEXT with N from 1 to 65536");
            return std::nullopt;
        }
        std::string_view textValue = value.substr(colon2 + 1);
        a.bytes.assign(static_cast<size_t>(n), 0);
        std::memcpy(a.bytes.data(), textValue.data(), std::min<size_t>(n, textValue.size()));
    } else {
        Fail(error,
             "unknown type \"" + type + "\" (U8 S8 U16 S16 U32 S32 U64 S64 FLT32 FLT64 STR:N)");
        return std::nullopt;
    }
    if (!ok) {
        Fail(error, "bad " + type + " value \"" + std::string(numeric) + "\"");
        return std::nullopt;
    }
    // The last byte may sit at FFFF: a U16 at FFFE ends at 65536 and passes, a U32 there ends at
    // 65538 and fails.
    if (a.offset + a.bytes.size() > 0x10000) {
        Fail(error, "value runs past the end of the offset space");
        return std::nullopt;
    }
    return a;
}

std::optional<std::vector<Assignment>> ParseAssignmentFile(const std::string& path,
                                                           std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, path + ": cannot be read");
        return std::nullopt;
    }
    std::vector<Assignment> out;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the file.
        ++number;
        std::string_view t = Trim(line);
        if (t.empty() || t.front() == '#') continue;
        std::string why;
        auto a = ParseAssignment(t, &why);
        if (!a) {
            Fail(error, path + ":" + std::to_string(number) + ": " + why);
            return std::nullopt;
        }
        out.push_back(std::move(*a));
    }
    return out;
}

}  // namespace simserver
