/*
 * Holds a CDU page as one flat list of lines, six to a sub-page behind an unused index 0, and
 * moves it from page file to screen. Loading clears the captions and the sub-pages, reads and
 * parses the file, then fills sub-page 1 and greys prompts that lead nowhere. Drawing copies the
 * current sub-page to the captions and changes no line data. Both reach the screen through the
 * host, and both run without one. Colours and fonts are reset whenever the list is resized, so
 * they have to be set after the sub-pages are added.
 */
#include "fms/clsCDU.h"

#include <filesystem>
#include <fstream>

#include "fms/CduPageFile.h"
#include "fms/CduScreen.h"
#include "platform/vb/Error.h"
#include "platform/win32/Path.h"

namespace fms {

namespace {

// The enum value is used directly as the slot in the six-element text and font arrays, which check
// no bounds, so the parts must number 0 to 5.
size_t PartIndex(LinePart part) {
    return static_cast<size_t>(part);
}

bool IsValuePart(LinePart part) {
    return part == LinePart::LSK || part == LinePart::CEN || part == LinePart::RSK;
}

// The alignment and X an alignment code stands for; false for a code that is not recognised.
struct Placement {
    const char* align;
    float x;
};
// On false, out is left untouched and the callers keep the placement they had. The left argument
// is the X used for "L": -8 for centre texts, -12 for the title. "R" is still left-aligned, only
// further right at X 2, and "RR" is known only when doubleR is set.
bool PlacementOf(const std::string& code, float left, bool doubleR, Placement& out) {
    if (code == "L") {
        out = {"L", left};
    } else if (code == "R") {
        out = {"L", 2};
    } else if (code == "C") {
        out = {"C", 0};
    } else if (doubleR && code == "RR") {
        out = {"L", 4};
    } else {
        return false;
    }
    return true;
}

// Prompts the page loader never probes: the rating selections, the FMC prompt and ARR>, which
// the keys handle themselves.
bool NeedsLinkProbe(const std::string& text) {
    // Whole strings are compared, so "<TO" exempts that one prompt and not others that begin with
    // it.
    static const char* const kUnprobed[] = {"<TO",  "<FMC",   "<TO-1",  "<TO-2",
                                            "CLB>", "CLB-1>", "CLB-2>", "ARR>"};
    for (const char* t : kUnprobed)
        if (text == t) return false;
    return true;
}

std::string Underscored(std::string s) {
    for (char& c : s)
        if (c == ' ') c = '_';
    return s;
}

// The file's bytes, at most one byte beyond the limit (so that a larger file is refused).
bool ReadBounded(const std::string& native, std::string& bytes) {
    // With an error code the test does not throw: a missing path or a directory simply gives
    // false.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(native, ec)) return false;
    std::ifstream in(native, std::ios::binary);
    if (!in) return false;
    bytes.resize(kPageFileMaxBytes + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    // A file shorter than the buffer sets the end and fail bits, which is the normal case here.
    // Only the bad bit counts as a read error.
    return !in.bad();
}

}  // namespace

clsCDU::clsCDU(CduPageHost* host, std::string layout) : host_(host), name_(std::move(layout)) {
    ResetPages();
}

// Replaces the whole object, so title, state, flags and list data all return to their defaults.
// Only the host and the layout name are carried over.
void clsCDU::Reset() {
    const std::string layout = name_;
    CduPageHost* host = host_;
    *this = clsCDU(host, layout);
}

const clsCDU::LineData& clsCDU::At(int16_t index) const {
    // Index 0 is accepted. A page with one sub-page holds 0 to 6, so index 7 throws.
    if (index < 0 || static_cast<size_t>(index) >= lines_.size())
        throw vb::Error(vb::err::SubscriptOutOfRange,
                        "CDU line " + std::to_string(index) + " of page " + name_);
    return lines_[static_cast<size_t>(index)];
}

clsCDU::LineData& clsCDU::At(int16_t index) {
    return const_cast<LineData&>(static_cast<const clsCDU&>(*this).At(index));
}

// Kept lines retain their texts, flags, codes and list data, but the loop gives every line its
// default colours and fonts again, so a grey prompt turns white. A negative dim leaves index 0
// alone.
void clsCDU::Redimension(int16_t dim) {
    lines_.resize(static_cast<size_t>(dim < 0 ? 0 : dim) + 1);
    for (size_t i = 0; i < lines_.size(); ++i) {
        LineData& l = lines_[i];
        const bool drawn = i > 0;
        l.lskColor = l.rskColor = drawn ? kCduWhite : 0;
        for (LinePart part : {LinePart::LSK, LinePart::LSKlbl, LinePart::CEN, LinePart::CENlbl,
                              LinePart::RSK, LinePart::RSKlbl})
            l.font[PartIndex(part)] = drawn && IsValuePart(part) ? 1 : 0;
    }
}

void clsCDU::ResetPages() {
    pages_ = 1;
    page_ = 1;
    saved_.clear();
    Redimension(6);
}

void clsCDU::SetPAGE(int16_t page) {
    if (page > pages_) return;
    page_ = page < 1 ? 1 : page;
}

void clsCDU::AddPage(int16_t n) {
    // Zero or less removes sub-pages from the end, never below one. From 3 sub-pages, -1 leaves 2
    // and the indices 0 to 12, while -5 gives -2 and is raised to 1. Zero keeps the count but
    // still resets colours and fonts.
    if (n <= 0) {
        pages_ = static_cast<int16_t>(pages_ + n);
        if (pages_ < 1) pages_ = 1;
        Redimension(static_cast<int16_t>(pages_ * 6));
        // A sub-page that no longer exists is never shown: no accessor reads past the lines.
        if (page_ > pages_) page_ = pages_;
        return;
    }
    // Sub-pages are added one at a time because each new one on the route and legs pages gets its
    // own fixed labels.
    for (int16_t k = 0; k < n; ++k) {
        ++pages_;
        Redimension(static_cast<int16_t>(pages_ * 6));
        const bool route = name_ == "Rte", legs = name_ == "Legs";
        if (!route && !legs) {
            page_ = 1;
            continue;
        }
        // The setters by line write to the current sub-page, so page_ moves to the new one while
        // its labels are filled in. Afterwards it is set to the sub-page before the new one:
        // AddPage(2) on a single sub-page ends with 3 sub-pages and page_ at 2.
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
    }
}

const std::string& clsCDU::Text(LinePart part, int16_t index) const {
    return At(index).text[PartIndex(part)];
}

void clsCDU::SetText(LinePart part, int16_t index, const std::string& value) {
    At(index).text[PartIndex(part)] = value;
}

bool clsCDU::ReadOnly(LineSide side, int16_t index) const {
    const LineData& l = At(index);
    return side == LineSide::Left ? l.lskRo : l.rskRo;
}

void clsCDU::SetReadOnly(LineSide side, int16_t index, bool value) {
    LineData& l = At(index);
    (side == LineSide::Left ? l.lskRo : l.rskRo) = value;
}

// Takes an absolute index. The code is stored even when it is not recognised, and then the earlier
// alignment and X stay. Drawing uses them as soon as the code is not empty.
void clsCDU::SetCentreColumn(bool label, int16_t index, const std::string& code) {
    LineData& l = At(index);
    Placement p{};
    if (label) {
        l.cenLblCode = code;
        if (PlacementOf(code, -8, false, p)) l.cenLblAlign = p.align, l.cenLblX = p.x;
    } else {
        l.cenCode = code;
        if (PlacementOf(code, -8, false, p)) l.cenAlign = p.align, l.cenX = p.x;
    }
}

// Works on a line of the current sub-page and, unlike SetCentreColumn, accepts "RR".
void clsCDU::SetCENCol(int16_t n, const std::string& code) {
    LineData& l = At(Line(n));
    l.cenCode = code;
    Placement p{};
    if (PlacementOf(code, -8, true, p)) l.cenAlign = p.align, l.cenX = p.x;
}

void clsCDU::SetCENlblCol(int16_t n, const std::string& code) {
    SetCentreColumn(true, Line(n), code);
}

const std::string& clsCDU::CentreCode(bool label, int16_t index) const {
    return label ? At(index).cenLblCode : At(index).cenCode;
}
const std::string& clsCDU::CentreAlign(bool label, int16_t index) const {
    return label ? At(index).cenLblAlign : At(index).cenAlign;
}
float clsCDU::CentreX(bool label, int16_t index) const {
    return label ? At(index).cenLblX : At(index).cenX;
}

void clsCDU::SetTitleColumn(const std::string& code) {
    titleColumn_ = code;
    Placement p{};
    if (PlacementOf(code, -12, false, p)) titleAlign_ = p.align, titleX_ = p.x;
}

void clsCDU::SetLSKColor(int16_t index, int32_t colour) {
    At(index).lskColor = colour;
}
void clsCDU::SetRSKColor(int16_t n, int32_t colour) {
    At(Line(n)).rskColor = colour;
}
int32_t clsCDU::LSKColorAll(int16_t index) const {
    return At(index).lskColor;
}
int32_t clsCDU::RSKColorAll(int16_t index) const {
    return At(index).rskColor;
}
int16_t clsCDU::Font(LinePart part, int16_t index) const {
    return At(index).font[PartIndex(part)];
}
void clsCDU::SetFont(LinePart part, int16_t index, int16_t font) {
    At(index).font[PartIndex(part)] = font;
}

// --- the page file ----------------------------------------------------------------------------

void clsCDU::BlankCaptions() {
    CduScreen* screen = host_ ? host_->CduDisplay() : nullptr;
    if (!screen) return;
    for (int16_t id = 0; id < kCduCaptions; ++id) screen->SetCaption(id, "");
}

// True means the prompt keeps its colour. The spaces are replaced first, since both the exemption
// list and the host work on that form: "<A B" is asked as "<A_B". Without a host, a prompt that is
// not exempt fails.
bool clsCDU::Probe(const std::string& prompt) {
    const std::string name = Underscored(prompt);
    if (!NeedsLinkProbe(name)) return true;
    return host_ && host_->PromptLeadsToPage(name);
}

void clsCDU::ShowBlankLayout(const std::string& why) {
    // Runs after ResetPages, which keeps old texts, so the six lines must be emptied here or the
    // previous layout would still show.
    title_ = name_;
    for (int16_t n = 1; n <= 6; ++n)
        for (LinePart part : {LinePart::LSK, LinePart::LSKlbl, LinePart::CEN, LinePart::CENlbl,
                              LinePart::RSK, LinePart::RSKlbl})
            SetText(part, n, "");
    if (host_) host_->ReportPageFileError(why);
}

void clsCDU::InitCduPages(const std::string& PageName) {
    name_ = PageName;
    BlankCaptions();
    ResetPages();
    // Set before the file is read, so a page whose file fails also counts as initialised.
    initialised_ = true;

    const std::string path = host_ ? host_->PageFilePath(PageName) : std::string();
    const std::string native = path.empty() ? std::string() : win32::Path::Native(path);
    std::string bytes;
    // An empty path, as when there is no host, takes the same way out as an unreadable file; the
    // report then names the layout instead of the path.
    if (native.empty() || !ReadBounded(native, bytes)) {
        ShowBlankLayout("CDU page file " + (path.empty() ? PageName : path) + " not found");
        return;
    }
    std::string error;
    const std::optional<PageFile> file = ParsePageFile(bytes, &error);
    if (!file) {
        ShowBlankLayout("CDU page file " + path + ": " + error);
        return;
    }
    const PageLayout layout = LayoutOfPageFile(*file);
    title_ = layout.title;
    for (int16_t n = 1; n <= 6; ++n) {
        const size_t k = static_cast<size_t>(n);
        SetLSKlbl(n, layout.leftLabel[k]);
        const std::string& left = layout.leftValue[k];
        // Only a value starting with "<" is a prompt on this side. The colour setter takes an
        // absolute index, which equals the line number here because ResetPages went back to
        // sub-page 1.
        if (!left.empty() && left.front() == '<' && !Probe(left)) SetLSKColor(n, kLinkGrey);
        SetLSK(n, left);
    }
    for (int16_t n = 1; n <= 6; ++n) {
        const size_t k = static_cast<size_t>(n);
        SetRSKlbl(n, layout.rightLabel[k]);
        const std::string& right = layout.rightValue[k];
        // On the right the mark is at the end of the text, so the last character is tested.
        if (!right.empty() && right.back() == '>' && !Probe(right)) SetRSKColor(n, kLinkGrey);
        SetRSK(n, right);
    }
    for (int16_t n = 1; n <= 6; ++n) {
        SetCENlbl(n, layout.centreLabel[static_cast<size_t>(n)]);
        SetCEN(n, layout.centreValue[static_cast<size_t>(n)]);
    }
}

// --- drawing ----------------------------------------------------------------------------------

void clsCDU::DrawScratchpad(CduScreen& screen) {
    // Uses the host without a null test: both callers got their screen from the host, so it
    // exists.
    screen.SetCaption(kCaptionScratchpad, host_->ScratchpadLine());
}

void clsCDU::WriteToGauge() {
    CduScreen* screen = host_ ? host_->CduDisplay() : nullptr;
    if (screen) {
        screen->SetCaption(kCaptionTitle, title_);
        // A page without a title column of its own draws its title centred, as the gauge
        // starts: it must not take the placement of the page drawn before it.
        const bool own = !titleColumn_.empty();
        screen->SetCaptionAlign(kCaptionTitle, own ? titleAlign_ : std::string("C"));
        screen->SetCaptionX(kCaptionTitle, own ? titleX_ : 0.0f);
        // Shows the current sub-page and the count, such as "2/3".
        screen->SetCaption(kCaptionPage, std::to_string(page_) + "/" + std::to_string(pages_));
        DrawScratchpad(*screen);
    }
    // Done after the scratchpad is drawn, so this draw still shows the line as it was. It also
    // runs with no screen bound, which is why the early return comes only after it.
    if (host_ && host_->ScratchpadHidesTyping()) host_->SetTypingLine(errorEntry_);
    if (!screen) return;
    screen->SetCaption(kCaptionSaved, saved_);
    for (int16_t n = 1; n <= 6; ++n) {
        const LineData& l = At(Line(n));
        // Each function gives the caption of the label; the value is the caption directly after
        // it, hence the + 1 below.
        const int16_t left = LeftLabelCaption(n), centre = CentreLabelCaption(n),
                      right = RightLabelCaption(n);
        screen->SetCaption(left, l.text[PartIndex(LinePart::LSKlbl)]);
        screen->SetCaptionFontID(left, l.font[PartIndex(LinePart::LSKlbl)]);
        screen->SetCaptionColor(left + 1, l.lskColor);
        screen->SetCaption(left + 1, l.text[PartIndex(LinePart::LSK)]);
        screen->SetCaptionFontID(left + 1, l.font[PartIndex(LinePart::LSK)]);
        // A centre text without a column of its own is centred, as the gauge starts: it must
        // not take the placement of the page drawn before it.
        const bool ownLabel = !l.cenLblCode.empty(), ownValue = !l.cenCode.empty();
        screen->SetCaptionAlign(centre, ownLabel ? l.cenLblAlign : std::string("C"));
        screen->SetCaptionX(centre, ownLabel ? l.cenLblX : 0.0f);
        screen->SetCaption(centre, l.text[PartIndex(LinePart::CENlbl)]);
        screen->SetCaptionFontID(centre, l.font[PartIndex(LinePart::CENlbl)]);
        screen->SetCaptionAlign(centre + 1, ownValue ? l.cenAlign : std::string("C"));
        screen->SetCaptionX(centre + 1, ownValue ? l.cenX : 0.0f);
        screen->SetCaption(centre + 1, l.text[PartIndex(LinePart::CEN)]);
        screen->SetCaptionFontID(centre + 1, l.font[PartIndex(LinePart::CEN)]);
        screen->SetCaptionAlign(right, "R");
        screen->SetCaptionXRight(right, "19.5");
        screen->SetCaption(right, l.text[PartIndex(LinePart::RSKlbl)]);
        screen->SetCaptionFontID(right, l.font[PartIndex(LinePart::RSKlbl)]);
        screen->SetCaptionAlign(right + 1, "R");
        screen->SetCaptionXRight(right + 1, "19.5");
        screen->SetCaptionColor(right + 1, l.rskColor);
        screen->SetCaption(right + 1, l.text[PartIndex(LinePart::RSK)]);
        screen->SetCaptionFontID(right + 1, l.font[PartIndex(LinePart::RSK)]);
    }
}

// Leaves the typing line alone, unlike a full draw.
void clsCDU::WriteToSP() {
    CduScreen* screen = host_ ? host_->CduDisplay() : nullptr;
    if (screen) DrawScratchpad(*screen);
}

}  // namespace fms
