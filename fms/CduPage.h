#pragma once

// A CDU page as the route engine fills it: a title and sub-pages of six lines, each line with a
// left, a centre and a right value, each with a small label above it. The CDU implements this
// for its page objects (loaded from page files, drawn on the CDU gauge); fms::TextCduPage holds
// the same model as plain text for the engine's tests and headless use.
//
// Lines are addressed by an absolute index 0 .. PAGES() * 6: line n of sub-page p is
// n + (p - 1) * 6; index 0 belongs to no sub-page. The accessors by line (LSK(n) ...) add the
// shown sub-page's offset, so on sub-page 1 LSK(7) is line 1 of sub-page 2 and on sub-page 2
// LSK(0) is line 6 of sub-page 1. An index outside 0 .. PAGES() * 6 is error 9.
#include <cstdint>
#include <string>

namespace fms {

enum class LinePart { LSK, LSKlbl, CEN, CENlbl, RSK, RSKlbl };
enum class LineSide { Left, Right };

// The entry-box character of the CDU font, and the runs the route pages write.
inline constexpr char kEntryBox = '\x01';
inline const std::string kBoxes2(2, kEntryBox);
inline const std::string kBoxes4(4, kEntryBox);
inline const std::string kBoxes5(5, kEntryBox);
// The placeholder of an RTE input line.
inline constexpr const char* kInputPlaceholder = "-----";
// The leg an intercept course puts before the waypoint of a direct-to.
inline constexpr const char* kInterceptIdent = "INTCR";

class CduPage {
  public:
    virtual ~CduPage() = default;

    // --- What a page implementation provides --------------------------------------------

    // The layout name ("Rte", "Legs", "Perf" ...): the keys and the engine dispatch on it.
    virtual const std::string& name() const = 0;
    virtual bool Initialised() const = 0;
    virtual void SetInitialised(bool value) = 0;
    // Loads the layout (title, fixed labels and values) and sets Initialised.
    virtual void InitCduPages(const std::string& layout) = 0;
    // Draws the shown sub-page.
    virtual void WriteToGauge() = 0;

    virtual int16_t PAGES() const = 0;
    // The shown sub-page; a number above PAGES() is ignored.
    virtual int16_t PAGE() const = 0;
    virtual void SetPAGE(int16_t page) = 0;
    // n above 0 adds n sub-pages (an "Rte" page gets VIA/TO labels and "-----" in both fields
    // of the new line 1; "Rte" and "Legs" pages get dashed line-6 labels and end on their
    // second-to-last sub-page, any other page on sub-page 1); n of 0 or below removes -n
    // sub-pages from the end and leaves PAGE alone.
    virtual void AddPage(int16_t n) = 0;

    virtual const std::string& Text(LinePart part, int16_t index) const = 0;
    virtual void SetText(LinePart part, int16_t index, const std::string& value) = 0;
    virtual bool ReadOnly(LineSide side, int16_t index) const = 0;
    virtual void SetReadOnly(LineSide side, int16_t index, bool value) = 0;
    // Alignment code ("L", "R", "C") of the centre label (label true) or value, by index.
    virtual void SetCentreColumn(bool label, int16_t index, const std::string& code) = 0;

    virtual const std::string& TITLE() const = 0;
    virtual void SetTITLE(const std::string& title) = 0;
    virtual void SetTitleColumn(const std::string& code) = 0;
    // "", "ACT" or "MOD".
    virtual const std::string& State() const = 0;
    virtual void SetState(const std::string& state) = 0;
    // The last line key (1..6) pressed on the page.
    virtual int16_t LastKeyHit() const = 0;

    // --- Built on the above -------------------------------------------------------------

    int16_t LineOffset() const { return static_cast<int16_t>((PAGE() - 1) * 6); }
    // The absolute index of the last line key on the shown sub-page.
    int16_t LastIndex() const { return static_cast<int16_t>(LastKeyHit() + LineOffset()); }

    const std::string& LSK(int16_t n) const { return Text(LinePart::LSK, Line(n)); }
    const std::string& LSKlbl(int16_t n) const { return Text(LinePart::LSKlbl, Line(n)); }
    const std::string& CEN(int16_t n) const { return Text(LinePart::CEN, Line(n)); }
    const std::string& CENlbl(int16_t n) const { return Text(LinePart::CENlbl, Line(n)); }
    const std::string& RSK(int16_t n) const { return Text(LinePart::RSK, Line(n)); }
    const std::string& RSKlbl(int16_t n) const { return Text(LinePart::RSKlbl, Line(n)); }
    void SetLSK(int16_t n, const std::string& v) { SetText(LinePart::LSK, Line(n), v); }
    void SetLSKlbl(int16_t n, const std::string& v) { SetText(LinePart::LSKlbl, Line(n), v); }
    void SetCEN(int16_t n, const std::string& v) { SetText(LinePart::CEN, Line(n), v); }
    void SetCENlbl(int16_t n, const std::string& v) { SetText(LinePart::CENlbl, Line(n), v); }
    void SetRSK(int16_t n, const std::string& v) { SetText(LinePart::RSK, Line(n), v); }
    void SetRSKlbl(int16_t n, const std::string& v) { SetText(LinePart::RSKlbl, Line(n), v); }
    bool LSKRo(int16_t n) const { return ReadOnly(LineSide::Left, Line(n)); }
    bool RSKRo(int16_t n) const { return ReadOnly(LineSide::Right, Line(n)); }
    void SetLSKRo(int16_t n, bool v) { SetReadOnly(LineSide::Left, Line(n), v); }
    void SetRSKRo(int16_t n, bool v) { SetReadOnly(LineSide::Right, Line(n), v); }

    const std::string& LSKAll(int16_t i) const { return Text(LinePart::LSK, i); }
    const std::string& RSKAll(int16_t i) const { return Text(LinePart::RSK, i); }
    const std::string& CENAll(int16_t i) const { return Text(LinePart::CEN, i); }
    const std::string& CENlblAll(int16_t i) const { return Text(LinePart::CENlbl, i); }
    const std::string& LSKlblAll(int16_t i) const { return Text(LinePart::LSKlbl, i); }
    const std::string& RSKlblAll(int16_t i) const { return Text(LinePart::RSKlbl, i); }
    void SetLSKAll(int16_t i, const std::string& v) { SetText(LinePart::LSK, i, v); }
    void SetRSKAll(int16_t i, const std::string& v) { SetText(LinePart::RSK, i, v); }
    void SetCENAll(int16_t i, const std::string& v) { SetText(LinePart::CEN, i, v); }
    void SetLSKlblAll(int16_t i, const std::string& v) { SetText(LinePart::LSKlbl, i, v); }
    void SetRSKlblAll(int16_t i, const std::string& v) { SetText(LinePart::RSKlbl, i, v); }
    void SetCENlblAll(int16_t i, const std::string& v) { SetText(LinePart::CENlbl, i, v); }
    void SetCENColAll(int16_t i, const std::string& code) { SetCentreColumn(false, i, code); }
    void SetCENlblColAll(int16_t i, const std::string& code) { SetCentreColumn(true, i, code); }

    // Copies, from sub-page 1 to every sub-page, the value of line `line` and the label of line
    // `label` (each only when 1 or above), from the left column when `left` is true and from
    // the right otherwise, and the centre value and label as well when `centre` is true. The
    // shown sub-page is kept.
    void UpdateChildren(int16_t line, int16_t label, bool left, bool centre);
    // Back to one sub-page; a shown sub-page that no longer exists becomes sub-page 1.
    void CutToFirstSubPage();

  private:
    int16_t Line(int16_t n) const { return static_cast<int16_t>(n + LineOffset()); }
};

}  // namespace fms
