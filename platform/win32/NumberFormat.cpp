#include "platform/win32/NumberFormat.h"

#include <clocale>
#include <cstring>
#include <string>

#include "platform/win32/Cp1252.h"

namespace win32 {

namespace {

struct Separators {
    char decimal = '.';
    char thousands = ',';
};

Separators FromEnvironment() {
    Separators s;
    // Read the user's numeric locale without leaving it installed: the C library keeps
    // formatting in the "C" locale, our own conversions apply the separators.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    if (std::setlocale(LC_NUMERIC, "")) {
        const std::lconv* lc = std::localeconv();
        if (lc && lc->decimal_point)
            s.decimal = NumberFormat::SeparatorFromLocaleText(lc->decimal_point, '.');
        char fallback = s.decimal == ',' ? '.' : ',';
        s.thousands = lc && lc->thousands_sep
                          ? NumberFormat::SeparatorFromLocaleText(lc->thousands_sep, fallback)
                          : fallback;
        if (s.thousands == s.decimal) s.thousands = fallback;
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
    return s;
}

Separators& Current() {
    static Separators s = FromEnvironment();
    return s;
}

}  // namespace

char NumberFormat::SeparatorFromLocaleText(const char* text, char fallback) {
    if (!text || !*text) return fallback;
    std::size_t n = std::strlen(text);
    if (n == 1) return text[0];
    // A UTF-8 locale gives its separator as UTF-8: the no-break spaces (U+00A0, and the narrow
    // U+202F that Windows does not have) are the code page's no-break space; any other
    // character the code page holds is taken as it is.
    if (std::strcmp(text, "\xE2\x80\xAF") == 0) return '\xA0';
    std::string c = Cp1252::FromUtf8(text);
    if (c.size() == 1 && c[0] != '?') return c[0];
    return fallback;
}

char NumberFormat::DecimalSeparator() {
    return Current().decimal;
}
char NumberFormat::ThousandsSeparator() {
    return Current().thousands;
}
void NumberFormat::SetDecimalSeparator(char c) {
    Current().decimal = c;
}
void NumberFormat::SetThousandsSeparator(char c) {
    Current().thousands = c;
}
void NumberFormat::ResetFromEnvironment() {
    Current() = FromEnvironment();
}

NumberFormat::Scope::Scope(char decimal, char thousands)
    : oldDecimal_(DecimalSeparator()), oldThousands_(ThousandsSeparator()) {
    SetDecimalSeparator(decimal);
    SetThousandsSeparator(thousands ? thousands : (decimal == ',' ? '.' : ','));
}

NumberFormat::Scope::~Scope() {
    SetDecimalSeparator(oldDecimal_);
    SetThousandsSeparator(oldThousands_);
}

}  // namespace win32
