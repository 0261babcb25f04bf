// The controls' side of the .cfg records: the file check, the label set-up, the colour
// records read through the one-record look-ahead, and the records of each layout built from a
// control and read back into another.
#include "LoaderFixture.h"
#include "panel/GaugeRecords.h"
#include "platform/agauge/AGauge.h"
#include "platform/forms/Label.h"

namespace {

using paneltest::LoaderFixture;

class Records : public LoaderFixture {};

std::string LabelFile(const std::string& sixth, bool activeColours) {
    std::string text =
        "\"Tag: \",\"FUEL\"\r\n\"Top: \",10\r\n\"Left: \",20.5\r\n\"Height: \",17\r\n"
        "\"Width: \",60\r\n" +
        sixth + "\"Color: \",65280\r\n\"BColor: \",0\r\n\"Caption: \",\"FUEL LB\"\r\n";
    if (activeColours) text += "\"Active color: \",\"255 0\"\r\n";
    return text;
}

TEST_F(Records, LabelSetUpTakesBothForms) {
    frmPanel& p = Panel();
    forms::Label& label = p.MfdLabel(0);
    label.SetToolTipText("kept");
    // The short form: a bare font size, no active colours (the tool tip stays).
    dir.Write("Cockpits/Generic/gauges1/MfdLabel1.cfg", LabelFile("\"FontSize: \",12\r\n", false));
    panel::InitVBControls(label);
    panel::PanelGauge g(label);
    EXPECT_EQ(label.Tag(), "FUEL");
    EXPECT_EQ(g.Left(), 20.5f);
    EXPECT_EQ(g.Width(), 60);
    EXPECT_EQ(label.Font().Size, 12);
    EXPECT_EQ(label.ForeColor(), 65280);
    EXPECT_EQ(label.Caption(), "FUEL LB");
    EXPECT_EQ(label.ToolTipText(), "kept");
    // The full form: the font block and the active colours.
    dir.Write(
        "Cockpits/Generic/gauges1/MfdLabel1.cfg",
        LabelFile("\"WriteFonts: \",\"All\"\r\n\"Font: \",\"Courier New\"\r\n"
                  "\"FontSize: \",9.75\r\n\"FontBold: \",#TRUE#\r\n\"FontItalic: \",#TRUE#\r\n"
                  "\"FontStrikeOut: \",#FALSE#\r\n\"FontUnderline: \",#FALSE#\r\n",
                  true));
    panel::InitVBControls(label);
    EXPECT_EQ(label.Font().Name, "Courier New");
    EXPECT_TRUE(label.Font().Italic);
    EXPECT_EQ(label.ToolTipText(), "255 0");
    // A damaged record keeps what came before the damage and says so.
    dir.Write("Cockpits/Generic/gauges1/MfdLabel1.cfg",
              "\"Tag: \",\"OIL\"\r\n\"Top: \",30\r\n\"Left: \",\"far\"\r\n");
    panel::InitVBControls(label);
    EXPECT_EQ(label.Tag(), "OIL");
    EXPECT_EQ(g.Top(), 30);
    EXPECT_EQ(g.Left(), 20.5f);
    EXPECT_TRUE(Logged("Init VBC: Type mismatch"));
    // A missing record is named and the label skipped.
    panel::InitVBControls(p.MfdLabel.Load(3));
    EXPECT_EQ(ui.Last().text, dir.Native("Cockpits/Generic/gauges1/MfdLabel4.cfg") + " not found");
    EXPECT_EQ(ui.Last().title, "File error");
}

TEST_F(Records, TheFileCheckSuppliesMissingRecords) {
    dir.Write("Repository/Generic/GearInd.cfg", "template");
    dir.Write("Cockpits/Generic/gauges1/EngInd1.cfg", "own");
    dir.Write("Repository/Generic/EngInd1.cfg", "template");
    panel::EnsureGaugeCfgFile("EngInd1");
    EXPECT_EQ(dir.Read("Cockpits/Generic/gauges1/EngInd1.cfg"), "own");
    panel::EnsureGaugeCfgFile("GearInd");
    EXPECT_EQ(dir.Read("Cockpits/Generic/gauges1/GearInd.cfg"), "template");
    EXPECT_TRUE(ui.History().empty());
    panel::EnsureGaugeCfgFile("NavCom3");
    EXPECT_EQ(ui.Last().text,
              "Gauge File " + dir.Native("Cockpits/Generic/gauges1/NavCom3.cfg") + " does not exist");
}

// A form of 2D gauges named as the records' readers tell them apart.
struct GaugeForm : forms::Form {
    GaugeForm() : forms::Form("frmGauges") {}
    agauge::AGauge gear{this, "GearInd"}, radAlt{this, "RadAlt"};
};

// The optional needle and stop colour records of the single 2D gauges, as their set-up reads
// them: NeedleColor first with nothing pending, then StopColor with the buffer it left.
TEST_F(Records, ColourRecordsAndTheirLookAhead) {
    const int32_t text = 0xFFFFFF;  // the panel's text colour by day
    struct Case {
        const char* name;
        bool radAlt;
        std::string records;
        int32_t needle0, tic0, tic5;
        const char* next;  // the label in the buffer afterwards
        bool pending;
    } cases[] = {
        {"both", false, "\"NeedleColor: \",255\r\n\"StopColor: \",65280\r\n\"Height: \",40\r\n",
         255, 65280, -1, "Height: ", true},
        {"needle only", false, "\"NeedleColor: \",255\r\n\"Height: \",40\r\n", 255, text, -1,
         "Height: ", true},
        // Without a needle colour the record read is the caller's (its Height), and the stop
        // colour reader takes the one after it.
        {"neither", false, "\"Height: \",40\r\n\"Width: \",90\r\n", text, text, -1,
         "Width: ", false},
        {"radar altimeter", true,
         "\"NeedleColor: \",255\r\n\"StopColor: \",33023\r\n\"Height: \",40\r\n", 255, 33023, 33023,
         "Height: ", true},
        {"ends after the stop colour", false, "\"NeedleColor: \",255\r\n\"StopColor: \",7\r\n", 255,
         7, -1, "StopColor: ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GaugeForm form;
        agauge::AGauge& g = c.radAlt ? form.radAlt : form.gear;
        g.Tics(6);
        g.Needles(2);
        for (int16_t t = 0; t < 6; ++t) {
            g.TicID(t);
            g.TicColor(-1);
        }
        cfg::Reader file(c.records);
        panel::RecordBuffer buffer;
        panel::ReadNeedleCol(g, file, buffer);
        panel::ReadTicCol(g, file, buffer);
        g.NeedleID(0);
        EXPECT_EQ(g.NeedleColor(), c.needle0);
        g.TicID(0);
        EXPECT_EQ(g.TicColor(), c.tic0);
        g.TicID(5);
        EXPECT_EQ(g.TicColor(), c.tic5);
        EXPECT_EQ(buffer.label, c.next);
        EXPECT_EQ(buffer.pending, c.pending);
    }
}

}  // namespace
