#pragma once

// The two number separators kept apart for the program's own conversions: when the decimal
// separator is "," the thousands separator becomes "." and vice versa. Only the process's
// number format changes; the user's system-wide settings are never touched.
namespace modLocale {

void SetBrantecSeparators();
void RestoreSeparators();

}  // namespace modLocale
