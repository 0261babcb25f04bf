/*
 * Keeps CDU pages as plain text and prints them. A page is one flat array of lines, six to a
 * sub-page, counted from 1 across the sub-pages; the accessors reach it through At, which checks
 * the index. InitCduPages resets a page to its layout, AddPage grows or shrinks it, and Dump draws
 * one sub-page. TextFmsCdu fills, locks and invalidates pages on top of that.
 */
#include "fms/TextCdu.h"

#include <string_view>

#include "platform/dao/Dao.h"
#include "platform/vb/Error.h"

namespace fms {

namespace {

size_t PartIndex(LinePart part) {
    return static_cast<size_t>(part);
}

// The fixed texts of the layouts the route engine fills.
struct Layout {
    const char* name;
    const char* title;
    std::initializer_list<std::pair<LinePart, std::pair<int16_t, const char*>>> texts;
};
const Layout kLayouts[] = {
    {"Rte",
     "RTE",
     {{LinePart::LSKlbl, {1, "ORIGIN"}},
      {LinePart::RSKlbl, {1, "DEST"}},
      {LinePart::LSKlbl, {2, "CO ROUTE"}},
      {LinePart::LSKlbl, {3, "RUNWAY"}}}},
    {"Legs", "RTE LEGS", {}},
    {"Perf", "PERF INIT", {}},
    {"Arr", "ARRIVALS", {}},
};

std::string Printable(std::string s) {
    for (char& c : s)
        if (c == kEntryBox) c = '#';
    return s;
}

// Pads only: a text longer than width is not cut and pushes the next column to the right.
std::string Padded(std::string s, size_t width) {
    if (s.size() < width) s.resize(width, ' ');
    return s;
}

}  // namespace

TextCduPage::TextCduPage(std::string layout) : name_(std::move(layout)) {
    Redimension(6);
}

void TextCduPage::Redimension(int16_t lines) {
    // One element more than the lines, as they count from 1. Resizing keeps the texts of the lines
    // that remain.
    lines_.resize(static_cast<size_t>(lines) + 1);
}

const TextCduPage::Line& TextCduPage::At(int16_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= lines_.size())
        throw vb::Error(vb::err::SubscriptOutOfRange, "CDU line " + std::to_string(index));
    return lines_[static_cast<size_t>(index)];
}

TextCduPage::Line& TextCduPage::At(int16_t index) {
    return const_cast<Line&>(static_cast<const TextCduPage&>(*this).At(index));
}

void TextCduPage::InitCduPages(const std::string& layout) {
    name_ = layout;
    // Emptied first because Redimension alone would keep the old texts and locks of the first
    // lines.
    lines_.clear();
    pages_ = 1;
    page_ = 1;
    Redimension(6);
    title_.clear();
    titleColumn_.clear();
    // A layout name that is not in the table leaves title and texts blank, yet the page still
    // counts as initialised.
    for (const Layout& l : kLayouts) {
        if (layout != l.name) continue;
        title_ = l.title;
        for (const auto& [part, where] : l.texts) SetText(part, where.first, where.second);
    }
    initialised_ = true;
}

void TextCduPage::SetPAGE(int16_t page) {
    if (page > pages_) return;
    page_ = page;
}

void TextCduPage::AddPage(int16_t n) {
    // A negative count drops sub-pages from the end, but one is left: AddPage(-3) on two gives -1,
    // raised to 1, and 6 lines. Zero changes nothing.
    if (n <= 0) {
        pages_ = static_cast<int16_t>(pages_ + n);
        if (pages_ < 1) pages_ = 1;
        Redimension(static_cast<int16_t>(pages_ * 6));
        return;
    }
    for (int16_t k = 0; k < n; ++k) {
        ++pages_;
        Redimension(static_cast<int16_t>(pages_ * 6));
        const bool route = name_ == "Rte", legs = name_ == "Legs";
        if (route || legs) {
            // The setters below take a line of the current sub-page, so the new one is made
            // current while it is filled. Afterwards the one before it is current: AddPage(2) on a
            // single sub-page ends with three and page_ at 2.
            page_ = pages_;
            if (route) {
                SetLSKlbl(1, "VIA");
                SetRSKlbl(1, "TO");
                SetLSK(1, kInputPlaceholder);
                SetRSK(1, kInputPlaceholder);
            }
            SetLSKlbl(6, std::string(13, '-'));
            SetCENlbl(6, std::string(13, '-'));
            SetRSKlbl(6, std::string(12, '-'));
            page_ = static_cast<int16_t>(pages_ - 1);
        } else {
            page_ = 1;
        }
    }
}

const std::string& TextCduPage::Text(LinePart part, int16_t index) const {
    return At(index).text[PartIndex(part)];
}

void TextCduPage::SetText(LinePart part, int16_t index, const std::string& value) {
    At(index).text[PartIndex(part)] = value;
}

bool TextCduPage::ReadOnly(LineSide side, int16_t index) const {
    const Line& l = At(index);
    return side == LineSide::Left ? l.roLeft : l.roRight;
}

void TextCduPage::SetReadOnly(LineSide side, int16_t index, bool value) {
    Line& l = At(index);
    (side == LineSide::Left ? l.roLeft : l.roRight) = value;
}

void TextCduPage::SetCentreColumn(bool label, int16_t index, const std::string& code) {
    Line& l = At(index);
    (label ? l.cenLblCol : l.cenCol) = code;
}

const std::string& TextCduPage::CentreColumn(bool label, int16_t index) const {
    const Line& l = At(index);
    return label ? l.cenLblCol : l.cenCol;
}

std::string TextCduPage::Dump(int16_t subPage) const {
    std::string out =
        Printable(title_) + "  " + std::to_string(subPage) + "/" + std::to_string(pages_) + "\n";
    for (int16_t n = 1; n <= 6; ++n) {
        const Line& l = At(static_cast<int16_t>(n + (subPage - 1) * 6));
        auto row = [&](LinePart a, LinePart b, LinePart c) {
            std::string s = Padded(Printable(l.text[PartIndex(a)]), 14) + "|" +
                            Padded(Printable(l.text[PartIndex(b)]), 25) + "|" +
                            Printable(l.text[PartIndex(c)]);
            while (!s.empty() && s.back() == ' ') s.pop_back();
            return s;
        };
        out += std::to_string(n) + " " + row(LinePart::LSKlbl, LinePart::CENlbl, LinePart::RSKlbl) +
               "\n";
        out += "  " + row(LinePart::LSK, LinePart::CEN, LinePart::RSK) + "\n";
    }
    return out;
}

std::string TextCduPage::DumpAll() const {
    std::string out;
    for (int16_t p = 1; p <= pages_; ++p) out += Dump(p);
    return out;
}

TextFmsCdu::TextFmsCdu() = default;

void TextFmsCdu::LockPromptLines(CduPage& page) {
    for (int16_t n = 1; n <= 6; ++n) {
        auto prompt = [](const std::string& s) {
            return s.find('<') != std::string::npos || s.find('>') != std::string::npos;
        };
        // Locks are only set here: a line whose prompt has gone keeps its lock until other code
        // clears it.
        if (prompt(page.LSK(n))) page.SetLSKRo(n, true);
        if (prompt(page.RSK(n))) page.SetRSKRo(n, true);
    }
}

void TextFmsCdu::FillArrivalsPage(const std::string& airport, dao::Recordset& runways) {
    if (!arr.Initialised()) arr.InitCduPages("Arr");
    arr.CutToFirstSubPage();
    arr.SetTITLE(airport + " ARRIVALS");
    int16_t i = 0;
    if (runways.RecordCount() > 0) runways.MoveFirst();
    for (; !runways.Eof(); runways.MoveNext(), ++i) {
        if (i > 0 && i % 5 == 0) arr.AddPage(1);
        const int16_t index = static_cast<int16_t>(i / 5 * 6 + i % 5 + 1);
        arr.SetLSKAll(index, runways.Fields("Rwy").ToString());
    }
    arr.SetPAGE(1);
}

void TextFmsCdu::InvalidatePerformancePages() {
    // Only the flags are cleared; the texts stay until a page is set up again.
    perf.SetInitialised(false);
    n1Limit.SetInitialised(false);
    takeoffRef.SetInitialised(false);
}

}  // namespace fms
