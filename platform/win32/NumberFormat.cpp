#include "platform/win32/NumberFormat.h"

#include <clocale>
#include <string>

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
        if (lc && lc->decimal_point && lc->decimal_point[0]) s.decimal = lc->decimal_point[0];
        if (lc && lc->thousands_sep && lc->thousands_sep[0])
            s.thousands = lc->thousands_sep[0];
        else
            s.thousands = s.decimal == ',' ? '.' : ',';
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
    return s;
}

Separators& Current() {
    static Separators s = FromEnvironment();
    return s;
}

}  // namespace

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
