/*
 * Implements Basic's string functions on single-byte text. Positions are 1-based for callers and
 * turned into 0-based offsets inside, with 0 meaning not found. InStr, Replace and Split share one
 * forward search, FindFrom, and Text comparison folds case byte by byte through Cp1252. Arguments
 * outside a function's range go to Raise before they are used as sizes or offsets. Results are
 * returned as new values, except that MidAssign edits its target in place.
 */
#include "platform/vb/Strings.h"

#include <algorithm>
#include <charconv>

#include "platform/vb/Error.h"
#include "platform/win32/Cp1252.h"

namespace vb {

namespace {

// Returns unsigned so that StrComp orders bytes from 128 up after the ASCII ones, whatever the
// signedness of char.
unsigned char Fold(char c) {
    return static_cast<unsigned char>(win32::Cp1252::ToLower(c));
}

// The Text branch indexes s without a bounds check, so callers must make sure that pos +
// find.size() does not exceed s.size().
bool EqualAt(std::string_view s, std::size_t pos, std::string_view find, Compare compare) {
    if (compare == Compare::Binary) return s.compare(pos, find.size(), find) == 0;
    for (std::size_t k = 0; k < find.size(); ++k)
        if (Fold(s[pos + k]) != Fold(find[k])) return false;
    return true;
}

// 0-based position of find in s at or after from, or npos.
std::size_t FindFrom(std::string_view s, std::string_view find, std::size_t from, Compare compare) {
    if (compare == Compare::Binary) return s.find(find, from);
    if (find.size() > s.size()) return std::string_view::npos;
    for (std::size_t p = from; p + find.size() <= s.size(); ++p)
        if (EqualAt(s, p, find, compare)) return p;
    return std::string_view::npos;
}

// Guards the casts to size_t in the callers, where -1 would turn into the largest possible size.
void RequireNonNegative(std::int32_t n) {
    if (n < 0) Raise(err::InvalidProcedureCall);
}

}  // namespace

std::string Left(std::string_view s, std::int32_t length) {
    RequireNonNegative(length);
    // substr clamps the count, so a length beyond the text returns all of it.
    return std::string(s.substr(0, static_cast<std::size_t>(length)));
}

std::string Right(std::string_view s, std::int32_t length) {
    RequireNonNegative(length);
    // Without the minimum, s.size() - n would wrap around for a length greater than the text.
    std::size_t n = std::min(s.size(), static_cast<std::size_t>(length));
    return std::string(s.substr(s.size() - n));
}

std::string Mid(std::string_view s, std::int32_t start, std::int32_t length) {
    if (start < 1) Raise(err::InvalidProcedureCall);
    std::size_t from = static_cast<std::size_t>(start - 1);
    // Starting past the end is no error and gives an empty text.
    if (from >= s.size()) return {};
    // A negative length stands for the rest of the text.
    if (length < 0) return std::string(s.substr(from));
    return std::string(s.substr(from, static_cast<std::size_t>(length)));
}

void MidAssign(std::string& target, std::int32_t start, std::string_view replacement,
               std::int32_t length) {
    if (start < 1 || static_cast<std::size_t>(start) > target.size())
        Raise(err::InvalidProcedureCall);
    std::size_t from = static_cast<std::size_t>(start - 1);
    // The target keeps its size: the count is the smallest of the replacement, the room left and
    // the length if one is given. Writing XYZ into abcdef at 5 has room for two and gives abcdXY.
    std::size_t n = std::min(replacement.size(), target.size() - from);
    if (length >= 0) n = std::min(n, static_cast<std::size_t>(length));
    target.replace(from, n, replacement.substr(0, n));
}

std::int32_t InStr(std::string_view s, std::string_view find, Compare compare) {
    return InStr(1, s, find, compare);
}

std::int32_t InStr(std::int32_t start, std::string_view s, std::string_view find, Compare compare) {
    if (start < 1) Raise(err::InvalidProcedureCall);
    std::size_t from = static_cast<std::size_t>(start - 1);
    // Basic answers 0 for an empty text before it looks at an empty find.
    if (s.empty() || from > s.size()) return 0;
    if (find.empty()) return start;
    std::size_t p = FindFrom(s, find, from, compare);
    return p == std::string_view::npos ? 0 : static_cast<std::int32_t>(p + 1);
}

std::int32_t InStrRev(std::string_view s, std::string_view find, std::int32_t start,
                      Compare compare) {
    if (start == 0 || start < -1) Raise(err::InvalidProcedureCall);
    // start is the last position a match may reach, not where it begins, and -1 stands for the end
    // of the text. Searching abcabc for bc with start 5 skips the match at 5, which ends at 6, and
    // returns 2.
    std::size_t end = start == -1 ? s.size() : static_cast<std::size_t>(start);
    if (end > s.size()) return 0;
    if (find.empty()) return static_cast<std::int32_t>(end);
    if (find.size() > end) return 0;
    // p starts one past the last candidate and is tested before it is decremented, so offset 0 is
    // still tried and the unsigned counter does not wrap inside the body.
    for (std::size_t p = end - find.size() + 1; p-- > 0;)
        if (EqualAt(s, p, find, compare)) return static_cast<std::int32_t>(p + 1);
    return 0;
}

// Only the space character is trimmed, here and in RTrim and Trim; tabs and line ends stay.
std::string LTrim(std::string_view s) {
    std::size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    return std::string(s.substr(b));
}

std::string RTrim(std::string_view s) {
    std::size_t e = s.size();
    while (e > 0 && s[e - 1] == ' ') --e;
    return std::string(s.substr(0, e));
}

std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return std::string(s.substr(b, e - b));
}

char UCaseChar(char c) {
    return win32::Cp1252::ToUpper(c);
}
char LCaseChar(char c) {
    return win32::Cp1252::ToLower(c);
}

std::string UCase(std::string_view s) {
    return win32::Cp1252::ToUpper(s);
}

std::string LCase(std::string_view s) {
    return win32::Cp1252::ToLower(s);
}

std::string Replace(std::string_view s, std::string_view find, std::string_view replacement,
                    std::int32_t start, std::int32_t count, Compare compare) {
    if (start < 1 || count < -1) Raise(err::InvalidProcedureCall);
    std::size_t from = static_cast<std::size_t>(start - 1);
    // The result begins at start, so text before it is not returned: replacing b by X in abcabc
    // from 3 gives caXc.
    if (from >= s.size()) return {};
    std::string_view rest = s.substr(from);
    // An empty find would match at the same position again and again without advancing pos.
    if (find.empty() || count == 0) return std::string(rest);
    std::string out;
    out.reserve(rest.size());
    std::size_t pos = 0;
    std::int32_t done = 0;
    while (count == -1 || done < count) {
        std::size_t p = FindFrom(rest, find, pos, compare);
        if (p == std::string_view::npos) break;
        out.append(rest.substr(pos, p - pos));
        out.append(replacement);
        // Continues after the match in the source, so matches do not overlap and inserted text is
        // not searched again.
        pos = p + find.size();
        ++done;
    }
    out.append(rest.substr(pos));
    return out;
}

std::vector<std::string> Split(std::string_view s, std::string_view delimiter, std::int32_t limit,
                               Compare compare) {
    // A limit of 0 gives no parts, -1 means no limit, and anything lower is an error.
    if (limit < -1 || limit == 0) {
        if (limit == 0) return {};
        Raise(err::InvalidProcedureCall);
    }
    std::vector<std::string> parts;
    if (s.empty()) return parts;
    // An empty delimiter would keep the loop below from advancing, so the whole text becomes the
    // single part.
    if (delimiter.empty()) {
        parts.emplace_back(s);
        return parts;
    }
    std::size_t pos = 0;
    // Stops one part early so that the last one takes the remainder: a,b,c with limit 2 gives a
    // and b,c.
    while (limit == -1 || static_cast<std::int32_t>(parts.size()) < limit - 1) {
        std::size_t p = FindFrom(s, delimiter, pos, compare);
        if (p == std::string_view::npos) break;
        parts.emplace_back(s.substr(pos, p - pos));
        pos = p + delimiter.size();
    }
    // Added even when nothing is left, so a text ending in the delimiter yields a final empty
    // part.
    parts.emplace_back(s.substr(pos));
    return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view delimiter) {
    std::string out;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k) out.append(delimiter);
        out.append(parts[k]);
    }
    return out;
}

std::string Space(std::int32_t n) {
    RequireNonNegative(n);
    return std::string(static_cast<std::size_t>(n), ' ');
}

std::string String(std::int32_t n, char c) {
    RequireNonNegative(n);
    return std::string(static_cast<std::size_t>(n), c);
}

std::string String(std::int32_t n, std::string_view s) {
    if (s.empty()) Raise(err::InvalidProcedureCall);
    return String(n, s[0]);
}

std::string LSet(std::string_view s, std::int32_t n) {
    RequireNonNegative(n);
    std::string r(s.substr(0, static_cast<std::size_t>(n)));
    // Only pads, since the copy above is already cut to n characters.
    r.resize(static_cast<std::size_t>(n), ' ');
    return r;
}

std::string RSet(std::string_view s, std::int32_t n) {
    RequireNonNegative(n);
    // Text that is too long keeps its leftmost n characters, as in LSet; only the padding side
    // differs.
    std::string r(s.substr(0, static_cast<std::size_t>(n)));
    r.insert(0, static_cast<std::size_t>(n) - r.size(), ' ');
    return r;
}

std::string Chr(std::int32_t code) {
    if (code < 0 || code > 255) Raise(err::InvalidProcedureCall);
    return std::string(1, static_cast<char>(static_cast<unsigned char>(code)));
}

std::int16_t Asc(std::string_view s) {
    if (s.empty()) Raise(err::InvalidProcedureCall);
    // The cast keeps bytes from 128 to 255 positive, so Asc undoes Chr for each code.
    return static_cast<unsigned char>(s[0]);
}

namespace {

std::string InBase(std::uint32_t v, int base) {
    // Large enough for both bases in use: 32 bits take 8 digits in hexadecimal and 11 in octal.
    char buf[16];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof(buf), v, base);
    (void)ec;
    std::string r(buf, ptr);
    // to_chars writes lower-case letters, while the result is upper case.
    for (char& c : r)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

}  // namespace

std::string Hex(std::int32_t v) {
    return InBase(static_cast<std::uint32_t>(v), 16);
}
std::string Hex(std::int16_t v) {
    // Goes through the 16-bit unsigned type so that -1 gives FFFF; widening the signed value first
    // would give FFFFFFFF.
    return InBase(static_cast<std::uint16_t>(v), 16);
}
std::string Oct(std::int32_t v) {
    return InBase(static_cast<std::uint32_t>(v), 8);
}
std::string Oct(std::int16_t v) {
    // Kept to 16 bits as in Hex, so -1 gives 177777.
    return InBase(static_cast<std::uint16_t>(v), 8);
}

int StrComp(std::string_view a, std::string_view b, Compare compare) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t k = 0; k < n; ++k) {
        unsigned char x = static_cast<unsigned char>(a[k]);
        unsigned char y = static_cast<unsigned char>(b[k]);
        if (compare == Compare::Text) {
            x = Fold(a[k]);
            y = Fold(b[k]);
        }
        // The first differing byte decides. If there is none, the shorter text sorts first, so abc
        // against abcd gives -1.
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace vb
