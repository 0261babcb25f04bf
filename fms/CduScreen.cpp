#include "fms/CduScreen.h"

#include <cmath>
#include <cstdlib>

#include "gaugelib/UserVistrel.h"
#include "platform/vb/Error.h"

namespace fms {

namespace {

// The screen spans X -19.5 .. 19.5: the left column starts at its left edge, the right column
// ends at 19.5 (XRight), X 0 is the middle.
constexpr float kLeftEdge = -19.5f;
constexpr float kColumnWidth = 39.0f / TextCduScreen::kColumns;
constexpr float kMiddle = 0.0f;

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
    if (c.align == "R") {
        char* end = nullptr;
        const float right = std::strtof(c.xRight.c_str(), &end);
        return CduColumn(end == c.xRight.c_str() ? 0.0f : right) - length;
    }
    if (c.align == "C") return CduColumn(c.x) - length / 2;
    return CduColumn(c.x);
}

void Put(std::string& row, int start, const std::string& text) {
    for (size_t k = 0; k < text.size(); ++k) {
        const int col = start + static_cast<int>(k);
        if (col >= 0 && col < TextCduScreen::kColumns) row[static_cast<size_t>(col)] = text[k];
    }
}

}  // namespace

int CduColumn(float x) {
    return static_cast<int>(std::floor((x - kLeftEdge) / kColumnWidth + 0.5f));
}

// --- the screen on a gauge control -------------------------------------------------------------

UserVistrel* VistrelCduScreen::Select(int16_t id) {
    UserVistrel* control = source_ ? source_() : nullptr;
    if (control) control->CaptionID(id);
    return control;
}

// Only what changes is written: a caption whose colour or place is written again rebuilds its
// text on the next render.
void VistrelCduScreen::SetCaption(int16_t id, const std::string& text) {
    if (UserVistrel* c = Select(id)) c->Caption(text);
}

void VistrelCduScreen::SetCaptionAlign(int16_t id, const std::string& align) {
    if (UserVistrel* c = Select(id); c && c->CaptionAlign() != align) c->CaptionAlign(align);
}

void VistrelCduScreen::SetCaptionX(int16_t id, float x) {
    if (UserVistrel* c = Select(id); c && c->CaptionX() != x) c->CaptionX(x);
}

void VistrelCduScreen::SetCaptionXRight(int16_t id, const std::string& xRight) {
    if (UserVistrel* c = Select(id); c && c->CaptionXRight() != xRight) c->CaptionXRight(xRight);
}

void VistrelCduScreen::SetCaptionFontID(int16_t id, int16_t font) {
    if (UserVistrel* c = Select(id); c && c->CaptionFontID() != font) c->CaptionFontID(font);
}

void VistrelCduScreen::SetCaptionColor(int16_t id, int32_t colour) {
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
        if (id >= 4) c.font = static_cast<int16_t>((id - 4) % 2);
    }
}

const TextCduScreen::Caption& TextCduScreen::At(int16_t id) const {
    if (id < 0 || id >= kCduCaptions)
        throw vb::Error(vb::err::SubscriptOutOfRange, "CDU caption " + std::to_string(id));
    return captions_[static_cast<size_t>(id)];
}

TextCduScreen::Caption& TextCduScreen::Mutable(int16_t id) {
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
    // The label and value rows: left, centre and right caption. The gauge draws them in fonts
    // of their own, so where a centre text would run into a side text on the 24 columns it
    // moves aside when there is room for it (a column between); where there is not, it stands
    // at its place over the side texts.
    for (int16_t line = 1; line <= 6; ++line)
        for (int16_t value = 0; value <= 1; ++value) {
            std::string& row = rows[static_cast<size_t>(2 * line - 1 + value)];
            const int16_t l = static_cast<int16_t>(LeftLabelCaption(line) + value);
            const int16_t c = static_cast<int16_t>(CentreLabelCaption(line) + value);
            const int16_t r = static_cast<int16_t>(RightLabelCaption(line) + value);
            const std::string lt = text(l), ct = text(c), rt = text(r);
            const int ls = start(l, lt), rs = start(r, rt);
            const int leftEnd = lt.empty() ? -2 : ls + static_cast<int>(lt.size()) - 1;
            const int rightStart = rt.empty() ? kColumns + 1 : rs;
            int cs = start(c, ct);
            const int length = static_cast<int>(ct.size());
            const int lowest = leftEnd + 2, highest = rightStart - 1 - length;
            const bool room = lowest <= highest;
            if (room && cs < lowest) cs = lowest;
            if (room && cs > highest) cs = highest;
            if (room) Put(row, cs, ct);
            Put(row, ls, lt);
            Put(row, rs, rt);
            if (!room) Put(row, cs, ct);
        }
    return rows;
}

std::string TextCduScreen::Text() const {
    std::string out;
    for (const std::string& row : Rows()) out += row + "\n";
    return out;
}

}  // namespace fms
