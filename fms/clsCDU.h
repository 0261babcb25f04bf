#pragma once

// One CDU page object: a title and sub-pages of six lines, each line with a left, a centre and a
// right label and value, their fonts, colours, alignment codes, read-only flags and the list
// data behind a selection line. InitCduPages loads the fixed texts from the page file of its
// layout; WriteToGauge draws the shown sub-page on the forty captions of the CDU screen.
//
// A page never keeps a screen of its own: it asks its host (the FMS) for the screen of the
// moment on every draw, so a panel reload that makes a new CDU gauge is followed at once and
// nothing is drawn on a control that is gone.
#include <cstdint>
#include <string>
#include <vector>

#include "fms/CduPage.h"

namespace fms {

class CduScreen;

// What a page object asks of the FMS.
class CduPageHost {
  public:
    virtual ~CduPageHost() = default;
    // The CDU screen of the moment; null while none is bound (nothing is drawn then).
    virtual CduScreen* CduDisplay() = 0;
    // The scratchpad line shown: the message, else the error, else the typing line.
    virtual const std::string& ScratchpadLine() const = 0;
    // A message or an error hides the typing line, which then takes the page's ErrorEntry.
    virtual bool ScratchpadHidesTyping() const = 0;
    virtual void SetTypingLine(const std::string& text) = 0;
    // Whether a prompt (spaces made "_") leads to a page. Asking runs nothing.
    virtual bool PromptLeadsToPage(const std::string& prompt) = 0;
    // The page file of a layout, as a program path ("\" separators).
    virtual std::string PageFilePath(const std::string& layout) = 0;
    // A page file that is missing or malformed: the page shows blank, the program goes on.
    virtual void ReportPageFileError(const std::string& text) = 0;
};

class clsCDU : public CduPage {
  public:
    explicit clsCDU(CduPageHost* host = nullptr, std::string layout = {});

    // Back to a page as first made (one empty sub-page, not initialised); the host stays.
    void Reset();

    // --- CduPage ----------------------------------------------------------------------------
    const std::string& name() const override { return name_; }
    bool Initialised() const override { return initialised_; }
    void SetInitialised(bool value) override { initialised_ = value; }
    // Loads the layout's page file: the name, the title, lines 1..6 of sub-page 1 and the grey
    // of prompts that lead to no page. A missing or malformed file is reported and leaves a
    // blank page titled with the layout name.
    void InitCduPages(const std::string& PageName) override;
    void WriteToGauge() override;
    int16_t PAGES() const override { return pages_; }
    int16_t PAGE() const override { return page_; }
    // Numbers above PAGES() are ignored; below 1 the page shows sub-page 1.
    void SetPAGE(int16_t page) override;
    void AddPage(int16_t n) override;
    const std::string& Text(LinePart part, int16_t index) const override;
    void SetText(LinePart part, int16_t index, const std::string& value) override;
    bool ReadOnly(LineSide side, int16_t index) const override;
    void SetReadOnly(LineSide side, int16_t index, bool value) override;
    // CENColAll / CENlblColAll.
    void SetCentreColumn(bool label, int16_t index, const std::string& code) override;
    const std::string& TITLE() const override { return title_; }
    void SetTITLE(const std::string& title) override { title_ = title; }
    void SetTitleColumn(const std::string& code) override;
    const std::string& State() const override { return state_; }
    void SetState(const std::string& state) override { state_ = state; }
    int16_t LastKeyHit() const override { return lastKeyHit_; }

    // --- Further line accessors ---------------------------------------------------------------
    // Colours: the left one by absolute index, the right one by line.
    void SetLSKColor(int16_t index, int32_t colour);
    void SetRSKColor(int16_t n, int32_t colour);
    int32_t LSKColorAll(int16_t index) const;
    int32_t RSKColorAll(int16_t index) const;
    // Fonts, by absolute index.
    int16_t Font(LinePart part, int16_t index) const;
    void SetFont(LinePart part, int16_t index, int16_t font);
    // Centre alignment codes by line; CENCol also knows "RR" (left-aligned at X 4).
    void SetCENCol(int16_t n, const std::string& code);
    void SetCENlblCol(int16_t n, const std::string& code);
    const std::string& CentreCode(bool label, int16_t index) const;
    const std::string& CentreAlign(bool label, int16_t index) const;
    float CentreX(bool label, int16_t index) const;
    // The list data behind a selection line, by line and by absolute index.
    float LatList(int16_t n) const { return At(Line(n)).lat; }
    float LonList(int16_t n) const { return At(Line(n)).lon; }
    const std::string& TypeList(int16_t n) const { return At(Line(n)).type; }
    const std::string& NameList(int16_t n) const { return At(Line(n)).listName; }
    void SetLatList(int16_t n, float v) { At(Line(n)).lat = v; }
    void SetLonList(int16_t n, float v) { At(Line(n)).lon = v; }
    void SetTypeList(int16_t n, const std::string& v) { At(Line(n)).type = v; }
    void SetNameList(int16_t n, const std::string& v) { At(Line(n)).listName = v; }
    void SetLatListAll(int16_t i, float v) { At(i).lat = v; }
    void SetLonListAll(int16_t i, float v) { At(i).lon = v; }
    void SetTypeListAll(int16_t i, const std::string& v) { At(i).type = v; }
    void SetNameListAll(int16_t i, const std::string& v) { At(i).listName = v; }

    // --- Page properties ----------------------------------------------------------------------
    void SetName(const std::string& v) { name_ = v; }
    const std::string& TitleColumn() const { return titleColumn_; }
    const std::string& TitleAlign() const { return titleAlign_; }
    float TitleX() const { return titleX_; }
    const std::string& SAVED() const { return saved_; }
    void SetSAVED(const std::string& v) { saved_ = v; }
    const std::string& ErrorEntry() const { return errorEntry_; }
    void SetErrorEntry(const std::string& v) { errorEntry_ = v; }
    const std::string& ParentName() const { return parentName_; }
    void SetParentName(const std::string& v) { parentName_ = v; }
    void SetLastKeyHit(int16_t key) { lastKeyHit_ = key; }
    int16_t EndOfList() const { return endOfList_; }
    void SetEndOfList(int16_t v) { endOfList_ = v; }
    CduPageHost* Host() const { return host_; }

    // The line arrays become 0 .. dim, keeping what remains; colours white and fonts 0 for
    // labels and 1 for values on 1 .. dim, index 0 colour 0 and font 0.
    void Redimension(int16_t dim);
    // Draws caption 2 only: the scratchpad.
    void WriteToSP();

  private:
    struct LineData {
        std::string text[6];
        int32_t lskColor = 0, rskColor = 0;
        bool lskRo = false, rskRo = false;
        int16_t font[6] = {0, 0, 0, 0, 0, 0};
        std::string cenCode, cenAlign, cenLblCode, cenLblAlign;
        float cenX = 0, cenLblX = 0;
        float lat = 0, lon = 0;
        std::string type, listName;
    };
    const LineData& At(int16_t index) const;
    LineData& At(int16_t index);
    int16_t Line(int16_t n) const { return static_cast<int16_t>(n + LineOffset()); }
    void ResetPages();
    void BlankCaptions();
    // The blank page shown for a page file that cannot be used.
    void ShowBlankLayout(const std::string& why);
    // On a failed probe the prompt is drawn grey.
    bool Probe(const std::string& prompt);
    void DrawScratchpad(CduScreen& screen);

    CduPageHost* host_ = nullptr;
    std::string name_;
    std::string title_, titleColumn_, titleAlign_;
    float titleX_ = 0;
    int16_t page_ = 1, pages_ = 1;
    std::string saved_, state_, errorEntry_, parentName_;
    int16_t lastKeyHit_ = 0, endOfList_ = 0;
    bool initialised_ = false;
    std::vector<LineData> lines_;
};

}  // namespace fms
