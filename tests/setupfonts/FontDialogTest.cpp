// The font picker shared by the set-up dialogs and the gauge editor.
#include <gtest/gtest.h>

#include "platform/win32/ScriptedUi.h"
#include "setup/fonts/modFontDialog.h"

namespace {

using namespace modFontDialog;

TEST(FontDialog, PointsAndPixelsAtTheWindowsResolution) {
    EXPECT_EQ(PointsToPixels(12, 96), 16.0f);
    EXPECT_NEAR(PointsToPixels(10, 120), 16.6667f, 1e-4f);
    EXPECT_EQ(PixelsToPoints(-16, 96), -12);
    EXPECT_EQ(PixelsToPoints(17, 120), 10);  // 10.2
    EXPECT_EQ(PixelsToPoints(15, 120), 9);   // 9.0 exactly
    LogFont lf = LogFontOf(FontChoice{.faceName = "Arial", .size = 10}, 120);
    EXPECT_EQ(lf.lfHeight, 17);  // 16.67 to the nearest whole pixel
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
}

TEST(FontDialog, FaceNamesFitTheirFieldWithItsTerminatingZero) {
    LogFont lf;
    EXPECT_FALSE(CopyFaceName("", lf));
    EXPECT_EQ(lf.lfFaceName, LogFont().lfFaceName);
    EXPECT_TRUE(CopyFaceName("Arial", lf));
    EXPECT_EQ(FaceNameOf(lf), "Arial");
    LogFont longName;
    EXPECT_TRUE(CopyFaceName(std::string(40, 'x'), longName));
    EXPECT_EQ(FaceNameOf(longName), std::string(31, 'x'));
    EXPECT_EQ(longName.lfFaceName[31], 0);
}

// The chooser's answer by the scripted stand-in: what is tested is how the choice is taken into
// a font record; the real Qt chooser is driven in the box service's test (FontChooser...).
TEST(FontDialog, OkTakesTheChoiceAndCancelLeavesIt) {
    win32::ScriptedUi ui;
    win32::UiScope scope(ui);
    FontChoice choice;
    choice.faceName = "Arial";
    choice.size = 9;
    choice.underline = true;
    choice.SetStandardOptions();
    EXPECT_EQ(choice.Flags(), CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT);

    ui.AnswerFont(std::nullopt);
    FontChoice before = choice;
    EXPECT_FALSE(ShowFontDialog(choice));
    EXPECT_EQ(choice.faceName, before.faceName);
    EXPECT_EQ(choice.size, 9);
    const win32::FontChoice& asked = *ui.Last().font;
    EXPECT_EQ(asked.face, "Arial");
    EXPECT_EQ(asked.points, 9.0);
    EXPECT_TRUE(asked.underline);

    win32::FontChoice answer;
    answer.face = "Liberation Serif";
    answer.points = 12;
    answer.bold = true;
    answer.strikeout = true;
    ui.AnswerFont(answer);
    EXPECT_TRUE(ShowFontDialog(choice));
    EXPECT_EQ(choice.faceName, "Liberation Serif");
    EXPECT_EQ(choice.size, 12);
    EXPECT_TRUE(choice.bold);
    EXPECT_EQ(choice.weight, FW_BOLD);
    EXPECT_TRUE(choice.strikethrough);
    EXPECT_FALSE(choice.underline);
    EXPECT_EQ(choice.pointSizeTenths, 120);
}

}  // namespace
