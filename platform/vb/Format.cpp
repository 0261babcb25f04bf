/*
 * Turns a number into text under a Basic format pattern. The Format overloads for numbers choose a
 * digit precision and hand over to FormatNumber, which answers some named forms at once, maps
 * others to digit pictures and picks the section that suits the value's sign. ParsePicture breaks
 * that section into items; FormatPicture then scales the value, converts it to a Decimal, rounds
 * it there and writes the digits into the places. Nothing is kept between calls.
 */
#include "platform/vb/Format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/vb/Conversions.h"
#include "platform/vb/NumberText.h"
#include "platform/win32/NumberFormat.h"

namespace vb {

namespace {

// A number as decimal digits: value = 0.digits x 10^exponent10 (digits without leading zeros;
// empty for zero).
struct Decimal {
    std::string digits;
    // Places the point relative to the first digit: 1234 is digits 1234 with exponent10 4, and
    // 0.05 is digit 5 with exponent10 -1.
    int exponent10 = 0;
};

// The decimal digits of |v| to `precision` significant digits: Format works on the digits the
// number shows (15 for a Double, 7 for a Single), so 1.005 rounds to 1.01 at two decimals.
Decimal ToDecimal(double v, int precision) {
    Decimal d;
    v = std::fabs(v);
    // Besides zero this stops infinities and NaN, whose text has no exponent for the search below
    // to find.
    if (v == 0 || !std::isfinite(v)) return d;
    char buf[64];
    auto [ptr, ec] =
        std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::scientific, precision - 1);
    (void)ec;
    std::string_view s(buf, static_cast<std::size_t>(ptr - buf));
    std::size_t e = s.find('e');
    for (std::size_t k = 0; k < e; ++k)
        if (s[k] >= '0' && s[k] <= '9') d.digits.push_back(s[k]);
    // Scientific text has one digit before the point and Decimal has none, hence the + 1: 1.005
    // prints as 1.00500000000000e+00 and becomes digits 1005 with exponent10 1. The copy into a
    // string gives atoi the terminator that a string_view lacks.
    d.exponent10 = std::atoi(std::string(s.substr(e + 1)).c_str()) + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Rounds to `decimals` places after the point, halves away from zero.
void RoundDecimal(Decimal& d, int decimals) {
    if (d.digits.empty()) return;
    // The number of digits that survive, so the digit at index keep decides the rounding. For
    // 1.005 at two decimals keep is 3, the digit there is 5, and 100 becomes 101, read as 1.01.
    long keep = static_cast<long>(d.exponent10) + decimals;
    // The first digit lies beyond the place that decides, so the result is zero: 0.05 at no
    // decimals has keep -1. With keep 0 the first digit still decides, and 0.5 becomes 1.
    if (keep < 0) {
        d.digits.clear();
        d.exponent10 = 0;
        return;
    }
    if (static_cast<std::size_t>(keep) >= d.digits.size()) return;
    bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        long k = keep - 1;
        for (; k >= 0; --k) {
            char& c = d.digits[static_cast<std::size_t>(k)];
            if (c == '9') {
                c = '0';
            } else {
                ++c;
                break;
            }
        }
        // The carry ran through every kept digit, or none was kept, so a leading 1 is added: 9.99
        // at one decimal turns 99 into 100 with exponent10 2, which is 10.
        if (k < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent10;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.exponent10 = 0;
}

// Digits before the point ("" for a number below 1) and the first n digits after it.
std::string IntegerDigits(const Decimal& d) {
    if (d.digits.empty() || d.exponent10 <= 0) return {};
    std::string s = d.digits.substr(0, static_cast<std::size_t>(d.exponent10));
    // Puts back the trailing zeros that Decimal does not store: 1200 is held as 12 with exponent10
    // 4.
    s.resize(static_cast<std::size_t>(d.exponent10), '0');
    return s;
}

std::string FractionDigits(const Decimal& d, int n) {
    std::string s;
    for (int k = 0; k < n; ++k) {
        // A negative index is a zero between the point and the first digit, and an index past the
        // end is a trailing zero. For 0.05 and n = 2 the indexes are -1 and 0, giving 05.
        long idx = static_cast<long>(d.exponent10) + k;
        char c = '0';
        if (idx >= 0 && static_cast<std::size_t>(idx) < d.digits.size())
            c = d.digits[static_cast<std::size_t>(idx)];
        s.push_back(c);
    }
    return s;
}

// One section of a digit picture, taken apart.
struct Item {
    enum Kind { Literal, Digit, Point, ExponentMark } kind;
    char ch;  // the literal, or '0' / '#' for a digit place; for an exponent: the sign mode
    std::string text;
};

struct Picture {
    std::vector<Item> items;
    bool grouping = false;
    int scale = 0;  // trailing commas: divide by 1000 each
    bool percent = false;
    // Gates the exponent form: E+ or E- before the first digit place stays literal text.
    bool hasDigits = false;
};

// Looks only at the pattern, never at a value. Grouping, scaling and percent become flags because
// they act on the whole number, while the items keep the order in which text is written.
Picture ParsePicture(std::string_view p) {
    Picture pic;
    bool afterPoint = false, inExponent = false;
    for (std::size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        if (c == '"') {
            std::size_t close = p.find('"', i + 1);
            // An unclosed quote takes the rest of the section as literal text.
            if (close == std::string_view::npos) close = p.size();
            pic.items.push_back({Item::Literal, 0, std::string(p.substr(i + 1, close - i - 1))});
            i = close;
        } else if (c == '\\') {
            if (i + 1 < p.size()) pic.items.push_back({Item::Literal, 0, std::string(1, p[++i])});
        } else if (c == '0' || c == '#') {
            pic.items.push_back({Item::Digit, c, {}});
            pic.hasDigits = true;
        } else if (c == '.' && !afterPoint && !inExponent) {
            pic.items.push_back({Item::Point, c, {}});
            afterPoint = true;
        } else if (c == ',' && !afterPoint && !inExponent) {
            // Between digit places a comma groups; commas right after the last digit place of
            // the whole part scale the number by a thousand each.
            std::size_t j = i + 1;
            while (j < p.size() && p[j] == ',') ++j;
            // In "#,##0" the comma has a digit place on both sides and sets grouping; in "0,," the
            // run of two has none after it and sets scale to 2. A run that does not follow a digit
            // place is dropped.
            bool digitBefore = !pic.items.empty() && pic.items.back().kind == Item::Digit;
            bool digitAfter = j < p.size() && (p[j] == '0' || p[j] == '#');
            if (digitBefore && digitAfter) {
                pic.grouping = true;
            } else if (digitBefore) {
                pic.scale += static_cast<int>(j - i);
            }
            i = j - 1;
        } else if ((c == 'E' || c == 'e') && i + 1 < p.size() &&
                   (p[i + 1] == '+' || p[i + 1] == '-') && pic.hasDigits && !inExponent) {
            pic.items.push_back({Item::ExponentMark, p[i + 1], std::string(1, c)});
            inExponent = true;
            ++i;
        } else {
            // The sign is also kept as a literal so that it shows in the output. A quoted or
            // escaped % is consumed by the branches above and does not scale the value.
            if (c == '%') pic.percent = true;
            pic.items.push_back({Item::Literal, 0, std::string(1, c)});
        }
    }
    return pic;
}

void Group(std::string& digits, char thousands) {
    if (digits.size() <= 3) return;
    std::string out;
    // The leading group takes what is left over after full threes: 1234567 has 7 digits, so 1
    // comes first, then 234 and 567.
    std::size_t first = digits.size() % 3;
    if (first == 0) first = 3;
    out.append(digits, 0, first);
    for (std::size_t k = first; k < digits.size(); k += 3) {
        out.push_back(thousands);
        out.append(digits, k, 3);
    }
    digits = std::move(out);
}

std::string FormatPicture(double value, const Picture& pic, int precision) {
    const char decimalSep = win32::NumberFormat::DecimalSeparator();
    // The sign is left to FormatNumber, which adds it or relies on the negative section to show
    // it.
    double v = std::fabs(value);
    // Scaling comes before ToDecimal so that its binary error is rounded away too: 1.005 * 100 is
    // 100.49999999999999, which reads as 100.5 at 15 digits, and "0%" shows 101%.
    if (pic.percent) v *= 100;
    for (int k = 0; k < pic.scale; ++k) v /= 1000;

    // Split the items into whole part, fraction and exponent.
    std::size_t pointAt = pic.items.size(), expAt = pic.items.size();
    for (std::size_t k = 0; k < pic.items.size(); ++k) {
        if (pic.items[k].kind == Item::Point && pointAt == pic.items.size()) pointAt = k;
        if (pic.items[k].kind == Item::ExponentMark) {
            expAt = k;
            break;
        }
    }
    // Without a point the whole part ends at the exponent mark, or at the end of the items.
    if (pointAt > expAt) pointAt = expAt;
    int intPlaces = 0, intMin = 0, fracPlaces = 0, fracMin = 0, expMin = 0;
    bool seenZero = false;
    for (std::size_t k = 0; k < pointAt; ++k) {
        if (pic.items[k].kind != Item::Digit) continue;
        ++intPlaces;
        // From the first 0 onwards each whole place must show a digit, even a #: "#0#" needs at
        // least two.
        if (pic.items[k].ch == '0') seenZero = true;
        if (seenZero) ++intMin;
    }
    for (std::size_t k = pointAt; k < expAt; ++k) {
        if (pic.items[k].kind != Item::Digit) continue;
        ++fracPlaces;
        // In the fraction the last 0 decides instead: "0.#0" needs two decimals.
        if (pic.items[k].ch == '0') fracMin = fracPlaces;
    }
    for (std::size_t k = expAt; k < pic.items.size(); ++k)
        if (pic.items[k].kind == Item::Digit && pic.items[k].ch == '0') ++expMin;

    Decimal d = ToDecimal(v, precision);
    int exponent = 0;
    if (expAt < pic.items.size() && !d.digits.empty()) {
        // The mantissa gets as many whole digits as the picture has places. 12345 under "0.00E+00"
        // has exponent10 5 and lead 1, so exponent is 4, the digits are reread as 1.2345 and
        // rounded to 1.23, and the result is 1.23E+04.
        int lead = intPlaces > 0 ? intPlaces : 0;
        exponent = d.exponent10 - lead;
        d.exponent10 = lead;
        RoundDecimal(d, fracPlaces);
        if (d.exponent10 > lead) {  // rounding carried into a new digit
            // 9.999 under "0.00E+00" rounds to 10.00 and is shown as 1.00E+01.
            d.exponent10 = lead;
            ++exponent;
        }
    } else {
        RoundDecimal(d, fracPlaces);
    }

    std::string whole = IntegerDigits(d);
    if (static_cast<int>(whole.size()) < intMin)
        whole.insert(0, static_cast<std::size_t>(intMin - static_cast<int>(whole.size())), '0');
    // Grouping follows the zero padding so that the added zeros are grouped as well: 12 under
    // "0,000" becomes 0012, then 0,012 where the comma is the separator.
    if (pic.grouping) Group(whole, win32::NumberFormat::ThousandsSeparator());
    // Optional zeros are then cut back to fracMin: 1.5 under "0.0##" has 500 here and keeps 5.
    std::string frac = FractionDigits(d, fracPlaces);
    while (static_cast<int>(frac.size()) > fracMin && frac.back() == '0') frac.pop_back();

    std::string out;
    // Whole part: the digits go right-aligned into the digit places; the first place takes
    // all that do not fit, places without a digit show nothing.
    int placeIndex = 0;
    std::size_t wholeUsed = 0;
    // The separators count as characters of whole: 1234 under "#,##0" is five characters for four
    // places, so the first place takes two, the 1 and its separator.
    std::size_t surplus = whole.size() > static_cast<std::size_t>(intPlaces)
                              ? whole.size() - static_cast<std::size_t>(intPlaces)
                              : 0;
    std::size_t missing = whole.size() < static_cast<std::size_t>(intPlaces)
                              ? static_cast<std::size_t>(intPlaces) - whole.size()
                              : 0;
    for (std::size_t k = 0; k < pointAt; ++k) {
        const Item& it = pic.items[k];
        if (it.kind == Item::Literal) {
            out += it.text;
            continue;
        }
        if (it.kind != Item::Digit) continue;
        std::size_t take = placeIndex == 0 ? surplus + 1 : 1;
        // 12 under "#,##0" has two characters for four places, so the first two places write
        // nothing.
        if (static_cast<std::size_t>(placeIndex) < missing) take = 0;
        out.append(whole, wholeUsed, take);
        wholeUsed += take;
        ++placeIndex;
    }
    if (intPlaces == 0) out += whole;  // no places in the whole part: digits still shown
    int fracIndex = 0;
    for (std::size_t k = pointAt; k < expAt; ++k) {
        const Item& it = pic.items[k];
        if (it.kind == Item::Point) {
            // Written even when no decimals remain: 5 under "0.##" gives the 5 and the separator.
            out.push_back(decimalSep);
        } else if (it.kind == Item::Literal) {
            out += it.text;
        } else if (it.kind == Item::Digit) {
            if (static_cast<std::size_t>(fracIndex) < frac.size()) out.push_back(frac[fracIndex]);
            ++fracIndex;
        }
    }
    if (expAt < pic.items.size()) {
        const Item& mark = pic.items[expAt];
        out += mark.text;
        if (exponent < 0)
            out.push_back('-');
        else if (mark.ch == '+')
            out.push_back('+');
        std::string e = std::to_string(std::abs(exponent));
        if (static_cast<int>(e.size()) < expMin)
            e.insert(0, static_cast<std::size_t>(expMin - static_cast<int>(e.size())), '0');
        // The first digit place receives the whole padded exponent; later ones write nothing,
        // though their zeros were counted in expMin.
        bool expWritten = false;
        for (std::size_t k = expAt + 1; k < pic.items.size(); ++k) {
            const Item& it = pic.items[k];
            if (it.kind == Item::Literal) {
                out += it.text;
            } else if (it.kind == Item::Digit && !expWritten) {
                out += e;
                expWritten = true;
            }
        }
    }
    return out;
}

// Skips quotes and backslash escapes by the same rules as ParsePicture, so a literal semicolon
// does not split. The result has at least one section, which lets FormatNumber read sections[0]
// unchecked. The views point into p.
std::vector<std::string_view> SplitSections(std::string_view p) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] == '"')
            quoted = !quoted;
        else if (p[i] == '\\' && !quoted)
            ++i;
        else if (p[i] == ';' && !quoted) {
            sections.push_back(p.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(p.substr(start));
    return sections;
}

// Folds A to Z only, which is enough for the named forms and does not depend on the locale.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        char x = a[k], y = b[k];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

std::string FormatNumber(double value, std::string_view pattern, int precision, bool isSingle) {
    if (pattern.empty() || EqualsNoCase(pattern, "General Number")) {
        // A Single was widened to reach this function, so the cast restores it exactly and selects
        // the CStr overload for Singles.
        return isSingle ? CStr(static_cast<float>(value)) : CStr(value);
    }
    if (EqualsNoCase(pattern, "Fixed"))
        pattern = "0.00";
    else if (EqualsNoCase(pattern, "Standard"))
        pattern = "#,##0.00";
    else if (EqualsNoCase(pattern, "Percent"))
        pattern = "0.00%";
    else if (EqualsNoCase(pattern, "Scientific"))
        pattern = "0.00E+00";
    else if (EqualsNoCase(pattern, "Yes/No"))
        return value != 0 ? "Yes" : "No";
    else if (EqualsNoCase(pattern, "True/False"))
        return value != 0 ? "True" : "False";
    else if (EqualsNoCase(pattern, "On/Off"))
        return value != 0 ? "On" : "Off";

    std::vector<std::string_view> sections = SplitSections(pattern);
    // An empty section counts as absent, so zero under "0;(0);" falls through to the first
    // section.
    if (value == 0 && sections.size() >= 3 && !sections[2].empty())
        return FormatPicture(0, ParsePicture(sections[2]), precision);
    // This section shows the sign in its own way, so no minus is added: -5 under "0;(0)" gives
    // (5).
    if (value < 0 && sections.size() >= 2 && !sections[1].empty())
        return FormatPicture(value, ParsePicture(sections[1]), precision);
    Picture pic = ParsePicture(sections[0]);
    std::string s = FormatPicture(value, pic, precision);
    // The minus goes ahead of leading literals: -5 under "$0" gives -$5.
    if (value < 0) s.insert(s.begin(), '-');
    return s;
}

}  // namespace

std::string Format(double value, std::string_view pattern) {
    return FormatNumber(value, pattern, 15, false);
}

std::string Format(float value, std::string_view pattern) {
    // Seven digits hide the tail that widening exposes: 0.1 as a Single is about 0.10000000149 as
    // a double.
    return FormatNumber(value, pattern, 7, true);
}

std::string Format(std::string_view text, std::string_view pattern) {
    if (pattern.empty()) return std::string(text);
    std::optional<double> v = TryCDbl(text);
    if (!v) return std::string(text);
    return Format(*v, pattern);
}

}  // namespace vb
