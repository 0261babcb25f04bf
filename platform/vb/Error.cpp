/*
 * Builds and throws Basic's run-time errors. Raise passes its arguments to the Error constructor,
 * which fills an empty description from ErrorText and an empty source from one program-wide
 * default. That default is the only shared state; set it before the first error that should carry
 * it, since each Error keeps its own copy.
 */
#include "platform/vb/Error.h"

#include <utility>

namespace vb {

namespace {

// A function-local static is created on first use, so an error raised while other globals are
// still being initialised finds it ready. It stays empty until SetDefaultSource is called.
std::string& DefaultSourceSlot() {
    static std::string source;
    return source;
}

}  // namespace

// Empty means "not given" for both texts, so a raiser cannot ask for an empty description. The
// source is copied, so a later SetDefaultSource leaves existing errors unchanged.
Error::Error(int number, std::string description, std::string source)
    : number_(number),
      description_(description.empty() ? ErrorText(number) : std::move(description)),
      source_(source.empty() ? DefaultSourceSlot() : std::move(source)) {}

void Error::SetDefaultSource(std::string source) {
    DefaultSourceSlot() = std::move(source);
}

// Returns a reference to the slot itself: a later SetDefaultSource shows through it. Copy the
// string to keep the old value.
const std::string& Error::DefaultSource() {
    return DefaultSourceSlot();
}

// Knows more numbers than the constants in err, and any other number gets the general text, so the
// lookup cannot fail.
std::string ErrorText(int number) {
    switch (number) {
        case 3:
            return "Return without GoSub";
        case 5:
            return "Invalid procedure call or argument";
        case 6:
            return "Overflow";
        case 7:
            return "Out of memory";
        case 9:
            return "Subscript out of range";
        case 10:
            return "This array is fixed or temporarily locked";
        case 11:
            return "Division by zero";
        case 13:
            return "Type mismatch";
        case 14:
            return "Out of string space";
        case 28:
            return "Out of stack space";
        case 35:
            return "Sub or Function not defined";
        case 48:
            return "Error in loading DLL";
        case 51:
            return "Internal error";
        case 52:
            return "Bad file name or number";
        case 53:
            return "File not found";
        case 54:
            return "Bad file mode";
        case 55:
            return "File already open";
        case 57:
            return "Device I/O error";
        case 58:
            return "File already exists";
        case 59:
            return "Bad record length";
        case 61:
            return "Disk full";
        case 62:
            return "Input past end of file";
        case 63:
            return "Bad record number";
        case 64:
            return "Bad file name";
        case 67:
            return "Too many files";
        case 68:
            return "Device unavailable";
        case 70:
            return "Permission denied";
        case 71:
            return "Disk not ready";
        case 74:
            return "Can't rename with different drive";
        case 75:
            return "Path/File access error";
        case 76:
            return "Path not found";
        case 91:
            return "Object variable or With block variable not set";
        case 92:
            return "For loop not initialized";
        case 93:
            return "Invalid pattern string";
        case 94:
            return "Invalid use of Null";
        case 380:
            return "Invalid property value";
        case 424:
            return "Object required";
        case 438:
            return "Object doesn't support this property or method";
        default:
            return "Application-defined or object-defined error";
    }
}

// Declared noreturn, so functions that return a value may end in a call to it.
void Raise(int number, std::string description, std::string source) {
    throw Error(number, std::move(description), std::move(source));
}

}  // namespace vb
