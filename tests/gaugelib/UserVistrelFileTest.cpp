// Gauge definition files: loading the fixture, saving and loading again, the rules the loader
// applies, and what a failed or foreign save must not do.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "VistrelTestSupport.h"
#include "gaugelib/GaugeFileKeys.h"
#include "gaugelib/IniDocument.h"
#include "gaugelib/UserVistrel.h"
#include "platform/d3d8/D3DX.h"
#include "platform/d3d8/RecordingDevice.h"
#include "platform/vb/Conversions.h"
#include "platform/win32/FileReplace.h"
#include "platform/win32/NumberFormat.h"
#include "platform/win32/PrivateProfile.h"

using vistreltest::ErrorOf;
using vistreltest::TempFolder;

namespace {

constexpr double kK = 0.0174532930056254;

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(SKYREND_FIXTURES) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A data folder with the fixture gauge in Cockpits\B737 and some of its images (a real picture
// each: one that cannot be decoded is drawn without, as one that is missing).
class GaugeFileTest : public ::testing::Test {
  protected:
    GaugeFileTest() {
        dir.Write("Cockpits/B737/Asi2.ini", Fixture("Asi2.ini"));
        std::ifstream in(std::string(SKYREND_SOURCE_DIR) + "/data/GBmp/Generic/Asi_A_1/hub.png",
                         std::ios::binary);
        const std::string png(std::istreambuf_iterator<char>(in), {});
        for (const char* image : {"face.png", "bug.png", "needle.png"})
            dir.Write(std::string("GBmp/Boeing/Asi_A_1/") + image, png);
        dir.Write("GBmp/secret.png", png);
        dir.Write("Imagery/Frames/round.png", png);
        win32::FlushPrivateProfileCache();
    }
    void Prepare(UserVistrel& c) {
        c.AvionelPath(dir.Path());
        c.CockpitPath("Cockpits\\B737");
    }
    std::string GaugeText(const std::string& name) {
        return dir.Read("Cockpits/B737/" + name + ".ini");
    }

    TempFolder dir;
};

// Every readable member of two controls, read the same way on both: the values, or the error
// a read raises, must agree.
void ExpectSameState(UserVistrel& a, UserVistrel& b) {
    for (const MemberInfo& m : UserVistrel::Members()) {
        if (m.access != MemberAccess::ReadWrite && m.access != MemberAccess::ReadOnly) continue;
        std::string name = m.name;
        if (name == "Hwnd") continue;
        vb::Variant va, vbv;
        int ea = ErrorOf([&] { va = a.Get(name); });
        int eb = ErrorOf([&] { vbv = b.Get(name); });
        EXPECT_EQ(ea, eb) << name;
        if (ea == 0 && eb == 0) {
            EXPECT_EQ(va, vbv) << name;
        }
    }
}

// The same comparison for every element of the counted kinds and every tic label.
void ExpectSameGauge(UserVistrel& a, UserVistrel& b) {
    ASSERT_EQ(a.Annulars(), b.Annulars());
    int16_t most = std::max({a.Annulars(), a.Bugs(), a.Captions(), a.Hubs(), a.Icons(), a.Needles(),
                             a.tics(), a.Scales(), a.Fonts()});
    for (int16_t i = 0; i < most; ++i) {
        for (UserVistrel* c : {&a, &b}) {
            c->AnnularID(i), c->BugID(i), c->CaptionID(i), c->HubID(i), c->IconID(i);
            c->NeedleID(i), c->TicID(i), c->ScaleID(i), c->FontID(i);
        }
        ExpectSameState(a, b);
    }
    for (int16_t i = 0; i < a.tics(); ++i) {
        a.TicID(i), b.TicID(i);
        ASSERT_EQ(a.TicLabels(), b.TicLabels());
        for (int16_t j = 0; j < a.TicLabels(); ++j)
            EXPECT_EQ(a.LabelValue(vb::Variant(j)), b.LabelValue(vb::Variant(j)));
    }
}

}  // namespace

TEST_F(GaugeFileTest, LoadsTheFixture) {
    UserVistrel c;
    Prepare(c);
    EXPECT_FALSE(c.ReadIniFile("Asi2"));
    EXPECT_EQ(c.Family(), "Boeing");
    EXPECT_EQ(c.CodeBase(), "Collins");
    EXPECT_EQ(c.Captions(), 2);
    std::string images = dir.Path() + "\\GBmp\\Boeing\\Asi_A_1";
    EXPECT_EQ(c.BitmapPath(), images);
    EXPECT_EQ(c.MapBitmapPath(), dir.Path() + "\\MBmp\\Boeing\\");
    EXPECT_EQ(c.BackPicture(), images + "\\face.png");
    EXPECT_TRUE(c.HasBackImage());
    EXPECT_EQ(c.MaskPicture(), images + "\\");
    EXPECT_FALSE(c.HasMaskImage());
    EXPECT_TRUE(c.HasFrameImage());
    EXPECT_EQ(c.FramePicture(), dir.Path() + "\\Imagery\\Frames\\round.png");
    EXPECT_NEAR(c.CameraDistanceFactor(), 1.0f, 1e-6);
    EXPECT_EQ(c.CameraPositionX(), 0.5f);
    EXPECT_EQ(c.BlackGaugeEnabled(), -1);
    EXPECT_TRUE(c.AdfInRmiMode());

    // Captions: the legacy centring key, the empty text, the right alignment.
    EXPECT_EQ(c.CaptionAlign(), "C");
    c.CaptionID(1);
    EXPECT_EQ(c.Caption(), " ");
    EXPECT_EQ(c.CaptionAlign(), "R");
    EXPECT_EQ(c.CaptionXRight(), "12.5");
    EXPECT_TRUE(c.FontBold());
    EXPECT_EQ(c.FontSize(), 16.0f);

    // Angles in the file are degrees: the scales are 360 by 360 while the gauge loads.
    EXPECT_DOUBLE_EQ(c.NeedleValue(), 135 * kK);
    EXPECT_NEAR(c.BugValue(), 40, 1e-12);
    EXPECT_TRUE(c.HasBugImage());
    EXPECT_EQ(c.NeedleParameter(), "42");
    EXPECT_EQ(c.Shapes().digitals.slots[0]->Caption(), "135");
    // No fitted curve: a straight one with breakpoints at a third, a half and three quarters.
    EXPECT_EQ(c.NeedleX2(), 100.0f);
    EXPECT_EQ(c.NeedleX3(), 150.0f);
    EXPECT_EQ(c.NeedleX4(), 225.0f);
    EXPECT_EQ(c.NeedleM3(), 1.0f);

    EXPECT_EQ(c.ScaleClipMinRaw(), 21.71573f);
    EXPECT_NEAR(c.TicStopValue(), 300 * kK, 1e-15);
    EXPECT_EQ(c.TicLabels(), 3);
    EXPECT_EQ(c.LabelValue(vb::Variant(1)), "05");  // texts stay as written
    EXPECT_EQ(c.LabelValue(vb::Variant(2)), "1,5");

    // A name that climbs out of the image folder is no image, even where a file exists.
    EXPECT_EQ(c.HubImage(), images + "\\");
    EXPECT_FALSE(c.HasHubImage());
    EXPECT_FALSE(c.HasIconImage());

    EXPECT_EQ(c.NeedleID(), 0);
    EXPECT_EQ(c.TicID(), 0);
    EXPECT_EQ(c.Shapes().tics.slots[0]->ClassType(), "Tic");
    EXPECT_EQ(c.Shapes().digitals.slots[0]->CaptionAlign(), "C");
    EXPECT_FLOAT_EQ(c.Shapes().needles.slots[0]->LinScale(), 1.25f);
    EXPECT_FLOAT_EQ(c.Shapes().hubs.slots[0]->LinScale(), 0.0f);
}

// A gauge set up on its own (the ND in a new mode) reads its file's pictures, builds its scene
// from them without decoding them again, and draws: after its first frame they are not held on,
// as they were until the next panel load.
TEST_F(GaugeFileTest, AGaugeSetUpOnItsOwnHoldsItsPicturesUntilItsFirstFrame) {
    d3d8::ClearImageCache();
    UserVistrel c;
    Prepare(c);
    EXPECT_FALSE(c.ReadIniFile("Asi2"));
    const uint64_t decoded = d3d8::ImageDecodeCount();
    EXPECT_GT(decoded, 0u);
    d3d8::PresentParameters p;
    p.BackBufferWidth = p.BackBufferHeight = 16;
    d3d8::RecordingDevice device(p);
    const std::string face =
        (std::filesystem::path(dir.Path()) / "GBmp/Boeing/Asi_A_1/face.png").string();
    auto load = [&](uint32_t size) {
        d3d8::CreateTextureFromFileEx(device, face, size, size, d3d8::D3DX_DEFAULT, 0,
                                      d3d8::D3DFMT_UNKNOWN, d3d8::D3DPOOL_MANAGED,
                                      d3d8::D3DX_FILTER_BOX, d3d8::D3DX_FILTER_POINT, 0)
            ->PixelAt(0, 0);
    };
    load(3);
    EXPECT_EQ(d3d8::ImageDecodeCount(), decoded);
    device.Present();
    load(5);
    EXPECT_EQ(d3d8::ImageDecodeCount(), decoded + 1);
    // Within a panel's load its frames hold them.
    {
        const d3d8::PictureLoad panel;
        load(6);
        device.Present();
        load(7);
        EXPECT_EQ(d3d8::ImageDecodeCount(), decoded + 1);
    }
    load(8);
    EXPECT_EQ(d3d8::ImageDecodeCount(), decoded + 2);
}

TEST_F(GaugeFileTest, SaveAndLoadAgainKeepsTheGauge) {
    UserVistrel a;
    Prepare(a);
    a.ReadIniFile("Asi2");
    ASSERT_TRUE(a.WriteIniFile("Asi2", true));
    std::string first = GaugeText("Asi2");
    UserVistrel b;
    Prepare(b);
    b.ReadIniFile("Asi2");
    ExpectSameGauge(a, b);

    // A second save of the reloaded gauge writes the same text: nothing drifts.
    ASSERT_TRUE(b.WriteIniFile("Asi2", true));
    EXPECT_EQ(GaugeText("Asi2"), first);
    EXPECT_NE(first.find("NeedleValue=135\r\n"), std::string::npos);
    EXPECT_NE(first.find("TicStopValue=300\r\n"), std::string::npos);
    EXPECT_NE(first.find("BugValue=40\r\n"), std::string::npos);
    EXPECT_NE(first.find("BackPicture=face.png\r\n"), std::string::npos);
    EXPECT_NE(first.find("FontBold=-1\r\n"), std::string::npos);
}

TEST_F(GaugeFileTest, FilesWrittenInACommaLocaleLoadAnywhere) {
    UserVistrel a;
    Prepare(a);
    a.ReadIniFile("Asi2");
    {
        win32::NumberFormat::Scope comma(',', '.');
        ASSERT_TRUE(a.WriteIniFile("Asi5", true));
    }
    std::string text = GaugeText("Asi5");
    // The scale the gauge keeps as a Single is written as one: 1.1, with "." in any locale.
    EXPECT_NE(text.find("BackPicScale=1.1\r\n"), std::string::npos);
    EXPECT_NE(text.find("AnnularOffset=0.5\r\n"), std::string::npos);
    for (char grouping : {'.', ' '}) {
        win32::NumberFormat::Scope comma(',', grouping);
        UserVistrel b;
        Prepare(b);
        b.ReadIniFile("Asi5");
        UserVistrel ref;
        Prepare(ref);
        ref.ReadIniFile("Asi5");
        ExpectSameGauge(ref, b);
        b.AnnularID(0);
        EXPECT_EQ(b.AnnularOffset(), 0.5f) << grouping;
        EXPECT_EQ(b.BackPicScale(), static_cast<double>(1.1f)) << grouping;
    }
}

TEST_F(GaugeFileTest, AircraftTypeMovesToCodeBase) {
    std::string text = Fixture("Asi2.ini");
    text.replace(text.find("CodeBase=Collins"), 16, "AircraftType=B737");
    dir.Write("Cockpits/B737/Old1.ini", text);
    win32::FlushPrivateProfileCache();
    UserVistrel c;
    Prepare(c);
    c.ReadIniFile("Old1");
    EXPECT_EQ(c.CodeBase(), "Boeing");
    EXPECT_EQ(c.AircraftType(), "");
    win32::FlushPrivateProfileCache();
    std::string after = GaugeText("Old1");
    EXPECT_NE(after.find("AircraftType=\r\n"), std::string::npos);
    EXPECT_NE(after.find("CodeBase=Boeing\r\n"), std::string::npos);
}

TEST_F(GaugeFileTest, LoaderFailuresAndDefaults) {
    struct Case {
        const char* what;
        const char* find;
        const char* replace;
        int error;
    } cases[] = {
        {"missing count", "Annulars=1\r\n", "", 13},
        {"empty radius", "TicInnerRadius=16", "TicInnerRadius=", 13},
        {"curve key missing", "NeedleStopvalue=0", "NeedleStopvalue=0\r\nNeedleHasSens=True", 13},
        {"needle scale outside", "NeedleScaleID=0", "NeedleScaleID=4", 9},
    };
    for (const Case& k : cases) {
        std::string text = Fixture("Asi2.ini");
        text.replace(text.find(k.find), std::string(k.find).size(), k.replace);
        dir.Write("Cockpits/B737/Bad.ini", text);
        win32::FlushPrivateProfileCache();
        UserVistrel c;
        Prepare(c);
        EXPECT_EQ(ErrorOf([&] { c.ReadIniFile("Bad"); }), k.error) << k.what;
    }
    UserVistrel missing;
    Prepare(missing);
    missing.QuadSize(3);
    EXPECT_EQ(ErrorOf([&] { missing.ReadIniFile("Nowhere"); }), 13);
    EXPECT_EQ(missing.QuadSize(), 3.0f);
    EXPECT_EQ(ErrorOf([&] { missing.ReadIniFile("..\\Asi2"); }), 64);
    EXPECT_EQ(ErrorOf([&] { missing.WriteIniFile("A*"); }), 64);
}

// What a failed load says of its first cause: a key absent or empty is missing, and where the
// file was cut off (no line end at its end, or its last tic ring's section gone) the file ends
// early; a value that is no number is a type mismatch of its key. Each is error 13.
TEST_F(GaugeFileTest, AFailedLoadSaysItsFirstCause) {
    const std::string whole = Fixture("Asi2.ini");
    const size_t radius = whole.find("TicInnerRadius=16");
    ASSERT_NE(radius, std::string::npos);
    const struct Case {
        const char* what;
        std::string text;
        const char* said;
    } cases[] = {
        {"an empty value", std::string(whole).replace(radius, 17, "TicInnerRadius="),
         "[Tic0] TicInnerRadius is missing"},
        {"no number", std::string(whole).replace(radius, 17, "TicInnerRadius=wide"),
         "[Tic0] TicInnerRadius: Type mismatch"},
        {"cut in a line", whole.substr(0, radius + 9),
         "the file ends early ([Tic0] TicInnerRadius is missing)"},
        {"cut at a line end", whole.substr(0, whole.find("[Tic0]")),
         "the file ends early ([Tic0] TicON is missing)"},
    };
    for (const Case& k : cases) {
        dir.Write("Cockpits/B737/Bad.ini", k.text);
        win32::FlushPrivateProfileCache();
        UserVistrel c;
        Prepare(c);
        try {
            c.ReadIniFile("Bad");
            ADD_FAILURE() << k.what << ": loaded";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), 13) << k.what;
            EXPECT_EQ(e.Description(), k.said) << k.what;
        }
    }
}

// Damaged counts: one beyond what a gauge holds stops the load before anything is made for it;
// a negative one sizes nothing and the rest of the gauge loads.
TEST_F(GaugeFileTest, CountsBeyondAnyGaugeAreRefusedBeforeAnythingIsMade) {
    struct Case {
        const char* find;
        const char* replace;
        int error;
    } cases[] = {
        {"Needles=1\r\n", "Needles=2000000000\r\n", 6},
        {"Annulars=1\r\n", "Annulars=30000\r\n", 6},
        {"tics=1\r\n", "tics=513\r\n", 6},
        {"TicLabels=3\r\n", "TicLabels=32767\r\n", 6},
        {"TicDelta=10\r\n", "TicDelta=0.001\r\n", 6},  // 300001 tics
        {"TicDelta=10\r\n", "TicDelta=0.05\r\n", 0},   // 6001 tics
        {"tics=1\r\n", "tics=-5\r\n", 0},
        {"Captions=2\r\n", "Captions=-1\r\n", 0},
    };
    for (const Case& k : cases) {
        std::string text = Fixture("Asi2.ini");
        text.replace(text.find(k.find), std::string(k.find).size(), k.replace);
        dir.Write("Cockpits/B737/Bad.ini", text);
        win32::FlushPrivateProfileCache();
        UserVistrel c;
        Prepare(c);
        EXPECT_EQ(ErrorOf([&] { c.ReadIniFile("Bad"); }), k.error) << k.replace;
        for (const ElementTable* t : {&c.Shapes().annulars, &c.Shapes().needles, &c.Shapes().tics})
            EXPECT_LE(t->Size(), 1u) << k.replace;
        c.TicID(0);
        EXPECT_LE(c.TicLabels(), 3) << k.replace;
        if (k.error == 0) {
            // Everything else is there, and the gauge saves and loads again as it is.
            c.ScaleID(0);
            EXPECT_EQ(c.ScaleMaxValue(), 300.0) << k.replace;
            EXPECT_EQ(c.Needles(), 1) << k.replace;
            ASSERT_TRUE(c.WriteIniFile("Bad", true));
            UserVistrel again;
            Prepare(again);
            EXPECT_EQ(ErrorOf([&] { again.ReadIniFile("Bad"); }), 0) << k.replace;
            ExpectSameGauge(c, again);
        }
    }
}

TEST_F(GaugeFileTest, AFailedSaveKeepsTheOldFile) {
    UserVistrel c;
    Prepare(c);
    c.ReadIniFile("Asi2");
    std::string before = GaugeText("Asi2");
    // The save's own scratch file cannot be made: the save fails and the gauge stays.
    c.GaugeName("Changed");
    {
        win32::FileFaults faults;
        faults.createError = EACCES;
        win32::FileFaultScope scope(faults);
        EXPECT_FALSE(c.WriteIniFile("Asi2", true));
    }
    EXPECT_EQ(GaugeText("Asi2"), before);
    EXPECT_TRUE(c.WriteIniFile("Asi2", false));
    EXPECT_NE(GaugeText("Asi2").find("GaugeName=Changed"), std::string::npos);
    // A save of the whole gauge drops what its counts no longer hold, but not the panel
    // program's keys; so does a fresh save.
    EXPECT_EQ(GaugeText("Asi2").find("LabelValue3"), std::string::npos);
    EXPECT_NE(GaugeText("Asi2").find("RmiMode=True"), std::string::npos);
    EXPECT_TRUE(c.WriteIniFile("Asi2", true));
    EXPECT_EQ(GaugeText("Asi2").find("LabelValue3"), std::string::npos);
    EXPECT_NE(GaugeText("Asi2").find("RmiMode=True"), std::string::npos);

    // A text the file cannot hold spoils the whole save, by either writer: nothing is stored.
    std::string saved = GaugeText("Asi2");
    c.CaptionID(0);
    c.Caption("two\r\nlines");
    EXPECT_FALSE(c.WriteIniFile("Asi2", false));
    EXPECT_EQ(ErrorOf([&] { c.WriteIniSection("Captions", dir.File("Cockpits/B737/Asi2.ini")); }),
              75);
    EXPECT_EQ(GaugeText("Asi2"), saved);
}

// What the counts no longer hold goes with a save of the whole gauge: the sections of every
// element kind past its count (named in any case, a duplicate too) and a ring's label texts past
// its count. The panel program's section saves keep them, and a name that is no element's stays.
TEST_F(GaugeFileTest, AWholeSaveDropsWhatTheCountsNoLongerHold) {
    const char* const kinds[] = {"Annular", "Bug",    "Caption", "Font", "Hub",
                                 "Icon",    "Needle", "Scale",   "Tic"};
    std::string text = Fixture("Asi2.ini");
    for (const char* kind : kinds) {
        std::string upper = kind;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        text += "[" + std::string(kind) + "40]\r\nA=1\r\n[" + upper + "41]\r\nA=1\r\n[" + kind +
                "40]\r\nA=2\r\n";
    }
    const char* const others[] = {"[Caption02]", "[Needles]", "[Tic1x]", "[Needle-1]"};
    for (const char* other : others) text += std::string(other) + "\r\nA=1\r\n";
    dir.Write("Cockpits/B737/Asi2.ini", text);
    win32::FlushPrivateProfileCache();
    UserVistrel c;
    Prepare(c);
    c.ReadIniFile("Asi2");
    const std::string path = dir.File("Cockpits/B737/Asi2.ini");
    for (const char* group :
         {"Annulars", "Bugs", "Captions", "Fonts", "Hubs", "Icons", "Needles", "Scales", "Tics"})
        c.WriteIniSection(group, path);
    win32::FlushPrivateProfileCache();
    for (const char* kind : kinds)
        EXPECT_NE(GaugeText("Asi2").find("[" + std::string(kind) + "40]"), std::string::npos);
    EXPECT_NE(GaugeText("Asi2").find("LabelValue3=stale"), std::string::npos);

    // One caption fewer, and one label fewer on the ring.
    ASSERT_EQ(c.Captions(), 2);
    c.AddCaption(vb::Variant(int16_t{-1}));
    c.TicID(0);
    c.TicLabels(2);
    ASSERT_TRUE(c.WriteIniFile("Asi2", false));
    const std::string saved = GaugeText("Asi2");
    for (const char* kind : kinds)
        EXPECT_EQ(saved.find(std::string(kind) + "40]"), std::string::npos) << kind;
    EXPECT_EQ(saved.find("41]"), std::string::npos);
    EXPECT_EQ(saved.find("[Caption1]"), std::string::npos);
    EXPECT_NE(saved.find("[Caption0]"), std::string::npos);
    EXPECT_NE(saved.find("LabelValue1="), std::string::npos);
    EXPECT_EQ(saved.find("LabelValue2="), std::string::npos);
    EXPECT_EQ(saved.find("LabelValue3="), std::string::npos);
    for (const char* other : others) EXPECT_NE(saved.find(other), std::string::npos) << other;
    EXPECT_NE(saved.find("RmiMode=True"), std::string::npos);
    // Read again, the gauge is the one saved.
    UserVistrel again;
    Prepare(again);
    again.ReadIniFile("Asi2");
    ExpectSameGauge(c, again);
}

TEST_F(GaugeFileTest, SectionWritesKeepPendingRedrawsAndCurves) {
    UserVistrel c;
    Prepare(c);
    c.ReadIniFile("Asi2");
    c.FrameColor(123);
    c.AnnularColor(77);
    c.IconX(5);
    std::string path = dir.File("Cockpits/B737/Asi2.ini");
    for (const char* group : {"Meta", "Back", "Frame", "Annulars", "Icons", "Needles", "tics"})
        c.WriteIniSection(group, path);
    EXPECT_TRUE(c.FrameFlag());
    c.AnnularID(0);
    EXPECT_TRUE(c.Shapes().annulars.slots[0]->AnnularFlag());
    EXPECT_TRUE(c.Shapes().icons.slots[0]->IconFlag());
    win32::FlushPrivateProfileCache();
    std::string text = GaugeText("Asi2");
    EXPECT_NE(text.find("NeedleHasSens=False"), std::string::npos);
    EXPECT_NE(text.find("AnnularColor=77"), std::string::npos);
    EXPECT_NE(text.find("TicStopValue=300\r\n"), std::string::npos);  // "tics" wrote nothing

    c.NeedleHasSens(true);
    c.NeedleM3(0.5f);
    c.WriteIniSection("Needles", path);
    UserVistrel d;
    Prepare(d);
    d.ReadIniFile("Asi2");
    EXPECT_TRUE(d.NeedleHasSens());
    EXPECT_EQ(d.NeedleM3(), 0.5f);
    EXPECT_EQ(ErrorOf([&] { c.WriteIniSection("Tics", dir.File("nofolder/x/y.ini")); }), 75);
    EXPECT_EQ(c.AnnularID(), 0);
}

TEST_F(GaugeFileTest, TextsComeBackAsTheyWereSaved) {
    UserVistrel a;
    Prepare(a);
    a.ReadIniFile("Asi2");
    const std::string texts[] = {std::string(300, 'x'), "1,5 kt", "05", "2E1", "&H10"};
    a.CaptionID(0);
    a.TicID(0);
    for (const std::string& text : texts) {
        a.Caption(text);
        a.LabelValue(vb::Variant(0), text);
        ASSERT_TRUE(a.WriteIniFile("Asi2", false));
        UserVistrel b;
        Prepare(b);
        b.ReadIniFile("Asi2");
        EXPECT_EQ(b.Caption(), text);
        EXPECT_EQ(b.LabelValue(vb::Variant(0)), text);
    }
}

// Every gauge file of the sample cockpit and of its repository, as the program folder ships it:
// loaded and saved in place (the gauge placed as the panel program places it) it is the same
// file byte for byte; saved afresh and loaded again, it saves afresh to the same text again.
TEST(SampleGaugeFiles, SaveAsTheyWereRead) {
    namespace fs = std::filesystem;
    const fs::path data = std::string(SKYREND_SOURCE_DIR) + "/data";
    TempFolder dir;
    for (const char* pictures : {"GBmp", "Imagery"})
        fs::create_directory_symlink(data / pictures, dir.File(pictures));
    int files = 0;
    for (const char* cockpit :
         {"Cockpits/Generic/gauges1", "Cockpits/Generic/gauges2", "Repository/Generic"}) {
        std::string shown = cockpit;
        std::replace(shown.begin(), shown.end(), '/', '\\');
        for (const fs::directory_entry& e : fs::directory_iterator(data / cockpit)) {
            std::ifstream in(e.path(), std::ios::binary);
            const std::string original(std::istreambuf_iterator<char>(in), {});
            if (e.path().extension() != ".ini" || original.find("[Meta]") == std::string::npos)
                continue;
            const std::string name = e.path().stem().string();
            SCOPED_TRACE(std::string(cockpit) + "/" + name);
            const std::string file = std::string(cockpit) + "/" + name + ".ini";
            dir.Write(file, original);
            win32::FlushPrivateProfileCache();
            // Placed as the panel program places it, from the panel's own keys.
            IniDocument doc;
            ASSERT_TRUE(IniDocument::Load(dir.File(file), doc));
            auto load = [&](UserVistrel& c) {
                c.AvionelPath(dir.Path());
                c.CockpitPath(shown);
                c.ReadIniFile(name);
                auto placed = [&](const char* key) {
                    const std::string* v = doc.Value("Panel", key);
                    return vb::CInt(vb::Variant(vb::Val(v ? *v : "0")));
                };
                c.ControlTop(placed("Top"));
                c.ControlLeft(placed("Left"));
                c.ControlHeight(placed("Height"));
                c.ControlWidth(placed("Width"));
                c.DirectionX(placed("DirectionX"));
            };
            UserVistrel a;
            load(a);
            ASSERT_TRUE(a.WriteIniFile(name, false));
            EXPECT_TRUE(dir.Read(file) == original) << "saved in place, the file changed";

            ASSERT_TRUE(a.WriteIniFile(name, true));
            const std::string fresh = dir.Read(file);
            UserVistrel b;
            load(b);
            ASSERT_TRUE(b.WriteIniFile(name, true));
            EXPECT_TRUE(dir.Read(file) == fresh) << "saved afresh again, the text changed";
            ++files;
        }
    }
    EXPECT_GT(files, 0) << "no gauge file found";
}

// Every key of the file goes through a member of the control that takes (for the loader) and
// gives (for the writer) the type the key holds, so what is read is what is written.
TEST(GaugeFileKeys, EachGoesThroughAMemberOfItsType) {
    using gaugefile::Kind;
    auto member = [](const char* name) -> const MemberInfo* {
        const std::optional<int32_t> id = UserVistrel::DispIdOfName(name);
        return id ? UserVistrel::MemberOfDispId(*id) : nullptr;
    };
    auto type = [](Kind kind) {
        switch (kind) {
            case Kind::Bool:
            case Kind::BoolNumber:
            case Kind::Curve:
                return 'B';
            case Kind::Int:
            case Kind::Count:
            case Kind::WholeSingle:
            case Kind::Labels:
                return 'I';
            case Kind::Long:
                return 'L';
            case Kind::Single:
                return 'S';
            case Kind::Double:
                return 'D';
            default:
                return 'T';
        }
    };
    for (const gaugefile::Group& g : gaugefile::Groups()) {
        if (g.Elements()) {
            EXPECT_NE(member(g.count), nullptr) << g.count;
            EXPECT_NE(member(g.selector), nullptr) << g.selector;
        }
        for (const gaugefile::Key& k : g.keys) {
            SCOPED_TRACE(std::string(g.section) + " " + k.name);
            if (k.kind == Kind::Index || k.kind == Kind::CaptionLength ||
                (k.how & gaugefile::kUnused))
                continue;
            const MemberInfo* to = member(k.Member());
            const MemberInfo* from = member(k.Source());
            ASSERT_NE(to, nullptr);
            ASSERT_NE(from, nullptr);
            if (!(k.how & gaugefile::kWriteOnly)) {
                EXPECT_TRUE(to->access == MemberAccess::ReadWrite ||
                            to->access == MemberAccess::WriteOnly);
                EXPECT_EQ(to->type, type(k.kind));
            }
            if (!(k.how & gaugefile::kReadOnly)) {
                EXPECT_TRUE(from->access == MemberAccess::ReadWrite ||
                            from->access == MemberAccess::ReadOnly);
                // A value written as a wider type than its member's loses nothing.
                const bool widened = from->type == 'I' && type(k.kind) == 'L';
                if (!widened) {
                    EXPECT_EQ(from->type, type(k.kind));
                }
            }
            if (k.kind == Kind::Picture || k.kind == Kind::FramePicture) {
                ASSERT_NE(member(k.extra), nullptr);
                EXPECT_EQ(member(k.extra)->type, 'B');
            }
        }
    }
}
