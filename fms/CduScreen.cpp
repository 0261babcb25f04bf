/*
 * Draws caption writes in two ways, on a gauge control and as rows of text, with one set of rules
 * for fitting a centre text between its side texts. On the gauge, a setter obtains the control,
 * stores or writes the value, then lays out the row again where the change can move text,
 * measuring spans as the control renders them. The centre texts are kept apart from what the
 * control shows, so a text that was moved or cut can regain its full form when room returns. The
 * text screen only stores what is written and does its whole layout when the rows are asked for.
 */
#include "fms/CduScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "platform/vb/Error.h"

namespace fms {

namespace {

// The screen spans X -19.5 .. 19.5: the left column starts at its left edge, the right column
// ends at 19.5 (XRight), X 0 is the middle.
constexpr float kLeftEdge = -19.5f;
constexpr float kColumnWidth = 39.0f / TextCduScreen::kColumns;
constexpr float kMiddle = 0.0f;

// Both replacements are one byte for one byte, so the length stays the number of columns the text
// takes.
std::string Printable(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c == '\x01') c = '#';
        if (c == '\xF8') c = '\xB0';
    }
    return out;
}

// Where a caption's text starts.
int StartColumn(const TextCduScreen::Caption& c, int length) {
    // The right edge is one column past the last character: XRight 19.5 is column 24, so five
    // characters start at 19 and fill 19 to 23. An XRight that does not begin with a number counts
    // as 0, the middle.
    if (c.align == "R") {
        char* end = nullptr;
        const float right = std::strtof(c.xRight.c_str(), &end);
        return CduColumn(end == c.xRight.c_str() ? 0.0f : right) - length;
    }
    // Integer division sets an odd length half a character to the right: five characters on X 0
    // start at 12 - 2 = 10.
    if (c.align == "C") return CduColumn(c.x) - length / 2;
    return CduColumn(c.x);
}

// Columns off the screen are dropped one by one, so a start may be negative. Blanks in the text
// are written too and erase what stood there.
void Put(std::string& row, int start, const std::string& text) {
    for (size_t k = 0; k < text.size(); ++k) {
        const int col = start + static_cast<int>(k);
        if (col >= 0 && col < TextCduScreen::kColumns) row[static_cast<size_t>(col)] = text[k];
    }
}

}  // namespace

// Rounds to the nearest column, each 39 / 24 = 1.625 units wide: -19.5 gives 0, 0 gives 12 and
// 19.5 gives 24. The result is not limited to the screen.
int CduColumn(float x) {
    return static_cast<int>(std::floor((x - kLeftEdge) / kColumnWidth + 0.5f));
}

// With side texts at 6 and 18 and a gap of 1, a width of 10 fits with both gaps and starts at 7, a
// width of 12 starts at 6 and touches both, and a width of 15 starts at 6 with 12 showing. The
// width tests come first because std::clamp needs its lower bound not above its upper one.
CentreSpan PlaceCentre(double leftEnd, double rightStart, double start, double width, double gap) {
    auto within = [&](double lo, double hi) {
        return CentreSpan{std::clamp(start, lo, hi - width), width};
    };
    if (width <= rightStart - leftEnd - 2 * gap) return within(leftEnd + gap, rightStart - gap);
    if (width <= rightStart - leftEnd) return within(leftEnd, rightStart);
    // Side texts that overlap leave a negative distance; the width is then 0 and nothing shows.
    return {leftEnd, std::max(0.0, rightStart - leftEnd)};
}

// Blanks before the first and after the last other character are kept as they are, and a text of
// blanks only comes back unchanged.
std::string SqueezedBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return text;
    const size_t last = text.find_last_not_of(' ');
    std::string out = text.substr(0, first);
    // The character at first is not a blank, so the test stops before it reads text[i - 1]; that
    // matters when first is 0.
    for (size_t i = first; i <= last; ++i)
        if (text[i] != ' ' || text[i - 1] != ' ') out += text[i];
    return out + text.substr(last + 1);
}

// At least one dash is required, so an empty or blank text is no rule; blanks between or around
// the dashes are allowed.
bool IsRule(const std::string& text) {
    return text.find('-') != std::string::npos && text.find_first_not_of("- ") == std::string::npos;
}

// --- the screen on a gauge control -------------------------------------------------------------

namespace {

constexpr int16_t kFirstCentre = 16, kFirstRight = 28, kFirstLine = 4;

bool IsCentre(int16_t id) {
    return id >= kFirstCentre && id < kFirstRight;
}

}  // namespace

UserVistrel* VistrelCduScreen::Control() {
    UserVistrel* control = source_ ? source_() : nullptr;
    if (control && control != bound_) {
        // Another control: what its file gives its centre captions is where the pages start.
        bound_ = control;
        // Spans were measured on the previous control and do not hold for this one.
        spans_.clear();
        for (int16_t k = 0; k < static_cast<int16_t>(centres_.size()); ++k) {
            control->CaptionID(static_cast<int16_t>(kFirstCentre + k));
            centres_[static_cast<size_t>(k)] = {control->Caption(), control->CaptionAlign(),
                                                control->CaptionX()};
        }
    }
    return control;
}

// The control stays on this caption afterwards, and the caption members the setters then use act
// on it.
UserVistrel* VistrelCduScreen::Select(int16_t id) {
    UserVistrel* control = Control();
    if (control) control->CaptionID(id);
    return control;
}

// Gives the left and right ends of a text as the control would draw it with the caption's own font
// and XRight. The key holds each value passed to the measurement, so a changed font or XRight
// finds no old span. On false, left and right keep their former values and nothing is stored. The
// caption is left selected, so a caller must select again before it writes to another.
bool VistrelCduScreen::Measure(UserVistrel& control, int16_t id, const std::string& text,
                               const std::string& align, double x, double& left, double& right) {
    control.CaptionID(id);
    const auto key = std::make_tuple(control.CaptionFontID(), text, align, x,
                                     std::string(control.CaptionXRight()));
    if (const auto it = spans_.find(key); it != spans_.end()) {
        std::tie(left, right) = it->second;
        return true;
    }
    VistrelRender::Span span;
    try {
        if (!VistrelRender::CaptionSpan(control, std::get<0>(key), text, align, x, std::get<4>(key),
                                        span))
            return false;
    } catch (const vb::Error&) {
        return false;  // a caption the control cannot place (no XRight to align on)
    }
    spans_[key] = {span.left, span.right};
    left = span.left;
    right = span.right;
    return true;
}

// Any caption of a row leads to the same three: id 29 gives (29 - 4) % 12 = 1, so left 5, centre
// 17 and right 29. Title, page, scratchpad and SAVED lie below kFirstLine and have no such row.
void VistrelCduScreen::LayOutRow(int16_t id) {
    UserVistrel* control = Control();
    if (!control || id < kFirstLine || id >= kCduCaptions) return;
    // The row's three captions: left, centre and right of one line's labels or values.
    const int16_t left = static_cast<int16_t>(kFirstLine + (id - kFirstLine) % 12);
    const int16_t centre = static_cast<int16_t>(left + 12), right = static_cast<int16_t>(left + 24);
    const bool labels = (left - kFirstLine) % 2 == 0;
    const Centre& wanted = centres_[static_cast<size_t>(centre - kFirstCentre)];
    std::string text = wanted.text, align = wanted.align;
    double x = wanted.x;
    // Tells whether a side caption limits the centre, and where it lies. Empty texts, rules on a
    // label row and captions that cannot be measured do not.
    auto side = [&](int16_t sideId, double& from, double& to) {
        control->CaptionID(sideId);
        const std::string t = control->Caption();
        if (t.empty() || (labels && IsRule(t))) return false;
        const std::string a = control->CaptionAlign();
        const double at = control->CaptionX();
        return Measure(*control, sideId, t, a, at, from, to);
    };
    double l0 = 0, l1 = 0, r0 = 0, r1 = 0, c0 = 0, c1 = 0, g0 = 0, g1 = 0;
    if (!text.empty() && !(labels && IsRule(text)) &&
        Measure(*control, centre, text, align, x, c0, c1) &&
        Measure(*control, centre, "0", "L", 0, g0, g1)) {
        // The width of "0" in the centre caption's font serves as one character.
        const double gap = g1 - g0;
        // With no side text the limit lies one gap outside the screen, so the gap added later
        // brings the centre text exactly to the edge at -19.5 or 19.5.
        const double leftEnd = side(left, l0, l1) ? l1 : -19.5 - gap;
        const double rightStart = side(right, r0, r1) ? r0 : 19.5 + gap;
        if (c0 < leftEnd + gap || c1 > rightStart - gap) {
            if (c1 - c0 > rightStart - leftEnd - 2 * gap) {
                text = SqueezedBlanks(text);
                Measure(*control, centre, text, "L", 0, c0, c1);
            }
            const CentreSpan span = PlaceCentre(leftEnd, rightStart, c0, c1 - c0, gap);
            // What does not fit is cut from the end.
            while (!text.empty() && c1 - c0 > span.width + 1e-9) {
                text.pop_back();
                Measure(*control, centre, text, "L", 0, c0, c1);
            }
            // The span's start is a left end, so the control must get "L" with it, whatever
            // alignment the page sent.
            align = "L";
            x = span.start;
        }
    }
    // Measuring the sides and the centre moved the selection, so the centre is selected again
    // before it is compared and written.
    control->CaptionID(centre);
    if (control->CaptionAlign() != align) control->CaptionAlign(align);
    if (control->CaptionX() != x) control->CaptionX(x);
    if (control->Caption() != text) control->Caption(text);
}

// Only what changes is written: a caption whose colour or place is written again rebuilds its
// text on the next render.
void VistrelCduScreen::SetCaption(int16_t id, const std::string& raw) {
    // The pages write the degree mark as the CDU font's code 248; the gauge draws its captions
    // in a Windows-1252 face, whose 248 is a letter: the degree sign is that face's 176.
    std::string text = raw;
    std::replace(text.begin(), text.end(), '\xF8', '\xB0');
    if (IsCentre(id)) {
        // Control() has to run before the text is stored: on a new control it reloads centres_,
        // which would overwrite the new text. With no control the write is dropped.
        if (Control()) centres_[static_cast<size_t>(id - kFirstCentre)].text = text;
    } else if (UserVistrel* c = Select(id)) {
        c->Caption(text);
    }
    // Side captions need this as well, since their length decides how much room the centre has.
    LayOutRow(id);
}

void VistrelCduScreen::SetCaptionAlign(int16_t id, const std::string& align) {
    if (IsCentre(id)) {
        if (Control()) centres_[static_cast<size_t>(id - kFirstCentre)].align = align;
    } else if (UserVistrel* c = Select(id); c && c->CaptionAlign() != align) {
        c->CaptionAlign(align);
    }
    LayOutRow(id);
}

void VistrelCduScreen::SetCaptionX(int16_t id, float x) {
    if (IsCentre(id)) {
        if (Control()) centres_[static_cast<size_t>(id - kFirstCentre)].x = x;
    } else if (UserVistrel* c = Select(id); c && c->CaptionX() != x) {
        c->CaptionX(x);
    }
    LayOutRow(id);
}

void VistrelCduScreen::SetCaptionXRight(int16_t id, const std::string& xRight) {
    // XRight goes straight to the control for centre captions too, as the layout replaces only
    // text, alignment and X.
    if (UserVistrel* c = Select(id); c && c->CaptionXRight() != xRight) c->CaptionXRight(xRight);
    LayOutRow(id);
}

void VistrelCduScreen::SetCaptionFontID(int16_t id, int16_t font) {
    if (UserVistrel* c = Select(id); c && c->CaptionFontID() != font) c->CaptionFontID(font);
    // Another font changes the measured widths, and for a centre caption the gap as well.
    LayOutRow(id);
}

void VistrelCduScreen::SetCaptionColor(int16_t id, int32_t colour) {
    // Colour plays no part in the spans, so the row is not laid out again.
    if (UserVistrel* c = Select(id); c && c->CaptionColor() != colour) c->CaptionColor(colour);
}

// --- the screen as text
// ---------------------------------------------------------------------------

TextCduScreen::TextCduScreen() {
    for (int16_t id = 0; id < kCduCaptions; ++id) {
        Caption& c = captions_[static_cast<size_t>(id)];
        c.x = kLeftEdge;
        c.align = "L";
        c.xRight = "19.5";
        if (id == kCaptionTitle) {
            c.align = "C";
            c.x = kMiddle;
            c.font = 1;
        } else if (id == kCaptionPage) {
            c.align = "R";
        } else if (id >= 16 && id < 28) {
            c.align = "C";
            c.x = kMiddle;
        } else if (id >= 28) {
            c.align = "R";
        }
        // Even ids are labels with font 0, odd ids are values with font 1.
        if (id >= 4) c.font = static_cast<int16_t>((id - 4) % 2);
    }
}

const TextCduScreen::Caption& TextCduScreen::At(int16_t id) const {
    if (id < 0 || id >= kCduCaptions)
        throw vb::Error(vb::err::SubscriptOutOfRange, "CDU caption " + std::to_string(id));
    return captions_[static_cast<size_t>(id)];
}

TextCduScreen::Caption& TextCduScreen::Mutable(int16_t id) {
    // Counts each call, including one that writes the same value or whose id At then refuses.
    ++writes_;
    return const_cast<Caption&>(At(id));
}

void TextCduScreen::SetCaption(int16_t id, const std::string& text) {
    Mutable(id).text = text;
}
void TextCduScreen::SetCaptionAlign(int16_t id, const std::string& align) {
    Mutable(id).align = align;
}
void TextCduScreen::SetCaptionX(int16_t id, float x) {
    Mutable(id).x = x;
}
void TextCduScreen::SetCaptionXRight(int16_t id, const std::string& xRight) {
    Mutable(id).xRight = xRight;
}
void TextCduScreen::SetCaptionFontID(int16_t id, int16_t font) {
    Mutable(id).font = font;
}
void TextCduScreen::SetCaptionColor(int16_t id, int32_t colour) {
    Mutable(id).colour = colour;
}

std::vector<std::string> TextCduScreen::Rows() const {
    std::vector<std::string> rows(kRows, std::string(kColumns, ' '));
    auto text = [&](int16_t id) { return Printable(captions_[static_cast<size_t>(id)].text); };
    auto start = [&](int16_t id, const std::string& t) {
        return StartColumn(captions_[static_cast<size_t>(id)], static_cast<int>(t.size()));
    };
    // Row 0: the title, the page number and SAVED.
    for (int16_t id : {kCaptionSaved, kCaptionTitle, kCaptionPage}) {
        const std::string t = text(id);
        Put(rows[0], start(id, t), t);
    }
    const std::string pad = text(kCaptionScratchpad);
    Put(rows[kRows - 1], start(kCaptionScratchpad, pad), pad);
    // The label and value rows: left, centre and right caption, the centre laid out between
    // the side texts (a label rule yields to every other text).
    for (int16_t line = 1; line <= 6; ++line)
        for (int16_t value = 0; value <= 1; ++value) {
            std::string& row = rows[static_cast<size_t>(2 * line - 1 + value)];
            const int16_t l = static_cast<int16_t>(LeftLabelCaption(line) + value);
            const int16_t c = static_cast<int16_t>(CentreLabelCaption(line) + value);
            const int16_t r = static_cast<int16_t>(RightLabelCaption(line) + value);
            const std::string lt = text(l), rt = text(r);
            std::string ct = text(c);
            const int ls = start(l, lt), rs = start(r, rt);
            auto blocks = [&](const std::string& t) {
                return !t.empty() && !(value == 0 && IsRule(t));
            };
            // Side rules go down first, then a centre rule, then the centre text, and the side
            // texts last, so that each may overwrite the ones before.
            for (const auto& [t, s] : {std::pair{lt, ls}, std::pair{rt, rs}})
                if (!blocks(t)) Put(row, s, t);
            if (value == 0 && IsRule(ct)) {
                Put(row, start(c, ct), ct);
                ct.clear();
            }
            if (!ct.empty()) {
                // Without a side text the limits are -1 and 25, which with a gap of 1 leave
                // columns 0 to 23 for the centre.
                const double leftEnd = blocks(lt) ? ls + static_cast<int>(lt.size()) : -1;
                const double rightStart = blocks(rt) ? rs : kColumns + 1;
                if (static_cast<double>(ct.size()) > rightStart - leftEnd - 2)
                    ct = SqueezedBlanks(ct);
                // The start is worked out after squeezing, so the shorter text is centred anew.
                // Side texts of six characters at both edges give limits 6 and 18; a centre text
                // of ten starts at 7 and ends in column 16.
                const CentreSpan span = PlaceCentre(leftEnd, rightStart, start(c, ct),
                                                    static_cast<double>(ct.size()), 1);
                Put(row, static_cast<int>(span.start),
                    ct.substr(0, static_cast<size_t>(span.width)));
            }
            for (const auto& [t, s] : {std::pair{lt, ls}, std::pair{rt, rs}})
                if (blocks(t)) Put(row, s, t);
        }
    return rows;
}

std::string TextCduScreen::Text() const {
    std::string out;
    for (const std::string& row : Rows()) out += row + "\n";
    return out;
}

}  // namespace fms
