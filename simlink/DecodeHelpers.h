#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "simlink/FrameFieldTable.h"
#include "simlink/modSkyrend.h"

// Small pieces shared by the FS and X-Plane decoders.
namespace DecodeHelpers {

// Tells the log and status panel 2, once per spell of a field, that a simulator value did not
// fit the field: the field is told again after a tick in which it fitted.
void ReportUnfitValue(const char* field, const vb::Error& e);
// Forgets which fields were told (tests).
void ForgetUnfitValues();

// Marks `target`, the value of the decoder's field `field`, as holding no value of this tick:
// the frame carries it as a value without a reading (UnfitThisTick), which the panel refuses,
// shows as none on every element and says by instrument, once per spell. A value the frame does
// not carry, nor any value worked out from it (Fitting), is told by the link itself at the
// tick's end, so that each fault is said once.
void MarkUnfit(const void* target, const char* field, const vb::Error& e);
// Whether the frame value at `target` did not fit in this tick.
bool UnfitThisTick(const void* target);
// The value at `target`, without a value in this tick, reaches the frame (or a value worked out
// from it does): the panel says it by instrument.
void PassedOn(const void* target);
// Ends the tick once its frame is made: the values without one that reached no instrument are
// told, the marks go, and a field that fitted in this tick is told again when it next does not.
void EndTick();

// Runs one decode statement of the named field. A statement whose conversion fails (a value
// too large for its type, a NaN or an infinity where a whole number is stored, a text that is
// no number, a division by zero) is skipped, the field is told once per spell, and the tick
// goes on with the next statement. With the statement's `target`, the target has no reading in
// this tick's frame; without one it keeps the value of the previous tick.
template <class F>
inline void Guarded(const char* field, F&& statement) {
    try {
        statement();
    } catch (const vb::Error& e) {
        ReportUnfitValue(field, e);
    }
}
template <class T, class F>
inline void Guarded(const char* field, T& target, F&& statement) {
    try {
        statement();
    } catch (const vb::Error& e) {
        MarkUnfit(&target, field, e);
    }
}

// A value computed from `source` has none either while the source did not fit in this tick.
template <class T>
inline const T& Fitting(const T& source) {
    if (UnfitThisTick(&source)) {
        PassedOn(&source);
        vb::Raise(vb::err::Overflow);
    }
    return source;
}

// An X-Plane word of a measured value: the plug-in writes a float that is no number (a NaN, an
// infinity) as the long 0x80000000, which is no value of the word.
inline int32_t Measured(int32_t word) {
    if (word == INT32_MIN) vb::Raise(vb::err::Overflow);
    return word;
}

// A fuel tank's capacity in US gallons: one no tank can have is no value.
inline int32_t TankCapacity(double gallons) {
    if (!(gallons >= 0 && gallons <= FrameFieldTable::kMaxTankCapacityGallons))
        vb::Raise(vb::err::Overflow);
    return static_cast<int32_t>(gallons);
}

// Narrowing as an assignment to a typed variable does it: Integer and Long round half to
// even and overflow out of range, a NaN or an infinity included; Single rounds to the nearest
// float and overflows beyond its range. A NaN or an infinity from the simulator stays what it
// is in a Single or a Double: the frame carries it in its Basic text ("-1.#IND", "1.#INF"),
// which the panel refuses as it refuses any field that does not fit, so that a value that is
// no number is said and never shown as a reading.
inline int16_t ToInteger(double v) {
    if (!std::isfinite(v)) vb::Raise(vb::err::Overflow);
    return vb::CInt(v);
}
inline int32_t ToLong(double v) {
    if (!std::isfinite(v)) vb::Raise(vb::err::Overflow);
    return vb::CLng(v);
}
inline float ToSingle(double v) {
    return vb::CSng(v);
}
inline double ToDouble(double v) {
    return v;
}
// Basic's "/" with a zero divisor.
inline double Divide(double a, double b) {
    if (b == 0) vb::Raise(a == 0 ? vb::err::Overflow : vb::err::DivisionByZero);
    return a / b;
}

// Fix((t - 32) / 1.8) with t and the result as Singles.
inline float FahrenheitToCelsius(float t) {
    return ToSingle(std::trunc((static_cast<double>(t) - 32.0) / 1.8));
}

// A BCD byte: the high nibble times ten plus the low nibble.
inline int16_t Bcd(uint8_t v) {
    return modSkyrend::BcdToDecimal(v);
}

// Little-endian reads from a byte buffer.
inline uint16_t Word(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t Long(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// A station ident: the bytes of a zero-terminated field of `size` bytes, up to the first zero
// byte and never past the field, blanks left out.
inline std::string Ident(const uint8_t* field, size_t size) {
    std::string s;
    for (size_t i = 0; i < size && field[i] != 0; ++i)
        if (field[i] != ' ') s.push_back(static_cast<char>(field[i]));
    return s;
}

// Each ident field (NAV1, NAV2, ADF, ADF2) holds its ident zero-terminated in 6 bytes.
constexpr size_t kIdentFieldSize = 6;

// One clock or time character as a frame word: a blank, a control character or a zero byte
// would split the word or add nothing, so it reads as "0" and the word count stays three.
inline char TimeChar(uint8_t c) {
    return c <= ' ' || c == 0x7F ? '0' : static_cast<char>(c);
}

}  // namespace DecodeHelpers
