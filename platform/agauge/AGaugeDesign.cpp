// Design files: the design-time state of one kind of control (element counts, fixed captions,
// positions), in private-profile form. See README.md for the format.

#include <array>
#include <cctype>

#include "platform/agauge/AGauge.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/win32/ProfileDocument.h"

namespace agauge {

namespace {

// Lengths are compared first, so the loop can index both texts with one counter. The casts to
// unsigned char matter because std::tolower is undefined for negative values, which bytes above
// 127 would give where char is signed.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Members whose values are texts; every other value is a number written with ".".
bool IsTextMember(std::string_view key) {
    // ApplyDesign picks the value's type from this list. A text member left out of it would go
    // through DesignNumber, and a caption such as "OIL" would then fail as a type mismatch.
    static const std::array<const char*, 10> text = {
        "Caption",      "Font",        "FrameShape",      "OutlineTitle", "BackPicture",
        "NeedleFormat", "PointerTics", "PointerCaptions", "Tag",          "ToolTipText"};
    for (const char* t : text)
        if (SameText(key, t)) return true;
    return false;
}

// A number as the design files write it: "." as decimal point whatever the locale, "&H" for
// hexadecimal colours; nothing when the text is no number at all.
std::optional<double> DesignNumber(std::string_view value) {
    // Works on a trimmed copy, so a value of nothing but blanks counts as empty and gives no
    // number.
    std::string v(win32::ProfileDocument::Trim(value));
    if (v.empty()) return std::nullopt;
    if (v.size() > 2 && v[0] == '&' && (v[1] == 'H' || v[1] == 'h')) {
        // A colour: up to eight hexadecimal digits, read as a 32-bit value.
        if (v.size() > 10) return std::nullopt;
        uint32_t n = 0;
        for (size_t i = 2; i < v.size(); ++i) {
            // Each digit pushes the earlier ones up four bits: "&H1F" gives 1, then 1 * 16 + 15 =
            // 31. The limit of eight digits keeps n from losing high bits.
            const char c = v[i];
            int d = -1;
            if (c >= '0' && c <= '9') d = c - '0';
            if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            if (d < 0) return std::nullopt;
            n = n * 16 + static_cast<uint32_t>(d);
        }
        // The signed step keeps the 32-bit pattern as a Long would hold it: "&H80000005" becomes
        // -2147483643, not 2147483653.
        return static_cast<double>(static_cast<int32_t>(n));
    }
    // Val in VB stops quietly at the first character it can't read, so foreign characters are
    // turned away beforehand: "12px" and "1,5" give no number instead of 12 and 1.
    for (char c : v)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
              c == 'e' || c == 'E'))
            return std::nullopt;
    return vb::Val(v);
}

// Blanks outside the quotes are trimmed, blanks inside them survive. Just one outer pair is
// removed, and a single quote character on its own stays as it is.
std::string Unquote(std::string_view value) {
    std::string v(win32::ProfileDocument::Trim(value));
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

// "Tic3" or "Tic3-8": the kind's selector member and the range of element numbers.
struct ElementSection {
    const char* selector = nullptr;
    int first = 0;
    int last = 0;
};

// Splits the name after its prefix: "Tic3-8" gives TicID, 3 and 8, while "Tic3" gives 3 for both
// ends. Nothing comes back for an unknown prefix, a part that isn't one to four digits, or a range
// that runs backwards such as "Tic8-3".
std::optional<ElementSection> ParseSection(const std::string& name) {
    static const std::array<std::pair<const char*, const char*>, 7> kinds = {{
        {"Tic", "TicID"},
        {"Caption", "CaptionID"},
        {"Needle", "NeedleID"},
        {"Scale", "ScaleID"},
        {"Hub", "HubID"},
        {"Font", "FontID"},
        {"Pointer", "PointerID"},
    }};
    for (const auto& [prefix, selector] : kinds) {
        std::string_view p(prefix);
        // Something must follow the prefix, so a bare "Tic" is no element section. No prefix in
        // the table begins another, so their order has no effect.
        if (name.size() <= p.size() || !SameText(std::string_view(name).substr(0, p.size()), p))
            continue;
        std::string rest = name.substr(p.size());
        size_t dash = rest.find('-');
        std::string a = rest.substr(0, dash);
        std::string b = dash == std::string::npos ? a : rest.substr(dash + 1);
        auto whole = [](const std::string& s) {
            // Four digits at most keep std::stoi from overflowing and the number within the
            // int16_t that ApplyDesign casts it to.
            if (s.empty() || s.size() > 4) return false;
            for (char c : s)
                if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            return true;
        };
        if (!whole(a) || !whole(b)) return std::nullopt;
        ElementSection out{selector, std::stoi(a), std::stoi(b)};
        if (out.last < out.first) return std::nullopt;
        return out;
    }
    return std::nullopt;
}

bool IsCountMember(std::string_view key) {
    static const std::array<const char*, 7> counts = {"Tics", "Captions", "Needles", "Scales",
                                                      "Hubs", "Fonts",    "Pointers"};
    for (const char* c : counts)
        if (SameText(key, c)) return true;
    return false;
}

}  // namespace

// A document that was read but holds no section is reported as not found as well. The caller may
// pass a null error when it wants only the result.
bool AGauge::LoadDesign(const std::string& nativePath, std::string* error) {
    std::optional<win32::ProfileDocument> doc = win32::ProfileDocument::Read(nativePath);
    if (!doc || doc->SectionNames().empty()) {
        if (error) *error = nativePath + " not found";
        return false;
    }
    return ApplyDesign(doc->Text(), error);
}

// Applies the sections in document order through the by-name Let, so a design reaches the control
// by the same member table as automation does. The first error ends the run: values already set
// stay set, and error gets the place and the description.
bool AGauge::ApplyDesign(std::string_view text, std::string* error) {
    win32::ProfileDocument doc(text);
    auto put = [&](const std::string& section, const std::string& key) {
        // A missing value is treated as empty: a text member becomes an empty string, any other
        // member raises a type mismatch.
        const std::string* raw = doc.Value(section, key);
        vb::Variant value;
        if (IsTextMember(key)) {
            value = Unquote(raw ? *raw : std::string());
        } else {
            std::optional<double> n = DesignNumber(raw ? *raw : std::string());
            if (!n) vb::Raise(vb::err::TypeMismatch, "not a number: " + (raw ? *raw : ""));
            value = *n;
        }
        Let(key, value);
    };
    std::string where;
    try {
        for (const std::string& section : doc.SectionNames()) {
            if (SameText(section, "Control")) {
                // Counts first: the other members may address the elements they make.
                for (const std::string& key : doc.KeyNames(section))
                    if (IsCountMember(key)) {
                        where = "[" + section + "] " + key;
                        // The place is noted before each put, because the handler below can name
                        // the failing section and key only from that text.
                        put(section, key);
                    }
                for (const std::string& key : doc.KeyNames(section))
                    if (!IsCountMember(key)) {
                        where = "[" + section + "] " + key;
                        put(section, key);
                    }
                continue;
            }
            std::optional<ElementSection> element = ParseSection(section);
            if (!element) {
                where = "[" + section + "]";
                vb::Raise(vb::err::SubscriptOutOfRange, "no such element");
            }
            for (int n = element->first; n <= element->last; ++n) {
                // The element members act on whichever element is selected, so the selector has to
                // be set before the section's keys.
                Let(element->selector, vb::Variant(static_cast<int16_t>(n)));
                // The whole section is repeated for each number in the range: [Tic3-8] with two
                // keys makes twelve assignments.
                for (const std::string& key : doc.KeyNames(section)) {
                    where = "[" + section + "] " + key;
                    put(section, key);
                }
            }
        }
    } catch (const vb::Error& e) {
        if (error) *error = where + ": " + e.Description();
        // The selectors go back to 0 on failure as on success, so later code doesn't start from
        // the last element the design touched.
        ticID_ = captionID_ = needleID_ = scaleID_ = hubID_ = fontID_ = pointerID_ = 0;
        return false;
    }
    ticID_ = captionID_ = needleID_ = scaleID_ = hubID_ = fontID_ = pointerID_ = 0;
    return true;
}

}  // namespace agauge
