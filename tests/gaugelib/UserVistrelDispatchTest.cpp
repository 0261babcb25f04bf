/*
 * Tests how UserVistrel exposes its members to late-bound callers, who reach them by name or by
 * numeric dispatch id. The first two tests read only the static side: the name lookup and the
 * member table. The others create an object and go through Get, Let and Invoke, comparing results
 * with the typed accessors or checking the error number that ErrorOf returns.
 */
#include <gtest/gtest.h>

#include <set>

#include "VistrelTestSupport.h"
#include "gaugelib/UserVistrel.h"

using vistreltest::ErrorOf;

TEST(UserVistrelDispatch, IdsFollowTheInterfaceOrder) {
    struct Case {
        const char* name;
        uint32_t id;
    } cases[] = {
        {"Hwnd", 0x68030121},
        {"CameraPositionX", 0x68030120},
        {"CameraPositionY", 0x6803011F},
        {"GaugeTransparent", 0x6803011E},
        {"ControlTop", 0x6803011D},
        {"NeedleValue", 0x6803005F},
        {"TicValue", 0x68030037},
        {"AnnularColor", 0x680300E6},
        {"AnnularColorA", 0x680300E5},
        {"AdfInRmiMode", 0x68030001},
        {"Enabled", 0x68030000},
        {"Overlays", 0x68030173},
        {"SymbolVar", 0x68030149},
        {"DarkGlareOpacity", 0x68030180},
        {"Render", 0x60030127},
        {"DoSensitivity", 0x6003013D},
        {"Initialise", 0x60030122},
        {"AddIcon", 0x60030148},
    };
    for (const Case& c : cases) {
        auto id = UserVistrel::DispIdOfName(c.name);
        // ASSERT rather than EXPECT, because the next line dereferences the id and an unknown name
        // yields none.
        ASSERT_TRUE(id) << c.name;
        EXPECT_EQ(static_cast<uint32_t>(*id), c.id) << c.name;
    }
    // Lookup ignores case. The loop has already shown that NeedleValue resolves, so two empty
    // results cannot pass here.
    EXPECT_EQ(UserVistrel::DispIdOfName("needlevalue"), UserVistrel::DispIdOfName("NeedleValue"));
    EXPECT_FALSE(UserVistrel::DispIdOfName("NoSuchMember"));
}

TEST(UserVistrelDispatch, TableShape) {
    const auto& members = UserVistrel::Members();
    EXPECT_EQ(members.size(), 365u);
    std::set<int32_t> ids;
    int properties = 0, methods = 0, readOnly = 0, writeOnly = 0, counted = 0;
    for (const MemberInfo& m : members) {
        // insert reports false for an id already in the set, so a duplicate is caught and named.
        EXPECT_TRUE(ids.insert(m.dispId).second) << m.name;
        if (m.access == MemberAccess::Method) {
            ++methods;
            EXPECT_EQ(m.dispId & 0xFFFF0000, 0x60030000) << m.name;
            continue;
        }
        ++properties;
        EXPECT_EQ(m.dispId & 0xFFFF0000, 0x68030000) << m.name;
        // The low word runs from 0 to 0x121 (289), giving 290 slots. As ids are unique, a count of
        // 290 means no gaps; the other 42 of the 332 properties lie above that range.
        if ((m.dispId & 0xFFFF) <= 0x121) ++counted;
        if (m.access == MemberAccess::ReadOnly) ++readOnly;
        if (m.access == MemberAccess::WriteOnly) ++writeOnly;
    }
    EXPECT_EQ(properties, 332);
    EXPECT_EQ(methods, 33);
    EXPECT_EQ(counted, 290);  // the count-down uses 0x121 .. 0x000 once each
    EXPECT_EQ(readOnly, 28);
    EXPECT_EQ(writeOnly, 4);
}

TEST(UserVistrelDispatch, ByIdAndByNameReachTheSameMember) {
    UserVistrel c;
    c.Scales(1);
    std::vector<vb::Variant> args{vb::Variant(42.0)};
    c.Invoke(0x6803005F, InvokeKind::Let, args);
    // The getter returns the scaled value, about 0.733 for 42. Keep this exact factor: pi/180 at
    // full precision differs near the eighth significant digit, which EXPECT_DOUBLE_EQ rejects.
    EXPECT_DOUBLE_EQ(c.NeedleValue(), 42 * 0.0174532930056254);
    EXPECT_EQ(c.Get("NeedleValue").ToDouble(), c.NeedleValue());

    c.Let("Captions", vb::Variant(int16_t{2}));
    // A string argument is converted to the property's numeric type, so "1" reads back as 1.
    c.Let("CaptionID", vb::Variant("1"));
    c.Let("caption", vb::Variant("ALT"));
    EXPECT_EQ(c.Caption(), "ALT");
    EXPECT_EQ(c.CaptionID(), 1);

    c.TicLabelRepeat(1);
    c.TicLabels(2);
    // For an indexed property the index comes first and the new value last; the Get below passes
    // the index alone.
    std::vector<vb::Variant> label{vb::Variant(int16_t{1}), vb::Variant("20")};
    c.Invoke("LabelValue", InvokeKind::Let, label);
    std::vector<vb::Variant> index{vb::Variant(int16_t{1})};
    EXPECT_EQ(c.Invoke("LabelValue", InvokeKind::Get, index).ToString(), "20");

    std::vector<vb::Variant> add{vb::Variant(int16_t{1})};
    c.Invoke(*UserVistrel::DispIdOfName("AddHub"), InvokeKind::Call, add);
    EXPECT_EQ(c.Hubs(), 1);
    EXPECT_EQ(c.HubRadius(), 4.3);

    std::vector<vb::Variant> nav{vb::Variant("VOR")};
    EXPECT_EQ(c.Invoke("SymbolFromLib", InvokeKind::Call, nav).ToString(), "");
}

TEST(UserVistrelDispatch, MissingSidesFailInTheAutomationLayer) {
    UserVistrel c;
    std::vector<vb::Variant> none;
    for (const char* writeOnly : {"ShowNames", "AspectRatio", "MapLabelD3DY", "SymbolVar"})
        EXPECT_EQ(ErrorOf([&] { c.Get(writeOnly); }), 438) << writeOnly;
    EXPECT_EQ(ErrorOf([&] { c.Let("AnnularColorA", vb::Variant(1)); }), 438);
    EXPECT_EQ(ErrorOf([&] { c.Let("BitmapPath", vb::Variant("x")); }), 438);
    // The high word matches a property, but no member has this id, so it fails with 438 just as an
    // unknown name does.
    EXPECT_EQ(ErrorOf([&] { c.Invoke(0x68030999, InvokeKind::Get, none); }), 438);
    EXPECT_EQ(ErrorOf([&] { c.Get("Nothing"); }), 438);
    std::vector<vb::Variant> two{vb::Variant(1), vb::Variant(2)};
    // The member exists and is writable, so the surplus argument gives 450 instead of 438.
    EXPECT_EQ(ErrorOf([&] { c.Invoke("NeedleValue", InvokeKind::Let, two); }), 450);
    // Member errors travel unchanged.
    EXPECT_EQ(ErrorOf([&] { c.Get("OverlayOn"); }), 9);
}
