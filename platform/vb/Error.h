#pragma once

#include <exception>
#include <string>

namespace vb {

// Basic's run-time error numbers that the program raises or traps by number.
namespace err {
constexpr int InvalidProcedureCall = 5;
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int SubscriptOutOfRange = 9;
constexpr int DivisionByZero = 11;
constexpr int TypeMismatch = 13;
constexpr int BadFileNameOrNumber = 52;
constexpr int FileNotFound = 53;
constexpr int BadFileMode = 54;
constexpr int FileAlreadyOpen = 55;
constexpr int DeviceIOError = 57;
constexpr int FileAlreadyExists = 58;
constexpr int DiskFull = 61;
constexpr int InputPastEndOfFile = 62;
constexpr int BadFileName = 64;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccessError = 75;
constexpr int PathNotFound = 76;
constexpr int ObjectVariableNotSet = 91;
constexpr int InvalidUseOfNull = 94;
constexpr int ObjectRequired = 424;
constexpr int ObjectDoesNotSupport = 438;
}  // namespace err

// A Basic run-time error: its number, its description (the standard text unless the raiser
// gave one) and its source. Callers that "trap" an error catch this type.
class Error : public std::exception {
  public:
    explicit Error(int number, std::string description = {}, std::string source = {});

    int Number() const noexcept { return number_; }
    const std::string& Description() const noexcept { return description_; }
    const std::string& Source() const noexcept { return source_; }
    const char* what() const noexcept override { return description_.c_str(); }

    // The source given to errors raised without one (Basic uses the project's name).
    static void SetDefaultSource(std::string source);
    static const std::string& DefaultSource();

  private:
    int number_;
    std::string description_;
    std::string source_;
};

// The standard description of a run-time error number ("Overflow", "Division by zero" ...);
// "Application-defined or object-defined error" for numbers without one.
std::string ErrorText(int number);

[[noreturn]] void Raise(int number, std::string description = {}, std::string source = {});

}  // namespace vb
