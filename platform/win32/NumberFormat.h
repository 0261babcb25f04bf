#pragma once

namespace win32 {

// The number separators of the user's locale, process-wide. Every locale-dependent number
// conversion reads them here, so a test (or the program's own thousands-separator rule) can
// change them without touching any system-wide setting.
class NumberFormat {
  public:
    static char DecimalSeparator();
    static char ThousandsSeparator();
    static void SetDecimalSeparator(char c);
    static void SetThousandsSeparator(char c);
    // Seeds both separators from the process's LC_NUMERIC (the user's locale).
    static void ResetFromEnvironment();
    // One separator from the text a C locale gives for it (one byte, or one UTF-8 character
    // mapped into Windows-1252); the fallback when it is empty or has no single-byte form.
    static char SeparatorFromLocaleText(const char* text, char fallback);

    // Sets separators for a scope and restores the previous ones on exit (tests).
    class Scope {
      public:
        explicit Scope(char decimal, char thousands = 0);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        char oldDecimal_;
        char oldThousands_;
    };
};

}  // namespace win32
