#include "platform/vb/Variant.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

namespace vb {

namespace {

// Joins several lambdas into one visitor. A lambda naming the exact type wins over the generic
// auto one, which takes only the types left over.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

VarType Variant::Type() const {
    // The cases follow the order of the alternatives in value_'s declaration, so a change there
    // must be made here too. The last, std::string, falls to default.
    switch (value_.index()) {
        case 0:
            return VarType::Empty;
        case 1:
            return VarType::Null;
        case 2:
            return VarType::Integer;
        case 3:
            return VarType::Long;
        case 4:
            return VarType::Single;
        case 5:
            return VarType::Double;
        case 6:
            return VarType::Boolean;
        default:
            return VarType::String;
    }
}

bool Variant::HoldsNumber() const {
    VarType t = Type();
    return t == VarType::Integer || t == VarType::Long || t == VarType::Single ||
           t == VarType::Double || t == VarType::Boolean;
}

bool Variant::IsNumeric() const {
    if (IsEmpty() || HoldsNumber()) return true;
    // The vb:: is needed: inside the class the plain name finds the member, which takes no
    // argument.
    if (IsString()) return vb::IsNumeric(std::get<std::string>(value_));
    return false;
}

double Variant::ToDouble() const {
    // bool needs its own case, as the generic cast would turn True into 1 instead of Basic's -1.
    return std::visit(Overloaded{
                          [](const EmptyValue&) -> double { return 0; },
                          [](const NullValue&) -> double { Raise(err::InvalidUseOfNull); },
                          [](bool b) -> double { return b ? -1 : 0; },
                          [](const std::string& s) -> double { return CDbl(s); },
                          [](auto v) -> double { return static_cast<double>(v); },
                      },
                      value_);
}

std::int16_t Variant::ToInteger() const {
    return CInt(ToDouble());
}
// A double holds each 32-bit whole number exactly, so the detour loses nothing.
std::int32_t Variant::ToLong() const {
    return CLng(ToDouble());
}
float Variant::ToSingle() const {
    return CSng(ToDouble());
}

// Numbers are tested unrounded: 0.4 gives True, though ToLong makes it 0.
bool Variant::ToBool() const {
    return std::visit(Overloaded{
                          [](const EmptyValue&) -> bool { return false; },
                          [](const NullValue&) -> bool { Raise(err::InvalidUseOfNull); },
                          [](bool b) { return b; },
                          [](const std::string& s) { return CBool(s); },
                          [](auto v) -> bool { return v != 0; },
                      },
                      value_);
}

std::string Variant::ToString() const {
    return std::visit(Overloaded{
                          [](const EmptyValue&) -> std::string { return {}; },
                          [](const NullValue&) -> std::string { Raise(err::InvalidUseOfNull); },
                          [](bool b) { return CStr(b); },
                          [](const std::string& s) { return s; },
                          [](float f) { return CStr(f); },
                          [](double d) { return CStr(d); },
                          [](auto v) { return CStr(v); },
                      },
                      value_);
}

// The reference points into this Variant and lasts only until it is changed or destroyed.
const std::string& Variant::StringValue() const {
    if (!IsString()) Raise(err::TypeMismatch);
    return std::get<std::string>(value_);
}

std::string CStr(const Variant& v) {
    return v.ToString();
}

}  // namespace vb
