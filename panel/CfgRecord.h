#pragma once
// The record form of the gauge .cfg files of the 2D gauges and labels: one record a line, a
// quoted label ending in ": ", a comma and the value (texts quoted, numbers bare with "." as
// the decimal point, yes/no values #TRUE# and #FALSE#), lines ended by CR LF. Files are read
// line by line, so a damaged line costs that record, never the alignment of the records after
// it. The layouts of each gauge kind are in GaugeCfg.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/vb/Variant.h"

namespace cfg {

// One record as read: the label's text and the value (a quoted value is a String, a bare
// number a Double, #TRUE#/#FALSE# a Boolean, a missing value Empty, anything else a String).
struct Record {
    std::string label;
    vb::Variant value;
    std::string text;  // the value as written, without its quotes
    // Same label, and values that a file holds alike (see SameValue).
    bool operator==(const Record& other) const;
};

// Two values a .cfg file cannot tell apart: the same text, or numbers and yes/no values that
// print the same (a Single 40.5 and the Double 40.5 read back from its record).
bool SameValue(const vb::Variant& a, const vb::Variant& b);

// A record's value as the field that takes it needs it. Error 13 (Type mismatch) for a value
// that is no number where a number is wanted; numbers in quotes are read with "." as well.
double AsDouble(const Record& r);
float AsSingle(const Record& r);     // error 6 beyond the Single range
int32_t AsLong(const Record& r);     // nearest, halves to even; error 6 out of range
int16_t AsInteger(const Record& r);  // likewise
std::string AsText(const Record& r);
bool AsBool(const Record& r);  // #TRUE#/#FALSE#, True/False or a number (non-zero is yes)

// A text as a record can hold it: a double quote would end the quoted field early and a line
// break would end the record, shifting every record after it, so the first becomes a single
// quote and the others blanks.
std::string RecordText(std::string_view text);

// Builds the bytes of one .cfg file.
class Writer {
  public:
    // The first record, "Shape: ", whose readers take the whole line: every double quote of the
    // shape's name is removed.
    void Shape(std::string_view shape);
    void Text(std::string_view label, std::string_view text);
    // A number, printed by its own type (a Single keeps 7 digits, a Double 15).
    void Number(std::string_view label, const vb::Variant& number);
    void Bool(std::string_view label, bool value);
    // Texts as Text, Booleans as Bool, anything else as Number.
    void Value(std::string_view label, const vb::Variant& value);

    const std::string& Bytes() const { return bytes_; }

  private:
    void Line(std::string_view label, std::string_view item);
    std::string bytes_;
};

// Reads the records of one .cfg file in order.
class Reader {
  public:
    explicit Reader(std::string bytes);
    // A Windows path (translated once); error 53 when there is no such file.
    static Reader FromFile(const std::string& path);

    // Blank lines are no records: a file that ends in them is at its end.
    bool Eof();

    // The "Shape: " line as its readers take it: the whole line without its first ten
    // characters (the quoted label and the comma), double quotes removed. Error 5 (Invalid
    // procedure call) for a line shorter than ten characters, 62 at the end of the file.
    std::string ShapeLine();
    // The next record; error 62 (Input past end of file) when there is none.
    Record Next();
    // The next record without taking it.
    const Record& Peek();
    // Takes the next record only when its label is the one given.
    std::optional<Record> NextIf(std::string_view label);
    // True when a record follows and carries the label.
    bool NextIs(std::string_view label);

  private:
    std::string LineOf();
    std::string bytes_;
    size_t pos_ = 0;
    std::optional<Record> peeked_;
};

// The record a line holds (its label unquoted, its value converted as Reader::Next does).
Record ParseRecordLine(std::string_view line);

}  // namespace cfg
