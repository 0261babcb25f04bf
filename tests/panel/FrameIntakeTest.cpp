// The intake of the flight-data frame: one table of frames over the split, the field layout
// and the derived rules, then the rules the tick hangs on its fields.

#include <algorithm>
#include <functional>

#include "simlink/FlightDataGlobals.h"
#include "simlink/SimDataFrame.h"
#include "tests/panel/PanelTestSupport.h"

namespace {

using paneltest::FrameBuilder;
using paneltest::SlotIndex;

struct FrameCase {
    const char* name;
    std::function<std::string()> frame;
    int error;  // the error number the frame fails with, 0 for none
    std::function<void(const panel::PanelState&)> check;
    panel::IntakeContext context = {};
};

std::string WithEngines(int engines) {
    FrameBuilder f(engines);
    f.Slot(79, "118.95").Slot(152, "61234.5").Slot(223, "27.5");
    return f.Text();
}

// The first and the last tail value before "end" at their places.
void ExpectLayout(const panel::PanelState& s, int engines) {
    EXPECT_EQ(s.FrameFields[static_cast<size_t>(SlotIndex(79, engines))], "118.95");
    EXPECT_EQ(s.FrameFields[static_cast<size_t>(SlotIndex(223, engines))], "27.5");
    EXPECT_EQ(s.GrossWeight, 61234.5f);
    EXPECT_EQ(s.BatteryBusAmps, 27.5f);
    EXPECT_EQ(s.FrameEngines, engines);
}

const FrameCase kFrames[] = {
    {"NoEngines", [] { return WithEngines(0); }, 0,
     [](const panel::PanelState& s) { ExpectLayout(s, 0); }},
    {"OneEngine", [] { return WithEngines(1); }, 0,
     [](const panel::PanelState& s) { ExpectLayout(s, 1); }},
    {"TwoEngines", [] { return WithEngines(2); }, 0,
     [](const panel::PanelState& s) { ExpectLayout(s, 2); }},
    {"FourEngines",
     [] {
         FrameBuilder f(4);
         f.Slot(79, "118.95").Slot(152, "61234.5").Slot(223, "27.5").Engine(4, 1, "1.42");
         return f.Text();
     },
     0,
     [](const panel::PanelState& s) {
         ExpectLayout(s, 4);
         EXPECT_EQ(s.EngEPR[4], 1.42f);
     }},
    // Engines 1 to 4 are applied, the fifth fails the tick before any tail slot.
    {"FiveEnginesFail",
     [] {
         FrameBuilder f(5);
         f.Engine(4, 1, "1.3").Slot(152, "61234.5");
         return f.Text();
     },
     vb::err::SubscriptOutOfRange,
     [](const panel::PanelState& s) {
         EXPECT_EQ(s.EngEPR[4], 1.3f);
         EXPECT_EQ(s.GrossWeight, 0);
     }},
    {"TokensBeforeData", [] { return "garbage 12 x " + WithEngines(2); }, 0,
     [](const panel::PanelState& s) { ExpectLayout(s, 2); }},
    {"NoDataFails", [] { return std::string("Dat 1 0 end "); }, vb::err::InvalidProcedureCall,
     [](const panel::PanelState&) {}},
    // "Data" but no "end": the split ends at the end of the text and fails the tick; the fields
    // keep the last good frame.
    {"NoEndFails", [] { return std::string("Data 1 0 1 2 3 "); }, vb::err::InvalidProcedureCall,
     [](const panel::PanelState& s) { EXPECT_EQ(s.FrameFields[4], "0"); }},
    {"MoreThan512TokensFail",
     [] {
         std::string t = "Data ";
         for (int i = 0; i < 600; ++i) t += "0 ";
         return t + "end ";
     },
     vb::err::SubscriptOutOfRange,
     [](const panel::PanelState& s) { EXPECT_EQ(s.FrameFields[512], "0"); }},
    {"GearDown",
     [] { return FrameBuilder().Slot(141, "16383").Slot(142, "16383").Slot(143, "16383").Text(); },
     0,
     [](const panel::PanelState& s) {
         EXPECT_TRUE(s.GearDown);
         EXPECT_FALSE(s.GearInTransit);
     }},
    {"GearInTransit",
     [] { return FrameBuilder().Slot(141, "16383").Slot(142, "16383").Slot(143, "0").Text(); }, 0,
     [](const panel::PanelState& s) {
         EXPECT_FALSE(s.GearDown);
         EXPECT_TRUE(s.GearInTransit);
     }},
    {"GearUp", [] { return FrameBuilder().Slot(141, "0").Text(); }, 0,
     [](const panel::PanelState& s) {
         EXPECT_FALSE(s.GearDown);
         EXPECT_FALSE(s.GearInTransit);
     }},
    // The altitude corrected for the altimeter setting replaces field 6.
    {"AltitudeCorrected",
     [] { return FrameBuilder().Field(6, "5000").Slot(117, "1003").Slot(118, "1013").Text(); }, 0,
     [](const panel::PanelState& s) {
         EXPECT_EQ(s.CurrentAlt, 4704.5f);
         EXPECT_EQ(s.FrameFields[6], "4704.5");
     }},
    // 1013.25 hPa is 29.92 inches of mercury.
    {"StandardPressureInInches",
     [] { return FrameBuilder().Slot(117, "1013.25").Slot(118, "1013.25").Text(); }, 0,
     [](const panel::PanelState& s) { EXPECT_FLOAT_EQ(s.EfisBaroInches, 29.92f); }},
    {"FirstOfficerSettings",
     [] {
         return FrameBuilder()
             .Field(6, "5000")
             .Slot(89, "1003")
             .Slot(117, "1013")
             .Slot(118, "1013")
             .Slot(88, "1")
             .Slot(156, "2")
             .Text();
     },
     0,
     [](const panel::PanelState& s) {
         EXPECT_EQ(s.EfisBaroValue, 1003.0f);
         EXPECT_EQ(s.CurrentAlt, 4704.5f);
         EXPECT_EQ(s.HsiSource, 2);
     },
     panel::IntakeContext{true, false, 0}},
    {"CaptainIgnoresFirstOfficerFields",
     [] { return FrameBuilder().Slot(89, "1003").Slot(117, "1013").Slot(156, "2").Text(); }, 0,
     [](const panel::PanelState& s) {
         EXPECT_EQ(s.EfisBaroValue, 1013.0f);
         EXPECT_EQ(s.HsiSource, 0);
     }},
    {"AutopilotFlagsDecodedAndWrittenBack",
     [] { return FrameBuilder(2).Slot(128, "258").Slot(129, "1").Slot(130, "128").Text(); }, 0,
     [](const panel::PanelState& s) {
         // 258 = bit 1 of the low byte plus a high byte that is ignored.
         EXPECT_EQ(s.McpAltHld, 1);
         EXPECT_EQ(s.McpSpd, 0);
         EXPECT_EQ(s.McpApDiscon, 1);
         EXPECT_EQ(s.McpApp, 1);
         EXPECT_EQ(s.FrameFields[static_cast<size_t>(SlotIndex(246, 2))], "1");
         EXPECT_EQ(s.FrameFields[static_cast<size_t>(SlotIndex(253, 2))], "1");
         EXPECT_EQ(s.FrameFields[static_cast<size_t>(SlotIndex(269, 2))], "1");
         EXPECT_EQ(s.FrameFields[static_cast<size_t>(SlotIndex(245, 2))], "0");
     }},
    {"GroundSpeedRoundsHalfToEven", [] { return FrameBuilder().Field(14, "250.5").Text(); }, 0,
     [](const panel::PanelState& s) { EXPECT_EQ(s.CurrentGS(), 250.0f); }},
    {"GroundSpeedOverflowKeepsItsValue",
     [] { return FrameBuilder().Field(14, "40000").Field(15, "312").Text(); }, 0,
     [](const panel::PanelState& s) {
         EXPECT_EQ(s.CurrentGS(), 0.0f);
         EXPECT_EQ(s.CurrentTAS, 312.0f);
     }},
    {"EngineCountNoNumberFails", [] { return FrameBuilder().Field(2, "two").Text(); },
     vb::err::TypeMismatch, [](const panel::PanelState&) {}},
    {"TextFieldsCutAndPadded",
     [] { return FrameBuilder().Slot(96, "ABCDEFG").Slot(98, "X").Text(); }, 0,
     [](const panel::PanelState& s) {
         EXPECT_EQ(s.Nav1Ident, "ABCDE");
         EXPECT_EQ(s.AdfIdent, "X  ");
     }},
    {"StatusTextsFromTheirSlots",
     [] { return FrameBuilder().Slot(228, "1").Slot(238, "7").Slot(231, "9").Text(); }, 0,
     [](const panel::PanelState& s) {
         EXPECT_EQ(s.StatusTexts[5], "1");
         EXPECT_EQ(s.StatusTexts[13], "7");
         EXPECT_EQ(s.StatusTexts[8], "0");
     }},
    {"FlagsTakeWords", [] { return FrameBuilder().Slot(196, "True").Slot(200, "0").Text(); }, 0,
     [](const panel::PanelState& s) {
         EXPECT_EQ(s.ShowAirports, -1);
         EXPECT_EQ(s.ShowStations, 0);
     }},
};

class Frames : public paneltest::FreshPanel, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(Frames, TakeTheFrame) {
    const FrameCase& c = GetParam();
    EXPECT_EQ(Take(c.frame(), c.context), c.error);
    c.check(S());
}

INSTANTIATE_TEST_SUITE_P(Intake, Frames, ::testing::ValuesIn(kFrames),
                         [](const auto& info) { return std::string(info.param.name); });

using Intake = paneltest::FreshPanel;

// A value that does not fit its field (too large for its type, not a number, infinite, as an
// out-of-range simulator value reaches the frame) keeps that field's last value, in the state
// and in FrameFields, and is reported once; every other field of the same frame applies.
TEST_F(Intake, AValueThatDoesNotFitCostsOnlyItsField) {
    struct Case {
        const char* what;
        std::function<void(FrameBuilder&, const std::string&)> set;
        const char* good;
        const char* bad;
        int index;  // frame index with one engine
        const char* named;
        std::function<double(const panel::PanelState&)> target;
    };
    using St = const panel::PanelState&;
    const Case cases[] = {
        {"CHT of engine 1 at 1e300 (FS)",
         [](FrameBuilder& f, const std::string& v) { f.Engine(1, 9, v); }, "180", "1E+300", 53,
         "CHT 1 (flight-data engine 1 field 9)", [](St s) { return s.EngCHT[1]; }},
        {"ground speed beyond an Integer",
         [](FrameBuilder& f, const std::string& v) { f.Field(14, v); }, "250", "40000", 14,
         "ground speed (flight-data field 14)", [](St s) { return s.CurrentGS(); }},
        {"altitude not a number", [](FrameBuilder& f, const std::string& v) { f.Field(6, v); },
         "5000", "nan", 6, "altitude (flight-data field 6)", [](St s) { return s.FrameAltitude; }},
        {"altitude infinite", [](FrameBuilder& f, const std::string& v) { f.Field(6, v); }, "5000",
         "inf", 6, "altitude (flight-data field 6)", [](St s) { return s.FrameAltitude; }},
        {"aileron trim beyond a Long (X-Plane)",
         [](FrameBuilder& f, const std::string& v) { f.Slot(101, v); }, "12",
         "5.7295777918682E+301", 101, "aileron trim (flight-data field 101)", [](St s) { return s.AileronTrim; }},
        {"flight director beyond an Integer",
         [](FrameBuilder& f, const std::string& v) { f.Slot(149, v); }, "1", "1E+10", 149,
         "flight director switch (flight-data field 149)", [](St s) { return s.FdSwitch; }},
        {"Com 2 not a number", [](FrameBuilder& f, const std::string& v) { f.Slot(86, v); },
         "121.5", "l21.5", 86, "COM 2 (flight-data field 86)", [](St s) { return s.Com2Freq; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel::ResetState();
        actions = {};
        FrameBuilder first;
        first.Field(16, "140").Slot(79, "118.95").Slot(149, "1").Slot(150, "5").Engine(1, 7, "600");
        c.set(first, c.good);
        ASSERT_EQ(Take(first.Text()), 0);
        const double kept = c.target(S());
        FrameBuilder second;
        second.Field(16, "141").Slot(79, "119.1").Slot(149, "1").Slot(150, "6").Engine(1, 7, "601");
        c.set(second, c.bad);
        for (int tick = 0; tick < 3; ++tick) ASSERT_EQ(Take(second.Text()), 0);
        EXPECT_EQ(c.target(S()), kept);
        EXPECT_EQ(S().FrameFields[static_cast<size_t>(c.index)], c.good);
        // The rest of the frame applied: a fixed field, a radio, the flight director's pitch
        // and the same engine's next field.
        EXPECT_EQ(S().CurrentIAS, 141.0f);
        EXPECT_EQ(S().Com1Freq, 119.1f);
        EXPECT_EQ(S().FdPitch, 6.0f);
        EXPECT_EQ(S().EngEGT[1], 601.0f);
        ASSERT_EQ(actions.rejected.size(), 1u) << "told once for three ticks";
        EXPECT_EQ(actions.rejected[0], std::string("Skyrend data: ") + c.named + " reads \"" +
                                           c.bad +
                                           "\", which does not fit: no reading until one does");
        // Gone bad, it has no reading (the displays show none and light no caution from it)
        // until a token that fits comes; then it reads again.
        EXPECT_FALSE(S().FieldHasReading(c.index));
        EXPECT_TRUE(S().FieldHasReading(16));
        ASSERT_EQ(Take(first.Text()), 0);
        EXPECT_TRUE(S().FieldHasReading(c.index));
        EXPECT_EQ(actions.fitsAgain,
                  std::vector<std::string>{std::string("Skyrend data: ") + c.named + " reads "});
        // A second bad spell is told again.
        ASSERT_EQ(Take(second.Text()), 0);
        EXPECT_FALSE(S().FieldHasReading(c.index));
        EXPECT_EQ(actions.rejected.size(), 2u);
    }
}

// The altitude is field 6 corrected by the altimeter setting shown (slot 117, the first
// officer's 89) and the simulator's (slot 118): with either of them refused it is worked out
// from a last good setting, so it has no reading either; a setting the side does not use
// takes none from it. The field's own token still reads, but an element bound to the field
// shows the corrected altitude the intake writes back over it.
TEST_F(Intake, TheAltitudeHasNoReadingWhileASettingItIsCorrectedByHasNone) {
    struct Case {
        const char* what;
        bool firstOfficer;
        int32_t refusedSlot;
        bool altitudeReads;
    };
    const Case cases[] = {
        {"captain, his setting", false, 117, false},
        {"captain, the simulator's", false, 118, false},
        {"captain, the first officer's", false, 89, true},
        {"first officer, his setting", true, 89, false},
        {"first officer, the simulator's", true, 118, false},
        {"first officer, the captain's", true, 117, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel::ResetState();
        const panel::IntakeContext ctx{c.firstOfficer, false, 0};
        auto frame = [](const char* refused, int32_t slot) {
            FrameBuilder f;
            f.Field(6, "5000").Slot(89, "1003").Slot(117, "1003").Slot(118, "1013");
            if (refused) f.Slot(slot, refused);
            return f.Text();
        };
        constexpr int32_t altitude = SimDataFrame::kFieldAltitude;
        ASSERT_EQ(Take(frame(nullptr, 0), ctx), 0);
        EXPECT_TRUE(S().HasIndicatedAltitude());
        ASSERT_EQ(Take(frame("-1.#IND", c.refusedSlot), ctx), 0);
        EXPECT_EQ(S().HasIndicatedAltitude(), c.altitudeReads);
        EXPECT_EQ(S().BoundValueHasReading(altitude), c.altitudeReads);
        EXPECT_TRUE(S().FieldHasReading(altitude)) << "the field's own token";
        EXPECT_EQ(S().HasAltimeterSetting(), c.refusedSlot == 118 || c.altitudeReads);
        ASSERT_EQ(Take(frame(nullptr, 0), ctx), 0);
        EXPECT_TRUE(S().HasIndicatedAltitude()) << "good again";
    }
}

// A frame with a token too many or too few would be applied with every field after the fault
// one place off (the latitude read as the longitude, the speeds as the next field). It is
// refused whole: every value and every field keeps the last good frame, and each wrong shape
// is told once, however often it comes.
TEST_F(Intake, AFrameOfTheWrongShapeIsRefusedWhole) {
    using Tokens = std::vector<std::string>;
    struct Case {
        const char* what;
        std::function<void(Tokens&)> damage;  // tokens[0] is "Data"
        const char* told;
    };
    const Case cases[] = {
        {"a double blank after the engine count", [](Tokens& t) { t.insert(t.begin() + 2, ""); },
         "a flight-data frame of 1 engine has an empty token at field 3"},
        {"a double blank in engine 1's block", [](Tokens& t) { t.insert(t.begin() + 50, ""); },
         "a flight-data frame of 1 engine has an empty token at engine 1 field 7"},
        {"a double blank in the tail", [](Tokens& t) { t.insert(t.begin() + 150, ""); },
         "a flight-data frame of 1 engine has an empty token at field 151"},
        {"an empty speed in place of its value", [](Tokens& t) { t[15] = ""; },
         "a flight-data frame of 1 engine has an empty token at field 16"},
        {"a token missing", [](Tokens& t) { t.erase(t.begin() + 19); },
         "a flight-data frame of 1 engine ends at token 244 instead of 245"},
        {"a token too many", [](Tokens& t) { t.insert(t.end() - 1, "0"); },
         "a flight-data frame of 1 engine ends at token 246 instead of 245"},
        {"an engine count with no block for it", [](Tokens& t) { t[1] = "2"; },
         "a flight-data frame of 2 engines ends at token 245 instead of 279"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel::ResetState();
        actions = {};
        FrameBuilder good;
        good.Field(4, "51.5").Field(5, "7.25").Field(16, "140").Slot(79, "118.95");
        good.Slot(152, "61234.5").Engine(1, 7, "600");
        ASSERT_EQ(Take(good.Text()), 0);
        FrameBuilder next;
        next.Field(4, "52.25").Field(5, "8.5").Field(16, "250").Slot(79, "121.5");
        next.Slot(152, "70000").Engine(1, 7, "700");
        Tokens tokens = next.Tokens();
        c.damage(tokens);
        std::string damaged;
        for (const std::string& t : tokens) damaged += t + " ";
        for (int tick = 0; tick < 3; ++tick) ASSERT_EQ(Take(damaged), 0);
        EXPECT_EQ(S().MapLatValue, 51.5);
        EXPECT_EQ(S().MapLonValue, 7.25);
        EXPECT_EQ(S().CurrentIAS, 140.0f);
        EXPECT_EQ(S().Com1Freq, 118.95f);
        EXPECT_EQ(S().GrossWeight, 61234.5f);
        EXPECT_EQ(S().EngEGT[1], 600.0f);
        EXPECT_EQ(S().FrameFields[16], "140");
        EXPECT_EQ(S().FrameFields[79], "118.95");
        EXPECT_TRUE(actions.rejected.empty()) << "no field is blamed for the frame's shape";
        EXPECT_EQ(actions.refused,
                  std::vector<std::string>{std::string("Skyrend data: ") + c.told +
                                           "; it is not taken, the panel keeps the last good "
                                           "frame"})
            << "told once for three ticks";
        // The next good frame applies as usual.
        ASSERT_EQ(Take(next.Text()), 0);
        EXPECT_EQ(S().CurrentIAS, 250.0f);
    }
}

// A receiver tuned to no station has no ident: those four tokens may be empty, and the frame
// applies with every field in its place.
TEST_F(Intake, EmptyStationIdentsAreTheFramesOwnEmptyTokens) {
    FrameBuilder f;
    f.Slot(96, "").Slot(97, "").Slot(98, "").Slot(205, "").Field(16, "250").Slot(206, "1");
    EXPECT_EQ(Take(f.Text()), 0);
    EXPECT_TRUE(actions.refused.empty());
    EXPECT_EQ(S().Nav1Ident, "     ");
    EXPECT_EQ(S().AdfIdent, "   ");
    EXPECT_EQ(S().Adf2Ident, "   ");
    EXPECT_EQ(S().CurrentIAS, 250.0f);
    EXPECT_EQ(S().GpsSwitch, 1);
}

// A value derived from several fields that does not fit (the corrected altitude of an
// altimeter setting far out of range) keeps its last value and is told once, as a field is.
TEST_F(Intake, ADerivedValueThatDoesNotFitIsToldOnce) {
    ASSERT_EQ(Take(FrameBuilder().Field(6, "5000").Slot(117, "1013").Slot(118, "1013").Text()), 0);
    const std::string bad =
        FrameBuilder().Field(6, "5000").Slot(117, "-3E+38").Slot(118, "0").Text();
    for (int tick = 0; tick < 3; ++tick) ASSERT_EQ(Take(bad), 0);
    EXPECT_EQ(S().CurrentAlt, 5000.0f);
    EXPECT_EQ(S().FrameFields[6], "5000");
    EXPECT_FLOAT_EQ(S().EfisBaroInches, 29.91f);
    EXPECT_EQ(actions.rejected,
              (std::vector<std::string>{
                  "Skyrend data: the altitude corrected by flight-data fields 6, 117 and 118 "
                  "does not fit; it keeps its last value",
                  "Skyrend data: the altimeter setting in inches of flight-data field 117 does "
                  "not fit; it keeps its last value"}));
}

// Each engine's target field takes the engine family's EPR target of that engine (counted from
// 0) at the throttle just read; without the family the frame's field stays as it came.
TEST_F(Intake, TheEngineFamilysEprTargetIsWrittenBack) {
    const std::string frame =
        FrameBuilder(2).Engine(1, 20, "100").Engine(2, 20, "-40").Engine(2, 34, "7").Text();
    EXPECT_EQ(Take(frame), 0);
    EXPECT_EQ(S().FrameFields[78 + 34], "7");
    panel::Svc().Engine.GetEPRTarget = [](int16_t index) {
        return index + panel::State().EngThrottle[static_cast<size_t>(index + 1)] / 1000.0f;
    };
    EXPECT_EQ(Take(frame), 0);
    EXPECT_EQ(S().FrameFields[78], "0.1");
    EXPECT_EQ(S().FrameFields[78 + 34], "0.96");
}

TEST_F(Intake, AnEmptyFrameChangesNothing) {
    S().GrossWeight = 5;
    EXPECT_FALSE(panel::TakeFrame("", S(), {}, actions));
    EXPECT_EQ(S().GrossWeight, 5);
    EXPECT_EQ(S().FrameFields[1], "0");
}

// A frame in a locale with "," as decimal separator: the numbers read and the texts written
// back follow it.
TEST_F(Intake, NumbersFollowTheUsersDecimalSeparator) {
    win32::NumberFormat::Scope comma(',', '.');
    panel::Svc().Engine.GetEPRTarget = [](int16_t) { return 101.4172f; };
    FrameBuilder f(1);
    f.Field(16, "251,5").Field(6, "5000").Slot(117, "1003").Slot(118, "1013").Engine(1, 20, "100");
    EXPECT_EQ(Take(f.Text()), 0);
    EXPECT_EQ(S().CurrentIAS, 251.5f);
    EXPECT_EQ(S().FrameFields[6], "4704,5");
    EXPECT_EQ(S().FrameFields[78], "101,4172");
}

TEST_F(Intake, TheFlightDirectorBarsLeaveWhenItIsSwitchedOff) {
    EXPECT_EQ(Take(FrameBuilder().Slot(149, "1").Slot(150, "5").Slot(151, "-10").Text()), 0);
    EXPECT_EQ(S().FdPitch, 5);
    EXPECT_EQ(S().FdBank, -10);
    S().FdBankSmooth = -3;
    EXPECT_EQ(Take(FrameBuilder().Slot(149, "0").Text()), 0);
    EXPECT_EQ(S().FdPitch, 100);
    EXPECT_EQ(S().FdBankSmooth, 0);
    S().FdPitch = 7;
    EXPECT_EQ(Take(FrameBuilder().Slot(149, "0").Text()), 0);
    EXPECT_EQ(S().FdPitch, 7);  // off and staying off changes nothing
}

// The radio display rule: a value that differs from the remembered one is written into its
// displays (the active ones into the jet display too); a failure flag holds COM 1.
TEST_F(Intake, RadioValuesReachTheirDisplays) {
    S().RadioMemory[0] = 118.95f;
    S().RadioMemory[1] = 110.5f;
    S().RadioMemory[10] = 109;
    FrameBuilder f;
    f.Slot(79, "118.95").Slot(80, "113.9").Slot(93, "109").Slot(94, "108.5").Slot(81, "0");
    EXPECT_EQ(Take(f.Text()), 0);
    using R = paneltest::RecordingActions::Radio;
    EXPECT_EQ(actions.radios, (std::vector<R>{{1, 0, "113.9"}, {5, 1, "113.9"}, {2, 1, "108.5"}}));
    EXPECT_EQ(S().Nav1Freq, 113.9f);
    // COM 1 failed: neither display nor store change, whatever the frame says.
    actions.radios.clear();
    S().StatusTexts[5] = "1";
    f.Slot(79, "121.5").Slot(80, "110.5").Slot(94, "0");
    EXPECT_EQ(Take(f.Text()), 0);
    EXPECT_TRUE(actions.radios.empty());
    EXPECT_EQ(S().Com1Freq, 0);
}

TEST_F(Intake, LightingFollowsTheChosenSwitchOnChangeOnly) {
    FrameBuilder f;
    f.Slot(108, "1").Slot(119, "0");
    EXPECT_EQ(Take(f.Text()), 0);  // panel lights off, as applied
    EXPECT_TRUE(actions.backlighting.empty());
    f.Slot(119, "1");
    EXPECT_EQ(Take(f.Text()), 0);
    EXPECT_EQ(Take(f.Text()), 0);
    EXPECT_EQ(actions.backlighting, (std::vector<int16_t>{1}));
    // Automatic backlighting takes the simulator's lights and ignores slot 119.
    f.Slot(108, "0").Slot(119, "x");
    EXPECT_EQ(Take(f.Text(), panel::IntakeContext{false, false, 1}), 0);
    EXPECT_EQ(actions.backlighting, (std::vector<int16_t>{1, 0}));
}

TEST_F(Intake, PanelPowerBlanksOnlyWithTheBlackCockpit) {
    S().BatterySwitch = 1;
    EXPECT_EQ(Take(FrameBuilder().Slot(208, "0").Text()), 0);
    EXPECT_TRUE(actions.power.empty());
    EXPECT_EQ(S().BatterySwitch, 0);
    S().Setup.BlackCockpit = 1;
    EXPECT_EQ(Take(FrameBuilder().Slot(208, "1").Text()), 0);
    EXPECT_EQ(Take(FrameBuilder().Slot(208, "1").Text()), 0);
    EXPECT_EQ(Take(FrameBuilder().Slot(208, "0").Text()), 0);
    EXPECT_EQ(actions.power, (std::vector<int16_t>{1, 0}));
}

// The ND follows the frame's mode on a panel that is not the master, once per change; a mode
// it has no page for is never switched to.
TEST_F(Intake, TheNavigationDisplayFollowsTheFramesMode) {
    EXPECT_EQ(Take(FrameBuilder().Slot(193, "7").Text()), 0);
    EXPECT_EQ(Take(FrameBuilder().Slot(193, "7").Text()), 0);
    EXPECT_EQ(Take(FrameBuilder().Slot(193, "9").Text()), 0);
    EXPECT_EQ(actions.modes, (std::vector<std::string>{"7"}));
    EXPECT_EQ(Take(FrameBuilder().Slot(193, "3").Text(), panel::IntakeContext{false, true, 0}), 0);
    EXPECT_EQ(actions.modes.size(), 1u);  // the master does not follow
}

TEST_F(Intake, TheMessageIdReachesTheFmsOnlyWhenItNavigates) {
    EXPECT_EQ(Take(FrameBuilder().Slot(175, "12").Text()), 0);
    EXPECT_TRUE(actions.messageIds.empty());
    S().NavModeFMS = true;
    EXPECT_EQ(Take(FrameBuilder().Slot(175, "0").Text()), 0);
    EXPECT_EQ(Take(FrameBuilder().Slot(175, "12").Text()), 0);
    EXPECT_EQ(Take(FrameBuilder().Slot(175, "12").Text()), 0);
    EXPECT_EQ(actions.messageIds, (std::vector<std::string>{"12"}));
}

TEST_F(Intake, AChangedFlapIncrementRebuildsTheFlaps) {
    EXPECT_EQ(Take(FrameBuilder().Slot(244, "0").Text()), 0);
    EXPECT_EQ(actions.flapChanges, 0);
    EXPECT_EQ(Take(FrameBuilder().Slot(244, "4096").Text()), 0);
    EXPECT_EQ(panel::FlapIncrement(), 4096);
    EXPECT_EQ(actions.flapChanges, 1);
}

TEST_F(Intake, SmoothingWrapsTheHeadingAndLimitsTheBall) {
    S().SlowSmoothing = 0.1f;
    S().FastSmoothing = 0.35f;
    S().SmoothHeading = 359;
    S().CurrentHeading = 1;
    S().CurrentBall = 200;
    panel::SmoothValues(S());
    EXPECT_EQ(S().SmoothHeading, 1);
    EXPECT_EQ(S().BallDeflection, 18);
    S().CurrentHeading = 11;
    panel::SmoothValues(S());
    EXPECT_FLOAT_EQ(S().SmoothHeading, 2);
}

TEST_F(Intake, TheEngineCountReachesTheSimulatorLink) {
    panel::FrameIntakeActions plain;
    ASSERT_TRUE(panel::TakeFrame(FrameBuilder(2).Text(), S(), {}, plain));
    EXPECT_EQ(FlightData().EngineCount, 2);
}

}  // namespace

namespace {

// Every field of a twin's frame that the intake reads as a number, bad at once: each is said by
// what the pilot reads it as, never by its place alone; the failure flags are numbers too.
TEST_F(Intake, EveryFieldGoneBadIsSaidByItsInstrument) {
    FrameBuilder good(2);
    ASSERT_EQ(Take(good.Text()), 0);
    FrameBuilder bad(2);
    for (int n = 3; n <= 44; ++n) bad.Field(n, "-1.#IND");
    for (int e = 1; e <= 2; ++e)
        for (int p = 1; p <= 34; ++p) bad.Engine(e, p, "-1.#IND");
    for (int s = 79; s <= 244; ++s) bad.Slot(s, "-1.#IND");
    ASSERT_EQ(Take(bad.Text()), 0);
    ASSERT_FALSE(actions.rejected.empty());
    for (const std::string& said : actions.rejected)
        EXPECT_NE(said.rfind("Skyrend data: flight-data", 0), 0u) << said;
    for (const char* flag : {"compass failure flag (flight-data field 230)",
                             "attitude failure flag (flight-data field 227)"})
        EXPECT_NE(std::find_if(actions.rejected.begin(), actions.rejected.end(),
                               [&](const std::string& s) { return s.find(flag) != std::string::npos; }),
                  actions.rejected.end())
            << flag;
}

}  // namespace
