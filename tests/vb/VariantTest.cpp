/*
 * Checks which Basic type a Variant takes from the C++ value it is built from, how it converts to
 * other types, and when two of them are equal. The conversion test runs with a decimal comma,
 * which applies both to reading text and to writing numbers. Conversions that cannot succeed are
 * checked by their error number.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/vb/Error.h"
#include "platform/vb/Variant.h"
#include "platform/win32/NumberFormat.h"

#include "VbTestSupport.h"

namespace {

using vb::Variant;
using vb::VarType;

using vbtest::ErrorOf;

TEST(VariantTest, TypesOfTheConstructors) {
    struct Case {
        Variant v;
        VarType type;
    };
    // A string literal must not end up as Boolean, although C++ converts a pointer to bool
    // readily. Integers without a type of their own go to one that can hold them: a byte becomes
    // Long, and 2 to the power 40, too large for 32 bits, becomes Double.
    const Case cases[] = {
        {Variant(), VarType::Empty},
        {Variant::Null(), VarType::Null},
        {Variant(static_cast<std::int16_t>(1)), VarType::Integer},
        {Variant(1), VarType::Long},
        {Variant(1.0f), VarType::Single},
        {Variant(1.0), VarType::Double},
        {Variant(true), VarType::Boolean},
        {Variant("s"), VarType::String},
        {Variant(std::uint8_t{7}), VarType::Long},
        {Variant(std::int64_t{1} << 40), VarType::Double},
        {Variant(std::string("s")), VarType::String},
    };
    for (const auto& c : cases) EXPECT_EQ(c.v.Type(), c.type);
}

TEST(VariantTest, ConversionsFollowBasic) {
    win32::NumberFormat::Scope comma(',');
    EXPECT_EQ(Variant().ToString(), "");
    EXPECT_EQ(Variant().ToDouble(), 0);
    EXPECT_FALSE(Variant().ToBool());
    EXPECT_EQ(Variant(true).ToInteger(), -1);
    EXPECT_EQ(Variant(true).ToString(), "True");
    // Halves go to the even neighbour: 2.5 gives 2, and "3,5" further down gives 4.
    EXPECT_EQ(Variant(2.5).ToInteger(), 2);
    EXPECT_EQ(Variant(2.5).ToString(), "2,5");
    EXPECT_EQ(Variant(0.1f).ToString(), "0,1");
    // Text shows the short form "0,1", but the number keeps the Single's full binary value, about
    // 0.1000000015, so comparing with 0.1 would fail.
    EXPECT_EQ(Variant(0.1f).ToDouble(), static_cast<double>(0.1f));
    EXPECT_EQ(Variant(-7).ToString(), "-7");
    EXPECT_EQ(Variant("12,5").ToDouble(), 12.5);
    EXPECT_EQ(Variant("3,5").ToInteger(), 4);
    EXPECT_TRUE(Variant("True").ToBool());
    EXPECT_TRUE(Variant("12,5").IsNumeric());
    EXPECT_FALSE(Variant("abc").IsNumeric());
    EXPECT_TRUE(Variant().IsNumeric());
    EXPECT_FALSE(Variant::Null().IsNumeric());
    // HoldsNumber looks at the stored type, IsNumeric at whether the value can be read as a
    // number; the text "1" is therefore not a held number.
    EXPECT_TRUE(Variant(1).HoldsNumber());
    EXPECT_FALSE(Variant("1").HoldsNumber());
    EXPECT_EQ(vb::CStr(Variant(1.5)), "1,5");
    EXPECT_EQ(ErrorOf([] { Variant("abc").ToDouble(); }), vb::err::TypeMismatch);
    // Integer is 16 bits wide and ends at 32767.
    EXPECT_EQ(ErrorOf([] { Variant(40000).ToInteger(); }), vb::err::Overflow);
    EXPECT_EQ(ErrorOf([] { Variant::Null().ToString(); }), vb::err::InvalidUseOfNull);
    EXPECT_EQ(ErrorOf([] { Variant(1).StringValue(); }), vb::err::TypeMismatch);
}

// No conversion takes place before comparing, so a Long 1 and a Double 1 differ.
TEST(VariantTest, EqualityNeedsSameTypeAndValue) {
    EXPECT_EQ(Variant(1), Variant(1));
    EXPECT_NE(Variant(1), Variant(1.0));
    EXPECT_NE(Variant("1"), Variant(1));
    EXPECT_EQ(Variant::Null(), Variant::Null());
}

}  // namespace
