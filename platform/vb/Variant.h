#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace vb {

// VarType numbers as Basic reports them.
enum class VarType : int {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    String = 8,
    Boolean = 11,
};

struct NullValue {
    bool operator==(const NullValue&) const = default;
};
struct EmptyValue {
    bool operator==(const EmptyValue&) const = default;
};

// A Basic Variant for values whose type is known only at run time (members set by name, ini
// values that are a number or a text, list-input fields). Conversions follow Basic: Empty is
// 0 / "" / False, Null raises error 94 (Invalid use of Null) on conversion, a String converts
// to a number through the locale-aware parse (error 13 when it is no number), numbers narrow
// half to even with error 6.
class Variant {
  public:
    Variant() = default;
    Variant(std::int16_t v) : value_(v) {}
    Variant(std::int32_t v) : value_(v) {}
    Variant(float v) : value_(v) {}
    Variant(double v) : value_(v) {}
    Variant(bool v) : value_(v) {}
    Variant(std::string v) : value_(std::move(v)) {}
    Variant(std::string_view v) : value_(std::string(v)) {}
    Variant(const char* v) : value_(std::string(v)) {}
    Variant(NullValue v) : value_(v) {}
    // Other whole-number types: a Long when the value fits, else a Double.
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, std::int16_t> &&
             !std::same_as<T, std::int32_t>) Variant(T v) {
        if (std::in_range<std::int32_t>(v))
            value_ = static_cast<std::int32_t>(v);
        else
            value_ = static_cast<double>(v);
    }

    static Variant Null() { return Variant(NullValue{}); }

    VarType Type() const;
    bool IsEmpty() const { return Type() == VarType::Empty; }
    bool IsNull() const { return Type() == VarType::Null; }
    bool IsString() const { return Type() == VarType::String; }
    // A number, a Boolean, Empty, or a String that IsNumeric accepts.
    bool IsNumeric() const;
    // A number or a Boolean stored as such (not a String).
    bool HoldsNumber() const;

    std::int16_t ToInteger() const;  // CInt
    std::int32_t ToLong() const;     // CLng
    float ToSingle() const;          // CSng
    double ToDouble() const;         // CDbl
    bool ToBool() const;             // CBool
    std::string ToString() const;    // CStr ("True"/"False" for Booleans, "" for Empty)

    // Direct access for callers that switch on Type().
    const std::string& StringValue() const;  // error 13 unless a String

    // Same type and value.
    bool operator==(const Variant& other) const { return value_ == other.value_; }

  private:
    std::variant<EmptyValue, NullValue, std::int16_t, std::int32_t, float, double, bool,
                 std::string>
        value_;
};

std::string CStr(const Variant& v);
inline std::int16_t CInt(const Variant& v) {
    return v.ToInteger();
}
inline std::int32_t CLng(const Variant& v) {
    return v.ToLong();
}
inline float CSng(const Variant& v) {
    return v.ToSingle();
}
inline double CDbl(const Variant& v) {
    return v.ToDouble();
}
inline bool CBool(const Variant& v) {
    return v.ToBool();
}

}  // namespace vb
