#pragma once

// Where the CDU pages draw: the forty captions of the CDU gauge control. Each caption keeps its
// text, alignment, X, font and colour until they are written again. The panel hands the FMS a
// screen over its CDU gauge (VistrelCduScreen); TextCduScreen keeps the captions as data and
// lays them out on the 14 rows of 24 characters of the CDU, for the headless tool and tests.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

class UserVistrel;

namespace fms {

inline constexpr int16_t kCduCaptions = 40;
// Caption numbers: title, page number, scratchpad, SAVED; line n (1..6) has its left label at
// 2n + 2 and value at 2n + 3, the centre ones 12 further on and the right ones 24 further on.
inline constexpr int16_t kCaptionTitle = 0, kCaptionPage = 1, kCaptionScratchpad = 2,
                         kCaptionSaved = 3;
inline int16_t LeftLabelCaption(int16_t line) {
    return static_cast<int16_t>(2 * line + 2);
}
inline int16_t CentreLabelCaption(int16_t line) {
    return static_cast<int16_t>(2 * line + 14);
}
inline int16_t RightLabelCaption(int16_t line) {
    return static_cast<int16_t>(2 * line + 26);
}

inline constexpr int32_t kCduWhite = 0xFFFFFF;
// A prompt that leads to no page.
inline constexpr int32_t kLinkGrey = 0xC0C0C0;

class CduScreen {
  public:
    virtual ~CduScreen() = default;
    virtual void SetCaption(int16_t id, const std::string& text) = 0;
    // "R" ends the text at the caption's XRight, "C" centres it on X, anything else starts it
    // at X.
    virtual void SetCaptionAlign(int16_t id, const std::string& align) = 0;
    virtual void SetCaptionX(int16_t id, float x) = 0;
    virtual void SetCaptionXRight(int16_t id, const std::string& xRight) = 0;
    virtual void SetCaptionFontID(int16_t id, int16_t font) = 0;
    virtual void SetCaptionColor(int16_t id, int32_t colour) = 0;
};

// The screen on a CDU gauge control: each write selects the caption and sets the member. The
// control is asked for on every write, so a screen never outlives the control it draws on:
// a null control draws nothing. The centre captions of the lines are laid out between the side
// texts as PlaceCentre says, measured as the control draws them (a gap of one character): the
// screen keeps what the pages sent for them and gives the control where the text goes.
class VistrelCduScreen : public CduScreen {
  public:
    // The control of the moment (null when there is none).
    using ControlSource = std::function<UserVistrel*()>;
    explicit VistrelCduScreen(ControlSource source) : source_(std::move(source)) {}

    void SetCaption(int16_t id, const std::string& text) override;
    void SetCaptionAlign(int16_t id, const std::string& align) override;
    void SetCaptionX(int16_t id, float x) override;
    void SetCaptionXRight(int16_t id, const std::string& xRight) override;
    void SetCaptionFontID(int16_t id, int16_t font) override;
    void SetCaptionColor(int16_t id, int32_t colour) override;

  private:
    // A centre caption as the pages sent it.
    struct Centre {
        std::string text, align;
        double x = 0;
    };
    UserVistrel* Control();
    UserVistrel* Select(int16_t id);
    // The centre caption of the row that caption `id` lies on, laid out again.
    void LayOutRow(int16_t id);
    bool Measure(UserVistrel& control, int16_t id, const std::string& text,
                 const std::string& align, double x, double& left, double& right);

    ControlSource source_;
    UserVistrel* bound_ = nullptr;
    std::array<Centre, 12> centres_;  // captions 16 to 27
    std::map<std::tuple<int16_t, std::string, std::string, double, std::string>,
             std::pair<double, double>>
        spans_;
};

// The captions as data, in the sample CDU gauge's layout: 24 columns across X -19.5 .. 19.5,
// the left column starting at -19.5, the right one ending at 19.5 (XRight), X 0 the middle;
// row 0 the title, rows 1 to 12 the label and value rows of lines 1 to 6, row 13 the
// scratchpad. A centre text shares its row with the side texts as PlaceCentre lays it out, on
// the 24 columns with a gap of one.
class TextCduScreen : public CduScreen {
  public:
    struct Caption {
        std::string text, align;
        float x = 0;
        std::string xRight;
        int16_t font = 0;
        int32_t colour = kCduWhite;
    };
    static constexpr int kRows = 14, kColumns = 24;

    TextCduScreen();

    void SetCaption(int16_t id, const std::string& text) override;
    void SetCaptionAlign(int16_t id, const std::string& align) override;
    void SetCaptionX(int16_t id, float x) override;
    void SetCaptionXRight(int16_t id, const std::string& xRight) override;
    void SetCaptionFontID(int16_t id, int16_t font) override;
    void SetCaptionColor(int16_t id, int32_t colour) override;

    // Caption 0..39; error 9 outside.
    const Caption& At(int16_t id) const;
    // The 14 rows of 24 characters, Windows-1252: an entry box shows as '#', the degree sign
    // (code 248 in the CDU font) as the code page's own degree sign.
    std::vector<std::string> Rows() const;
    // The rows joined by line feeds.
    std::string Text() const;
    // Caption writes so far.
    long Writes() const { return writes_; }

  private:
    Caption& Mutable(int16_t id);
    std::array<Caption, kCduCaptions> captions_;
    long writes_ = 0;
};

// A gauge X (or XRight) as a column of the 24-column screen.
int CduColumn(float x);

// How a centre text shares its row with the side texts: the side texts stay whole. The centre
// keeps its place where it runs into neither; else it moves aside, a gap from each side text
// where there is room for that, touching them where there is only room for the text; where
// there is not, it shows only what fits between them. Positions in any one unit (columns on the
// text screen, gauge units on the drawn one); `leftEnd` is where the left text ends (the
// screen's left edge less the gap when there is none), `rightStart` where the right one starts.
struct CentreSpan {
    double start = 0, width = 0;  // width: how much of the text shows, at most its own
};
CentreSpan PlaceCentre(double leftEnd, double rightStart, double start, double width, double gap);
// Blank runs inside a text cut to one blank: how a centre text that has no room first makes
// room ("<ACT>    <SEL>" becomes "<ACT> <SEL>").
std::string SqueezedBlanks(const std::string& text);
// A label made of dashes only ("--------", 13 dashes) is a rule drawn across the row: it is no
// text that a centre text must keep clear of, and a centre rule stands under the side texts.
bool IsRule(const std::string& text);

}  // namespace fms
