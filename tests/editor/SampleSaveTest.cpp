// The editor on a copy of the sample program folder, as a user edits the sample airspeed
// indicator: one change applied and saved, and the file differs from the sample in the keys of
// that change alone.
#include <gtest/gtest.h>

#include <set>

#include "tests/editor/EditorTestSupport.h"
#include "tests/win32/ChangedKeys.h"

namespace {

using editortest::EditorTest;
using editortest::ReadFile;
using editortest::StateFile;
namespace fs = std::filesystem;
using profiletest::ChangedKeys;

class SampleSave : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        const fs::path data = fs::path(SKYREND_SOURCE_DIR) / "data";
        for (const char* folder : {"Cockpits", "GBmp", "Imagery"})
            fs::copy(data / folder, root / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        before = ReadFile(Asi());
        Start(StateFile("Generic", "panel1 - Main panel", "Asi"));
    }
    fs::path Asi() const { return root / "Cockpits" / "Generic" / "gauges1" / "Asi.ini"; }
    frmEdit& Tab(frmEdit::Tab tab) {
        Edit().SSTab1.UserSelectTab(tab);
        return Edit();
    }
    std::set<std::string> Changed() const { return ChangedKeys(before, ReadFile(Asi())); }

    std::string before;
};

TEST_F(SampleSave, ANeedleColourAppliedAndSavedChangesThatKeyAlone) {
    frmEdit& e = Tab(frmEdit::kTabNeedle);
    e.txtNeedle(9).SetText("255");
    ASSERT_TRUE(e.ApplyNeedle());
    Save();
    EXPECT_EQ(Changed(), std::set<std::string>{"Needle0.NeedleColor"});
}

// The caption's empty right edge, its place on the panel and its size stay as the file has
// them when nothing is changed; the preview shows the gauge larger than its panel size.
TEST_F(SampleSave, ASaveWithoutAChangeLeavesTheFileAsItIs) {
    EXPECT_GT(MainWindow().Preview().Height(), 15 * 100);
    frmEdit& e = Tab(frmEdit::kTabCaption);
    ASSERT_TRUE(e.ApplyCaption());
    Save();
    EXPECT_EQ(Changed(), std::set<std::string>{});
}

}  // namespace
