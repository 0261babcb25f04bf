/*
 * Turns labelled values into text lines of the form "label",item and back. Writer appends finished
 * lines to one buffer; Reader walks a buffer held in memory, with at most one parsed record kept
 * ahead for Peek, NextIs and NextIf. A parsed Record keeps both the item's characters and a typed
 * value, and the As functions convert that value when asked, raising an error where it does not
 * fit. Writer and Reader depend on each other's quoting rules and must change together.
 */
#include "panel/CfgRecord.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/vb/Strings.h"
#include "platform/win32/Path.h"

namespace cfg {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The result is a view into the caller's characters, so these must outlive it.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (vb::UCaseChar(a[i]) != vb::UCaseChar(b[i])) return false;
    return true;
}

// A number written into a file, read with "." whatever the locale.
std::optional<double> InvariantNumber(std::string_view text) {
    vb::Variant v = vb::ListReader(std::string(text)).InputVariant();
    // A result that is still a string is refused even if its text looks numeric.
    if (v.HoldsNumber() && !v.IsString()) return v.ToDouble();
    return std::nullopt;
}

}  // namespace

// Text equals only text, so "1" and 1 differ. Other values are compared as they would be written,
// so an Integer 1 equals the Double 1 that ParseRecordLine makes of it.
bool SameValue(const vb::Variant& a, const vb::Variant& b) {
    if (a.IsString() || b.IsString())
        return a.IsString() && b.IsString() && a.StringValue() == b.StringValue();
    return vb::WriteItem(a) == vb::WriteItem(b);
}

bool Record::operator==(const Record& other) const {
    // The raw text takes no part: two spellings of the same number are equal.
    return label == other.label && SameValue(value, other.value);
}

// --- values --------------------------------------------------------------------------------

double AsDouble(const Record& r) {
    // An empty value counts as 0, but a blank string raises TypeMismatch, as does text that is no
    // number. The string " 2.5 " gives 2.5.
    switch (r.value.Type()) {
        case vb::VarType::Empty:
            return 0;
        case vb::VarType::String: {
            std::string_view t = TrimBlanks(r.value.StringValue());
            if (t.empty()) vb::Raise(vb::err::TypeMismatch);
            if (std::optional<double> v = InvariantNumber(t)) return *v;
            vb::Raise(vb::err::TypeMismatch);
        }
        default:
            return r.value.ToDouble();
    }
}

float AsSingle(const Record& r) {
    return vb::CSng(AsDouble(r));
}

// CLng rounds, with halves going to the even number (2.5 gives 2), and raises an error outside the
// 32-bit range.
int32_t AsLong(const Record& r) {
    return vb::CLng(AsDouble(r));
}

int16_t AsInteger(const Record& r) {
    return vb::CInt(AsDouble(r));
}

// A number comes back as the characters read from the file, so 1.50 stays "1.50".
std::string AsText(const Record& r) {
    if (r.value.IsString()) return r.value.StringValue();
    if (r.value.Type() == vb::VarType::Boolean) return r.value.ToBool() ? "True" : "False";
    return r.text;
}

// Text may spell the value as a word or a mark in either case; everything else goes through
// AsDouble, so "1" is true, an empty value is false and a blank string raises TypeMismatch.
bool AsBool(const Record& r) {
    if (r.value.Type() == vb::VarType::Boolean) return r.value.ToBool();
    if (r.value.IsString()) {
        std::string_view t = TrimBlanks(r.value.StringValue());
        if (EqualsNoCase(t, "True") || EqualsNoCase(t, "#TRUE#")) return true;
        if (EqualsNoCase(t, "False") || EqualsNoCase(t, "#FALSE#")) return false;
    }
    return AsDouble(r) != 0;
}

// The format has no escape for a quote, and a line break would split the record, so both are
// replaced one for one: 5" becomes 5'.
std::string RecordText(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '"')
            c = '\'';
        else if (c == '\r' || c == '\n')
            c = ' ';
    }
    return out;
}

// --- writing -------------------------------------------------------------------------------

void Writer::Line(std::string_view label, std::string_view item) {
    // The label is cleaned here but the item is appended as it is, so the caller must have quoted
    // and cleaned it.
    bytes_ += '"';
    bytes_ += RecordText(label);
    bytes_ += "\",";
    bytes_ += item;
    bytes_ += "\r\n";
}

void Writer::Shape(std::string_view shape) {
    std::string name;
    for (char c : shape)
        if (c != '"') name += c == '\r' || c == '\n' ? ' ' : c;
    // With its quotes and comma this label takes ten characters, exactly the prefix ShapeLine
    // skips; a different label would break reading.
    Line("Shape: ", "\"" + name + "\"");
}

void Writer::Text(std::string_view label, std::string_view text) {
    Line(label, "\"" + RecordText(text) + "\"");
}

void Writer::Number(std::string_view label, const vb::Variant& number) {
    if (number.IsString()) vb::Raise(vb::err::TypeMismatch);
    // An empty value is written as 0, which matches AsDouble, and is read back as a number.
    Line(label, vb::WriteItem(number.IsEmpty() ? vb::Variant(int16_t{0}) : number));
}

void Writer::Bool(std::string_view label, bool value) {
    Line(label, value ? "#TRUE#" : "#FALSE#");
}

void Writer::Value(std::string_view label, const vb::Variant& value) {
    if (value.IsString())
        Text(label, value.StringValue());
    else if (value.Type() == vb::VarType::Boolean)
        Bool(label, value.ToBool());
    else
        Number(label, value);
}

// --- reading -------------------------------------------------------------------------------

Record ParseRecordLine(std::string_view line) {
    // For example, "Width: ",12.5 gives the label with its trailing blank, the text 12.5 and a
    // numeric value. Blanks in a quoted label are kept; an unquoted label is trimmed.
    Record r;
    size_t pos = 0;
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    // The label: a quoted text, or (in a hand-made file) everything up to the first comma.
    if (pos < line.size() && line[pos] == '"') {
        size_t close = line.find('"', pos + 1);
        // Without a closing quote the label takes the whole rest of the line and the value stays
        // unset.
        if (close == std::string_view::npos) close = line.size();
        r.label = std::string(line.substr(pos + 1, close - pos - 1));
        pos = close < line.size() ? close + 1 : close;
        size_t comma = line.find(',', pos);
        pos = comma == std::string_view::npos ? line.size() : comma + 1;
    } else {
        size_t comma = line.find(',', pos);
        size_t end = comma == std::string_view::npos ? line.size() : comma;
        r.label = std::string(TrimBlanks(line.substr(pos, end - pos)));
        pos = comma == std::string_view::npos ? line.size() : comma + 1;
    }
    std::string_view rest = TrimBlanks(line.substr(pos));
    if (rest.empty()) return r;
    if (rest.front() == '"') {
        // The text ends at the next quote, or at the line's end if there is none. A quoted "12"
        // stays a string, and characters after the closing quote are dropped.
        size_t close = rest.find('"', 1);
        r.text = std::string(
            rest.substr(1, close == std::string_view::npos ? rest.size() - 1 : close - 1));
        r.value = vb::Variant(r.text);
        return r;
    }
    // A bare value runs to the line's end (a second comma would start a field no record has).
    size_t comma = rest.find(',');
    r.text = std::string(TrimBlanks(rest.substr(0, comma)));
    if (EqualsNoCase(r.text, "#TRUE#")) {
        r.value = vb::Variant(true);
    } else if (EqualsNoCase(r.text, "#FALSE#")) {
        r.value = vb::Variant(false);
    } else if (std::optional<double> v = r.text.empty() ? std::nullopt : InvariantNumber(r.text)) {
        r.value = vb::Variant(*v);
    } else {
        // A bare word that is neither mark nor number is kept as text instead of failing the line.
        r.value = vb::Variant(r.text);
    }
    return r;
}

Reader::Reader(std::string bytes) : bytes_(std::move(bytes)) {}

Reader Reader::FromFile(const std::string& path) {
    std::string native = win32::Path::Native(path);
    if (native.empty()) vb::Raise(vb::err::BadFileName);
    return Reader(vb::ReadAllBytes(native));
}

bool Reader::Eof() {
    // A record held by Peek is still unread, even when pos_ has reached the end.
    if (peeked_) return false;
    // Blank lines hold no record.
    size_t p = pos_;
    while (p < bytes_.size() && (IsBlank(bytes_[p]) || bytes_[p] == '\r' || bytes_[p] == '\n')) ++p;
    return p >= bytes_.size();
}

// CR LF, a lone CR and a lone LF each end a line, and the line end is consumed but not returned.
std::string Reader::LineOf() {
    size_t start = pos_;
    while (pos_ < bytes_.size() && bytes_[pos_] != '\r' && bytes_[pos_] != '\n') ++pos_;
    std::string line = bytes_.substr(start, pos_ - start);
    if (pos_ < bytes_.size() && bytes_[pos_] == '\r') ++pos_;
    if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
    return line;
}

std::string Reader::ShapeLine() {
    // Once a record has been peeked its raw line is gone, so the shape must be read before Peek or
    // NextIs is used on it.
    if (peeked_ || Eof()) vb::Raise(vb::err::InputPastEndOfFile);
    std::string line = LineOf();
    if (line.size() < 10) vb::Raise(vb::err::InvalidProcedureCall);
    std::string shape;
    // For "Shape: ","Dial" this starts at the second field's quote and returns Dial. The prefix is
    // skipped by length, without checking its words.
    for (size_t i = 10; i < line.size(); ++i)
        if (line[i] != '"') shape += line[i];
    return shape;
}

Record Reader::Next() {
    if (peeked_) {
        Record r = std::move(*peeked_);
        // Moving the record out does not empty the optional; without the reset it would be handed
        // out again.
        peeked_.reset();
        return r;
    }
    // Eof looks past blank lines, so passing this test means the loop below finds a line with
    // content.
    if (Eof()) vb::Raise(vb::err::InputPastEndOfFile);
    std::string line;
    do {
        line = LineOf();
    } while (TrimBlanks(line).empty());
    return ParseRecordLine(line);
}

// The reference points into peeked_ and holds until Next takes the record. At the end of the data
// Next raises its error.
const Record& Reader::Peek() {
    if (!peeked_) peeked_ = Next();
    return *peeked_;
}

bool Reader::NextIs(std::string_view label) {
    // Eof is tested first because Peek would raise at the end. The label must match exactly,
    // including case and trailing blanks.
    return !Eof() && Peek().label == label;
}

// Meant for optional records: one with another label stays in place for the following call.
std::optional<Record> Reader::NextIf(std::string_view label) {
    if (!NextIs(label)) return std::nullopt;
    return Next();
}

}  // namespace cfg
