#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/Variant.h"

namespace vb {

// Reads a whole file's bytes. Error 53 (File not found) when it does not exist, 75
// (Path/File access error) when it cannot be read.
std::string ReadAllBytes(const std::filesystem::path& path);

// Basic's Input # and Line Input # over the bytes of a file opened for input.
//
// A field: leading blanks and tabs skipped; a field in double quotes runs to the closing quote
// (commas and blanks inside kept) and anything up to the next comma or line end after it is
// dropped; any other field runs to the next comma or line end, trailing blanks dropped. A
// numeric field also ends at a blank. The comma or the line end (CR, LF or CR LF) after a field
// is consumed with it; a blank line is one empty field. Numbers are read with "." whatever the
// locale; #TRUE#, #FALSE# and #NULL# read as Boolean and Null. Reading when nothing but blanks
// is left raises error 62 (Input past end of file).
class ListReader {
  public:
    explicit ListReader(std::string bytes);
    static ListReader FromFile(const std::filesystem::path& path);

    // Basic's EOF(): nothing left to read.
    bool Eof() const { return pos_ >= data_.size(); }

    std::string InputString();    // Input # into a String
    double InputDouble();         // Input # into a Double (error 13 for a field that is no number)
    float InputSingle();          // ... rounded to a Single (error 6 out of range)
    std::int16_t InputInteger();  // ... rounded half to even (error 6 out of range)
    std::int32_t InputLong();
    bool InputBoolean();  // #TRUE#/#FALSE#, True/False or a number
    // Input # into a Variant: a quoted field is a String; #TRUE#/#FALSE# a Boolean; #NULL#
    // Null; an empty field Empty; a number a Double; anything else a String.
    Variant InputVariant();

    // Line Input #: the rest of the current line without its line end (CR LF, LF or CR).
    // Error 62 at end of file.
    std::string LineInput();

    // Generic form for "Input #f, a, b, c".
    ListReader& operator>>(std::string& v) { return v = InputString(), *this; }
    ListReader& operator>>(double& v) { return v = InputDouble(), *this; }
    ListReader& operator>>(float& v) { return v = InputSingle(), *this; }
    ListReader& operator>>(std::int16_t& v) { return v = InputInteger(), *this; }
    ListReader& operator>>(std::int32_t& v) { return v = InputLong(), *this; }
    ListReader& operator>>(bool& v) { return v = InputBoolean(), *this; }
    ListReader& operator>>(Variant& v) { return v = InputVariant(), *this; }

    std::size_t Position() const { return pos_; }

  private:
    struct Raw {
        std::string text;
        bool quoted = false;
    };
    Raw ReadRaw(bool numeric);
    void SkipBlanks();
    void SkipDelimiter();

    std::string data_;
    std::size_t pos_ = 0;
};

// One item of Write #: Strings quoted, numbers in Str's form without the leading blank ("."
// as the decimal point; a Single keeps 7 digits), Booleans #TRUE# / #FALSE#, Null #NULL#, Empty
// nothing.
std::string WriteItem(const Variant& v);
// A whole Write # statement: the items separated by commas, followed by CR LF.
std::string WriteLine(std::initializer_list<Variant> items);
std::string WriteLine(const std::vector<Variant>& items);

// The print form of a value: numbers with a leading blank when not negative and a trailing
// blank (Print # 1 writes " 1 "), "." as the decimal point; texts unchanged; Booleans
// "True"/"False"; Null "Null"; Empty nothing.
std::string PrintItem(const Variant& v);

// Builds the text of Print # statements, keeping the column for print zones (14 columns).
class PrintLine {
  public:
    PrintLine& operator<<(const Variant& v);  // an item followed by ";"
    PrintLine& NextZone();                    // ","
    PrintLine& Spc(std::int32_t n);
    PrintLine& Tab(std::int32_t column);  // 1-based column; a new line when already past it
    // Ends the statement: CR LF, column back to 1.
    PrintLine& EndLine();
    const std::string& Text() const { return text_; }

  private:
    void Put(std::string_view s);
    std::string text_;
    std::int32_t column_ = 1;
};

// A file opened for Output (truncated) or Append, written through Write # / Print # texts.
// Open errors: 76 (Path not found) for a missing folder, 75 (Path/File access error) otherwise.
class OutputFile {
  public:
    enum class Mode { Output, Append };
    OutputFile(const std::filesystem::path& path, Mode mode = Mode::Output);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Put(std::string_view bytes);  // error 57 (Device I/O error) on failure
    void Close();                      // flushes; error 57 when the data could not be written

  private:
    std::FILE* file_ = nullptr;
};

}  // namespace vb
