#pragma once

// The CDU page model held as plain text: every line part, the read-only flags and alignment
// codes, sub-pages, title and state, with the sub-page rules of the CDU's page objects. It
// draws nothing; Dump() prints the sub-pages as text. TextFmsCdu is an FMS CDU half made of
// such pages, for tests, benchmarks and headless use of the route engine.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fms/FmsCdu.h"

namespace fms {

class TextCduPage : public CduPage {
  public:
    // The layout the page will load; InitCduPages sets it again.
    explicit TextCduPage(std::string layout = {});

    const std::string& name() const override { return name_; }
    bool Initialised() const override { return initialised_; }
    void SetInitialised(bool value) override { initialised_ = value; }
    // Sets the layout's title and fixed labels (the page files of the CDU hold more).
    void InitCduPages(const std::string& layout) override;
    void WriteToGauge() override { ++draws_; }

    int16_t PAGES() const override { return pages_; }
    int16_t PAGE() const override { return page_; }
    void SetPAGE(int16_t page) override;
    void AddPage(int16_t n) override;

    const std::string& Text(LinePart part, int16_t index) const override;
    void SetText(LinePart part, int16_t index, const std::string& value) override;
    bool ReadOnly(LineSide side, int16_t index) const override;
    void SetReadOnly(LineSide side, int16_t index, bool value) override;
    void SetCentreColumn(bool label, int16_t index, const std::string& code) override;
    const std::string& CentreColumn(bool label, int16_t index) const;

    const std::string& TITLE() const override { return title_; }
    void SetTITLE(const std::string& title) override { title_ = title; }
    void SetTitleColumn(const std::string& code) override { titleColumn_ = code; }
    const std::string& TitleColumn() const { return titleColumn_; }
    const std::string& State() const override { return state_; }
    void SetState(const std::string& state) override { state_ = state; }
    int16_t LastKeyHit() const override { return lastKey_; }
    void SetLastKeyHit(int16_t key) { lastKey_ = key; }

    // How often the page was drawn.
    int Draws() const { return draws_; }
    // Sub-page p (1-based) as text: the title line, then per line "label | label | label" and
    // "value | value | value"; entry boxes print as '#'.
    std::string Dump(int16_t subPage) const;
    std::string DumpAll() const;

  private:
    struct Line {
        std::array<std::string, 6> text;
        bool roLeft = false, roRight = false;
        std::string cenCol, cenLblCol;
    };
    void Redimension(int16_t lines);
    const Line& At(int16_t index) const;
    Line& At(int16_t index);

    std::string name_;
    bool initialised_ = false;
    std::vector<Line> lines_;
    int16_t pages_ = 1;
    int16_t page_ = 1;
    std::string title_, titleColumn_, state_;
    int16_t lastKey_ = 0;
    int draws_ = 0;
};

class TextFmsCdu : public FmsCdu {
  public:
    TextFmsCdu();

    CduPage& RtePage() override { return rte; }
    CduPage& LegsPage() override { return legs; }
    CduPage& PerfInitPage() override { return perf; }
    CduPage& ArrivalsPage() override { return arr; }
    CduPage* CduActive() override { return active_; }
    void SetCduActive(CduPage* page) override { active_ = page; }
    CduPage* CduSave() override { return save_; }
    void SetCduSave(CduPage* page) override { save_ = page; }
    void SetLastFmcPage(CduPage& page) override { lastFmc_ = &page; }
    CduPage* LastFmcPage() const { return lastFmc_; }
    void AttachDisplay(CduPage&) override {}
    void LockPromptLines(CduPage& page) override;
    // Lists the runways of the airport on the left lines, five a sub-page.
    void FillArrivalsPage(const std::string& airport, dao::Recordset& runways) override;
    void InvalidatePerformancePages() override;
    void ShowFiguresPageAgain() override {}
    bool IsTakeoffRefComplete() override { return takeoffRefComplete; }
    bool IsPerfInitComplete() override { return perfInitComplete; }
    bool IsDerateSelected() override { return derateSelected; }
    float PerfInitFuel() const override { return 0; }
    bool IsError() const override { return isError; }
    bool LastKeyIsLeft() const override { return lastKeyIsLeft; }
    bool EntryReplacesValue() const override { return entryReplacesValue; }
    float CrsToActiveWaypoint() const override { return crsToActiveWaypoint; }

    TextCduPage rte{"Rte"}, legs{"Legs"}, perf{"Perf"}, arr{"Arr"};
    TextCduPage n1Limit{"N1Limit"}, takeoffRef{"TakeoffRef"};
    bool takeoffRefComplete = true, perfInitComplete = true, derateSelected = true;
    bool isError = false, lastKeyIsLeft = false, entryReplacesValue = false;
    float crsToActiveWaypoint = 0;

  private:
    CduPage* active_ = nullptr;
    CduPage* save_ = nullptr;
    CduPage* lastFmc_ = nullptr;
};

}  // namespace fms
