/*
 * Reads and writes Basic's sequential text files. ListReader holds the whole file in memory and
 * moves one position through it; each Input call consumes one field with its delimiter. WriteItem
 * and WriteLine make comma-separated text with the markers that ListReader recognises, while
 * PrintItem and PrintLine lay out text for people by column. These only build strings; OutputFile
 * puts the bytes on disk, adding nothing. Numbers use "." whatever the locale.
 */
#include "platform/vb/FileIO.h"

#include <system_error>

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/NumberText.h"

namespace vb {

namespace fs = std::filesystem;

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// The error Basic gives for a file that cannot be opened: a missing folder is 76, a missing
// file (for input) 53, anything else 75.
[[noreturn]] void RaiseOpenError(const fs::path& path, bool forInput) {
    // Called after the open has failed, to find the reason. The error_code overloads keep
    // std::filesystem from throwing its own exception in place of the Basic error.
    std::error_code ec;
    fs::path parent = path.parent_path();
    // The folder is tested first, because a file in a missing folder is missing too and would be
    // reported as 53. A bare file name has no parent and skips the test.
    if (!parent.empty() && !fs::is_directory(parent, ec)) Raise(err::PathNotFound);
    if (forInput && !fs::exists(path, ec)) Raise(err::FileNotFound);
    Raise(err::PathFileAccessError);
}

// Folds ASCII letters only; other bytes must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        char x = a[k], y = b[k];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// Numbers in files are read with "." and no grouping, whatever the locale.
bool ParseInvariant(std::string_view s, double& out, bool& overflow) {
    // False has two meanings, and overflow tells them apart, so that callers can raise error 6 or
    // 13. out counts only when the result is true.
    overflow = false;
    switch (detail::ParseLocaleNumber(s, '.', '\0', out)) {
        case detail::ParseResult::Ok:
            return true;
        case detail::ParseResult::Overflow:
            overflow = true;
            return false;
        default:
            return false;
    }
}

}  // namespace

std::string ReadAllBytes(const fs::path& path) {
    std::error_code ec;
    // On Linux a folder can be opened for reading and fails only at the first read, which would
    // come out as error 57 instead of 75.
    if (fs::is_directory(path, ec)) Raise(err::PathFileAccessError);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) RaiseOpenError(path, true);
    std::string data;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) data.append(buf, n);
    // Must be asked before fclose, after which the stream may no longer be used.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) Raise(err::DeviceIOError);
    return data;
}

// ---- Input # ---------------------------------------------------------------------------------

ListReader::ListReader(std::string bytes) : data_(std::move(bytes)) {}

// The file is read and closed before the first field is taken, so later changes to it are not
// seen.
ListReader ListReader::FromFile(const fs::path& path) {
    return ListReader(ReadAllBytes(path));
}

void ListReader::SkipBlanks() {
    while (pos_ < data_.size() && IsBlank(data_[pos_])) ++pos_;
}

// Consumes one delimiter at most, with CR LF counting as one. In "1,,2" the second comma is
// therefore left to end an empty field.
void ListReader::SkipDelimiter() {
    if (pos_ >= data_.size()) return;
    char c = data_[pos_];
    if (c == ',') {
        ++pos_;
    } else if (c == '\r') {
        ++pos_;
        if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
    } else if (c == '\n') {
        ++pos_;
    }
}

// With numeric set, a blank also ends an unquoted field: "1 2" is two numbers but a single string.
// Blanks are skipped before the end test, so a file with only blanks left raises error 62.
ListReader::Raw ListReader::ReadRaw(bool numeric) {
    SkipBlanks();
    if (Eof()) Raise(err::InputPastEndOfFile);
    Raw raw;
    char c = data_[pos_];
    if (c == '"') {
        raw.quoted = true;
        std::size_t close = data_.find('"', pos_ + 1);
        // Without a closing quote the field runs to the end of the data. Inside quotes, commas and
        // line ends are ordinary text.
        if (close == std::string::npos) close = data_.size();
        raw.text = data_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close < data_.size() ? close + 1 : close;
        // Whatever stands between the closing quote and the delimiter is not part of the field.
        while (pos_ < data_.size() && data_[pos_] != ',' && !IsLineEnd(data_[pos_])) ++pos_;
        SkipDelimiter();
        return raw;
    }
    std::size_t start = pos_;
    while (pos_ < data_.size()) {
        char d = data_[pos_];
        if (d == ',' || IsLineEnd(d) || (numeric && IsBlank(d))) break;
        ++pos_;
    }
    std::size_t end = pos_;
    while (end > start && IsBlank(data_[end - 1])) --end;
    raw.text = data_.substr(start, end - start);
    // A number may have stopped at a blank. Skipping on to the comma in "1 ,2" keeps that comma
    // from being read as an empty field next time.
    SkipBlanks();
    SkipDelimiter();
    return raw;
}

std::string ListReader::InputString() {
    return ReadRaw(false).text;
}

double ListReader::InputDouble() {
    Raw raw = ReadRaw(true);
    if (raw.text.empty()) return 0;
    // The markers count only without quotes; a quoted number is still parsed. True is -1, as in
    // Basic, and an empty field is 0.
    if (!raw.quoted) {
        if (EqualsNoCase(raw.text, "#TRUE#")) return -1;
        if (EqualsNoCase(raw.text, "#FALSE#")) return 0;
    }
    double v;
    bool overflow;
    if (ParseInvariant(raw.text, v, overflow)) return v;
    Raise(overflow ? err::Overflow : err::TypeMismatch);
}

float ListReader::InputSingle() {
    return CSng(InputDouble());
}
// Goes through the Double and CInt, so a field of 2.5 gives 2 and 40000 raises error 6.
std::int16_t ListReader::InputInteger() {
    return CInt(InputDouble());
}
std::int32_t ListReader::InputLong() {
    return CLng(InputDouble());
}

// Unlike InputDouble it takes the words with or without "#", quoted or not.
bool ListReader::InputBoolean() {
    Raw raw = ReadRaw(false);
    const std::string& t = raw.text;
    if (t.empty()) return false;
    if (EqualsNoCase(t, "#TRUE#") || EqualsNoCase(t, "True")) return true;
    if (EqualsNoCase(t, "#FALSE#") || EqualsNoCase(t, "False")) return false;
    double v;
    bool overflow;
    if (ParseInvariant(t, v, overflow)) return v != 0;
    Raise(overflow ? err::Overflow : err::TypeMismatch);
}

// The field's form decides the type: quoted text stays a String even if it looks like a number or
// a marker, an empty field is Empty, and any number becomes a Double, also one written from an
// Integer.
Variant ListReader::InputVariant() {
    Raw raw = ReadRaw(false);
    if (raw.quoted) return Variant(std::move(raw.text));
    if (raw.text.empty()) return Variant();
    if (EqualsNoCase(raw.text, "#TRUE#")) return Variant(true);
    if (EqualsNoCase(raw.text, "#FALSE#")) return Variant(false);
    if (EqualsNoCase(raw.text, "#NULL#")) return Variant::Null();
    double v;
    bool overflow;
    if (ParseInvariant(raw.text, v, overflow)) return Variant(v);
    if (overflow) Raise(err::Overflow);
    return Variant(std::move(raw.text));
}

// Takes the rest of the line as it stands, with blanks, quotes and commas. The line end is
// consumed but not returned, so an empty line gives an empty string.
std::string ListReader::LineInput() {
    if (Eof()) Raise(err::InputPastEndOfFile);
    std::size_t start = pos_;
    while (pos_ < data_.size() && !IsLineEnd(data_[pos_])) ++pos_;
    std::string line = data_.substr(start, pos_ - start);
    SkipDelimiter();
    return line;
}

// ---- Write # and Print # ---------------------------------------------------------------------

namespace {

std::string WithoutLeadingBlank(std::string s) {
    if (!s.empty() && s[0] == ' ') s.erase(0, 1);
    return s;
}

}  // namespace

std::string WriteItem(const Variant& v) {
    switch (v.Type()) {
        case VarType::Empty:
            return {};
        case VarType::Null:
            return "#NULL#";
        case VarType::Boolean:
            return v.ToBool() ? "#TRUE#" : "#FALSE#";
        case VarType::String:
            return "\"" + v.StringValue() + "\"";
        case VarType::Single:
            // Str rather than CStr, because the file needs "." in every locale. 0.5 is written as
            // ".5".
            return WithoutLeadingBlank(Str(v.ToSingle()));
        case VarType::Double:
            return WithoutLeadingBlank(Str(v.ToDouble()));
        default:
            return CStrLong(v.ToLong());
    }
}

// Empty writes nothing between its commas: 1, Empty, 2 gives "1,,2", whose middle field
// InputVariant reads as Empty again.
std::string WriteLine(const std::vector<Variant>& items) {
    std::string line;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k) line.push_back(',');
        line.append(WriteItem(items[k]));
    }
    line.append("\r\n");
    return line;
}

std::string WriteLine(std::initializer_list<Variant> items) {
    return WriteLine(std::vector<Variant>(items));
}

// Numbers keep Str's sign position and get a blank behind, so 3 prints as " 3 " and neighbours do
// not run together. Strings and Booleans get no padding.
std::string PrintItem(const Variant& v) {
    switch (v.Type()) {
        case VarType::Empty:
            return {};
        case VarType::Null:
            return "Null";
        case VarType::Boolean:
            return CStr(v.ToBool());
        case VarType::String:
            return v.StringValue();
        case VarType::Single:
            return Str(v.ToSingle()) + " ";
        case VarType::Double:
            return Str(v.ToDouble()) + " ";
        default:
            return StrLong(v.ToLong()) + " ";
    }
}

// All text must pass through here, since NextZone and Tab rely on column_. Columns count from 1,
// one per byte, and start again after a line end.
void PrintLine::Put(std::string_view s) {
    text_.append(s);
    for (char c : s) {
        if (c == '\n' || c == '\r')
            column_ = 1;
        else
            ++column_;
    }
}

PrintLine& PrintLine::operator<<(const Variant& v) {
    Put(PrintItem(v));
    return *this;
}

PrintLine& PrintLine::NextZone() {
    constexpr std::int32_t kZone = 14;
    // Zones start at columns 1, 15, 29 and so on. Column 14 moves to 15, but column 15 moves on to
    // 29, so at least one blank is put.
    std::int32_t next = ((column_ - 1) / kZone + 1) * kZone + 1;
    Put(std::string(static_cast<std::size_t>(next - column_), ' '));
    return *this;
}

PrintLine& PrintLine::Spc(std::int32_t n) {
    // A negative count must not reach the cast, which would turn it into a huge size.
    if (n > 0) Put(std::string(static_cast<std::size_t>(n), ' '));
    return *this;
}

PrintLine& PrintLine::Tab(std::int32_t column) {
    if (column < 1) column = 1;
    // Past the wanted column, the text continues on a new line. Put has then set column_ to 1, so
    // the difference below cannot be negative: from column 20, Tab(10) gives a line end and nine
    // blanks.
    if (column_ > column) Put("\r\n");
    Put(std::string(static_cast<std::size_t>(column - column_), ' '));
    return *this;
}

PrintLine& PrintLine::EndLine() {
    Put("\r\n");
    return *this;
}

// ---- Output files ----------------------------------------------------------------------------

OutputFile::OutputFile(const fs::path& path, Mode mode) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) Raise(err::PathFileAccessError);
    // "wb" empties an existing file at once, while "ab" adds to its end. Binary mode leaves the CR
    // LF of the built lines unchanged.
    file_ = std::fopen(path.c_str(), mode == Mode::Append ? "ab" : "wb");
    if (!file_) RaiseOpenError(path, false);
}

// Drops the result of fclose, since a destructor should not throw. Call Close to learn whether the
// last buffered bytes were written.
OutputFile::~OutputFile() {
    if (file_) std::fclose(file_);
}

void OutputFile::Put(std::string_view bytes) {
    // Comes before the empty test, so even an empty Put after Close raises error 52.
    if (!file_) Raise(err::BadFileNameOrNumber);
    if (bytes.empty()) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        Raise(err::DeviceIOError);
}

void OutputFile::Close() {
    if (!file_) return;
    int rc = std::fclose(file_);
    // Cleared before the error is raised, so neither the destructor nor a second Close closes the
    // stream again.
    file_ = nullptr;
    if (rc != 0) Raise(err::DeviceIOError);
}

}  // namespace vb
