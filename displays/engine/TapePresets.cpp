/*
 * Gives a tape gauge one of several fixed looks from constant tables of settings. ApplyPreset
 * looks up the preset by its id and runs up to three lists in order: the look, the extra settings
 * over it, and a layout block chosen by the layout code. A later list wins where two set the same
 * property. Each Setting selects a tic, scale or caption on the gauge and writes just the
 * properties it names, so the others keep what the gauge had before. The positions are more than
 * decoration: the tape display reads its scale ends, limits and family back from these tics and
 * captions.
 */
#include "displays/engine/TapePresets.h"

#include <span>
#include <string>

#include "displays/engine/EngineState.h"
#include "platform/agauge/AGauge.h"

namespace engine {

namespace {

// A property the setting leaves as it is.
constexpr float kKeep = -12345.0f;
// Marks an unset scale, font or style, so -1 itself can't be given as one.
constexpr int16_t kKeepId = -1;
// Differs from kBack (-1), and both are negative so that neither collides with a 0x00BBGGRR
// colour.
constexpr int32_t kKeepColour = -2;
// The panel's gauge back colour at the time the preset runs.
constexpr int32_t kBack = -1;

// Decides how Apply reads a, b and c; the same field is a height for one target and an inner end
// for another.
enum class Target : uint8_t {
    Size,          // a: height, b: width
    Tic,           // a, b, c: inner and outer end, width
    Scale,         // a: origin X, b, c: start and stop angle
    Caption,       // a, b: X and Y
    Captions,      // captions id to last: X = a
    TopOfScale,    // tic 18's outer end from tic 0's inner end: a = top position, b = factor
    BringToFront,  // the control's ZOrder
};

// One element's settings, in the order inner end, outer end, width, colour, float offset, tic
// scale, style (a tic) or X, Y, colour, font, text (a caption).
struct Setting {
    // The first five members are filled by position in the helper functions below, so their order
    // must stay target, id, a, b, c.
    Target target;
    int16_t id = 0;
    float a = kKeep, b = kKeep, c = kKeep;
    int32_t colour = kKeepColour;
    float floatOffset = kKeep;
    int16_t scale = kKeepId;  // a tic's scale, a caption's font
    int16_t style = kKeepId;
    const char* text = nullptr;
    // Apply then converts the text to an int16_t, so the caption receives a number and not a
    // string; the text must parse as one that fits.
    bool numeric = false;  // the text is set as the number it holds
    int16_t last = 0;      // Captions: the last caption

    // Like the other chained methods, returns a changed copy, which lets a table row be built up
    // as a constant expression.
    constexpr Setting Colour(int32_t v) const {
        Setting s = *this;
        s.colour = v;
        return s;
    }
    constexpr Setting Float(float v) const {
        Setting s = *this;
        s.floatOffset = v;
        return s;
    }
    constexpr Setting OnScale(int16_t v) const {
        Setting s = *this;
        s.scale = v;
        return s;
    }
    constexpr Setting Style(int16_t v) const {
        Setting s = *this;
        s.style = v;
        return s;
    }
    // Shares its field with OnScale: Apply takes it as a font for a caption and as a scale for a
    // tic.
    constexpr Setting Font(int16_t v) const {
        Setting s = *this;
        s.scale = v;
        return s;
    }
    constexpr Setting Text(const char* v) const {
        Setting s = *this;
        s.text = v;
        return s;
    }
    constexpr Setting Number(const char* v) const {
        Setting s = *this;
        s.text = v;
        s.numeric = true;
        return s;
    }
};

constexpr Setting Size(float height, float width) {
    return {Target::Size, 0, height, width};
}
constexpr Setting Width(float width) {
    return {Target::Size, 0, kKeep, width};
}
// Ends and width left out stay as the gauge has them: Tic(6).Float(0) touches only tic 6's float
// offset.
constexpr Setting Tic(int16_t id, float inner = kKeep, float outer = kKeep, float width = kKeep) {
    return {Target::Tic, id, inner, outer, width};
}
// A tic out of sight.
constexpr Setting Parked(int16_t id, float width = kKeep) {
    return Tic(id, -99, -99, width);
}
// Moves the origin only; the angles stay.
constexpr Setting ScaleX(int16_t id, float x) {
    return {Target::Scale, id, x};
}
// One angle serves as both start and stop, so the scale points in a single direction, 90 or 270 in
// the layout blocks.
constexpr Setting ScaleAt(int16_t id, float x, float angle) {
    return {Target::Scale, id, x, angle, angle};
}
constexpr Setting Caption(int16_t id, float x = kKeep, float y = kKeep) {
    return {Target::Caption, id, x, y};
}
// Both ends of the range are included: 5 to 10 moves six captions.
constexpr Setting CaptionsX(int16_t first, int16_t last, float x) {
    Setting s{Target::Captions, first, x};
    s.last = last;
    return s;
}
// Must come after the setting for tic 0 in its list, because Apply reads tic 0's inner end back
// from the gauge.
constexpr Setting TopOfScale(float top, float factor) {
    return {Target::TopOfScale, 18, top, factor};
}
constexpr Setting BringToFront() {
    return {Target::BringToFront};
}

// G is no colour but the kBack mark, replaced by the panel's back colour when the setting is
// applied.
constexpr int32_t W = kWhite, Bk = kBlack, Gn = kGreen, Cy = kCyan, Am = kAmber, Rd = kRed,
                  LG = kLightGrey, G = kBack;

// --- the EPR and N1 presets ------------------------------------------------------------------

constexpr Setting k747EPR[] = {
    Width(49),
    Tic(0, -4.8f, 2.4f, 0.65f),
    Tic(2, -4.7f, -4.7f, 0.5f).Colour(LG),
    Tic(1, -4.7f, 2.42f, 0.5f).Colour(G),
    Tic(3, -0.09f, 0.09f, 1.3f),
    Tic(4, 0.3f, 0.44f, 1.3f),
    Parked(5, 1.3f).Colour(W),
    Tic(6).Float(0).Colour(W),
    Tic(7).Float(0).Colour(Bk),
    Tic(18, kKeep, 2.41f),
    ScaleX(0, 0),
    ScaleX(1, 1.5f),
    ScaleX(2, 0),
    ScaleX(3, 0),
    Caption(0, 0, 3.3f).Colour(W),
    Caption(1, 0, 4.55f).Font(1).Text("747"),
    CaptionsX(5, 10, 2),
    Caption(11, 2),
    Caption(12, 2),
};

// Tics 3 and 4 get a width only. Their inner ends are the amber and red limits of the N1 display,
// so these remain those of the gauge itself.
constexpr Setting k747N1[] = {
    Size(145, 49),
    Tic(0, -3.47f, 2.08f, 0.65f),
    Tic(2, -3.43f, -3.43f, 0.5f).Colour(LG),
    Tic(1, -3.43f, 2.1f, 0.5f).Colour(G),
    Tic(3, kKeep, kKeep, 1.3f),
    Tic(4, kKeep, kKeep, 1.3f),
    Parked(5, 1.3f).Colour(W),
    Tic(6).Float(0).Colour(W),
    Tic(7).Float(0).Colour(Bk),
    Tic(18, kKeep, 2.08f),
    ScaleX(0, -0.05f),
    ScaleX(1, 2),
    ScaleX(2, 0),
    Caption(0, -0.04f, 2.94f).Colour(W),
    Caption(1, 0, 4.55f).Font(1).Text("747"),
    CaptionsX(5, 10, 2),
    Caption(11, 2),
    Caption(12, 2),
};

// The inner ends of tics 3 and 4 are the limits: a bar ending at 0.2 is amber, one at 0.4 red. Tic
// 1 is cyan, which makes the display choose green as the normal colour unless the panel's back
// colour is the same. Caption 1 is put out of sight but still carries the family text; the reverse
// text goes to caption 11.
constexpr Setting kF100EPR[] = {
    Width(65),
    Tic(0, -3.76f, -3.76f, 0.8f),
    Tic(2, kKeep, kKeep, 0.24f).Colour(Gn),
    Tic(1, 1.7f, 0.92f, 0.06f).Colour(Cy),
    Tic(3, 0, 0.08f, 0.7f),
    Tic(4, 0.32f, 0.4f, 0.7f),
    Tic(5, 1.3f, 1.32f, 0.3f).Colour(Cy),
    Tic(6).Float(90).Colour(W),
    Tic(7).Float(90).Colour(Bk),
    ScaleX(0, -0.21f),
    ScaleX(1, 0.07f),
    ScaleX(2, -0.55f),
    ScaleX(3, -0.69f),
    Caption(0, -0.6f, 3.6f).Colour(Gn),
    Caption(1, kKeep, -99).Colour(G).Text("F100"),
    CaptionsX(5, 10, 0.8f),
    Caption(11, -1, 3),
    Caption(12, -1, 1.45f),
    TopOfScale(3.8f, 0.894f),
};
// Moves to the other side only what kF100EPR itself places. As the look runs first, applying the
// preset again with another layout code restores the positions without a standard block; an
// element added here must be set in the look as well.
constexpr Setting kF100EPRMirrored[] = {
    ScaleX(0, 0.21f),  ScaleX(1, -0.07f),       ScaleX(2, 0.55f), ScaleX(3, 0.69f),
    Caption(0, 0.68f), CaptionsX(5, 10, -0.8f), Caption(11, 1),   Caption(12, 1),
};

// Tic 18 is not listed by name but set by the last row, which the N1 display then uses as the top
// of its scale.
constexpr Setting kF100N1[] = {
    Size(185, 55),
    Tic(0, -4.1f, -4.1f, 0.8f),
    Tic(2, -4.04f, kKeep, 0.22f).Colour(Gn),
    Tic(1, 1.7f, 0.92f, 0.06f).Colour(G),
    Tic(3, 0, 0.08f, 0.6f),
    Tic(4, 0.32f, 0.4f, 0.6f),
    Tic(5, 5, 5),
    Tic(6).Float(90).Colour(W),
    Tic(7).Float(90).Colour(Bk),
    ScaleX(0, 0),
    ScaleX(1, 0.32f),
    ScaleX(2, -0.2f),
    Caption(0, -0.4f, 3.93f).Colour(Gn),
    Caption(1, 0, -99).Colour(G).Text("F100"),
    CaptionsX(5, 10, 0.95f),
    TopOfScale(4.16f, 0.896f),
};
// Changes X positions that kF100N1 also sets, so the look alone undoes it.
constexpr Setting kF100N1Mirrored[] = {
    ScaleX(0, 0), ScaleX(1, -0.31f), ScaleX(2, 0.2f), Caption(0, 0.3f), CaptionsX(5, 10, -0.95f),
};

// --- the 747 and 737 oil-family presets ----------------------------------------------------

constexpr Setting k747OilT[] = {
    Size(137, 97),
    Tic(0, -1.5f, 1.5f, 0.04f),
    Tic(1, 0.7f, 1.8f, 0.52f).Colour(W).Float(180).OnScale(1),
    Tic(2, 0.75f, 1.75f, 0.47f).Colour(G).OnScale(1),
    Parked(3, 0),
    Parked(4, 0),
    Tic(5, -1, -0.53f, 0.35f).Colour(W).OnScale(2).Style(2),
    Tic(6, -0.95f, -0.63f, 0.25f).Colour(G).Float(0).OnScale(2),
    Tic(7, -1.7f, -1.5f, 0.3f),
    Tic(8, -1.7f, -1.5f, 0.2f),
    Tic(9, 1.65f, 1.53f, 0.3f).Colour(Am),
    Tic(10, 1.65f, 1.53f, 0.2f),
    Tic(11, -1.5f, -1.5f, 0.5f).Colour(Am),
    Tic(12, -1.7f, -1.7f, 0.5f).Colour(Am),
    Tic(13, 1.53f, 1.53f, 0.5f).Colour(Am),
    Tic(14, 1.65f, 1.65f, 0.5f).Colour(Rd),
    Caption(0, 0, 0).Colour(W),
    Caption(1, 1.15f, -99).Text("747"),
    Caption(2, 0, -99),
    Caption(3, 0, -99),
};

// The low limit of the pressure and quantity pointers is tic 12's outer end, -1.5: with a maximum
// of 200, a value of 10 gives -1.53 and is shown red, held at -1.5.
constexpr Setting k747OilP[] = {
    Size(137, 97),
    Tic(0, -1.5f, 1.5f, 0.04f),
    Tic(1, 0.7f, 1.8f, 0.52f).Colour(W).Float(180).OnScale(1),
    Tic(2, 0.75f, 1.75f, 0.47f).Colour(G).OnScale(1),
    Parked(3, 0),
    Parked(4, 0),
    Tic(5, -1, -0.53f, 0.35f).Colour(W).OnScale(2).Style(2),
    Tic(6, -0.95f, -0.63f, 0.25f).Colour(G).Float(0).OnScale(2),
    Parked(7, 0.3f),
    Tic(8, -1.7f, -1.5f, 0.2f),
    Parked(9, 0.3f).Colour(Am),
    Tic(10, 1.65f, 1.53f, 0.2f),
    Parked(11, 0.5f).Colour(Rd),
    Tic(12, -1.5f, -1.5f, 0.5f).Colour(Rd),
    Parked(13, 0.5f),
    Parked(14, 0.5f),
    Caption(0, 0, 0).Colour(W),
    Caption(1, 1.15f, -99).Text("747"),
    Caption(2, 0, -99),
    Caption(3, 0, -99),
};

// No tic here sets a limit. The rule for this family has fixed bounds at 1.7, 1.5 and -1.5, so
// moving a tic changes the drawing but not the state. With a maximum of 100, a value of 96 gives
// 1.564, which is amber and held at 1.5.
constexpr Setting k737OilT[] = {
    Size(137, 97),
    Tic(0, -1.7f, 1.7f, 0.04f),
    Tic(1, 0.7f, 1.8f, 0.52f).Colour(W).Float(180).OnScale(1),
    Tic(2, 0.75f, 1.75f, 0.47f).Colour(G).OnScale(1),
    Tic(3, 0, 0.08f, 0.6f).OnScale(0),
    Tic(4, 0.32f, 0.4f, 0.6f).OnScale(0),
    Tic(5, -1.05f, -0.53f, 0.35f).Colour(W).OnScale(2).Style(2),
    Tic(6, -0.95f, -0.63f, 0.25f).Colour(G).Float(0).OnScale(2),
    Tic(7, -1.7f, -1.5f, 0).Colour(G),
    Tic(8, -1.7f, -1.5f, 0.2f).Colour(G),
    Tic(9, 1.65f, 1.53f, 0).Colour(G),
    Tic(10, 1.65f, 1.53f, 0.04f).Colour(W),
    Parked(11, 0.5f).Colour(Am),
    Parked(12, 0.5f).Colour(Am),
    Parked(13, 0.5f).Colour(Rd),
    Parked(14, 0.5f).Colour(Rd),
    Caption(0, 0, 0).Colour(W),
    Caption(1, 1.15f, -99).Text("737"),
    Caption(2, 0, -99),
    Caption(3, 0, -99),
};

// As with k737OilT the limit is fixed in the display's rule: below -1.5 is red, which with a
// maximum of 100 a value of 5 (-1.53) reaches.
constexpr Setting k737OilP[] = {
    Size(137, 97),
    Tic(0, -1.7f, 1.7f, 0.04f),
    Tic(1, 0.7f, 1.8f, 0.52f).Colour(W).Float(180).OnScale(1),
    Tic(2, 0.75f, 1.75f, 0.47f).Colour(G).OnScale(1),
    Tic(3, 0, 0.08f, 0.6f).OnScale(0),
    Tic(4, 0.32f, 0.4f, 0.6f).OnScale(0),
    Tic(5, -1.05f, -0.53f, 0.35f).Colour(W).OnScale(2).Style(2),
    Tic(6, -0.95f, -0.63f, 0.25f).Colour(G).Float(0).OnScale(2),
    Tic(7, -1.7f, -1.5f, 0).Colour(G),
    Tic(8, -1.7f, -1.5f, 0.04f).Colour(W),
    Tic(9, 1.65f, 1.53f, 0).Colour(G),
    Tic(10, 1.65f, 1.5f, 0.04f).Colour(W),
    Parked(11, 0.5f).Colour(Rd),
    Parked(12, 0.5f).Colour(Rd),
    Parked(13, 0.5f),
    Parked(14, 0.5f),
    Caption(0, 0, 0).Colour(W),
    Caption(1, 1.15f, -99).Text("737"),
    Caption(2, 0, -99),
    Caption(3, 0, -99),
};

// The oil quantity tape: the oil pressure look with the readout at 0.
constexpr Setting k737OilQ[] = {Caption(0).Number("0")};

// The 737 family is drawn with a pointer, which leaves tic 15 where this look puts it; only the
// bar style moves that tic.
constexpr Setting k737Vib[] = {
    Size(137, 97),
    Tic(0, -1.7f, 1.7f, 0.04f),
    Tic(1, 0, 0, 0.5f).Colour(G),
    Tic(2, 0.75f, 1.75f, 0.47f).Colour(G).OnScale(1),
    Tic(3, 0, 0.08f, 0.6f).OnScale(0),
    Tic(4, 0.32f, 0.4f, 0.6f).OnScale(0),
    Tic(5, -1.05f, -0.53f, 0.35f).Colour(W).OnScale(2).Style(2),
    Tic(6, -0.95f, -0.63f, 0.25f).Colour(G).Float(0).OnScale(2),
    Tic(7, -1.7f, -1.5f, 0).Colour(G),
    Tic(8, -1.7f, -1.5f, 0.04f).Colour(W),
    Tic(9, 1.65f, 1.53f, 0).Colour(G),
    Tic(10, 1.65f, 1.53f, 0.04f).Colour(W),
    Parked(11, 0.5f).Colour(Am),
    Parked(12, 0.5f).Colour(Am),
    Parked(13, 0.5f).Colour(Rd),
    Parked(14, 0.5f).Colour(Rd),
    Tic(15, 1.65f, 1.65f, 0.5f).Colour(G),
    Caption(0, 0, 0).Colour(W),
    Caption(1, 1.15f, -99).Text("737"),
    Caption(2, 0, -99),
    Caption(3, 0, -99),
};

// The layout block of the 747 and 737 oil presets: scale 0 and the pointer's scale 2 on the
// readout's side.
constexpr Setting k747OilMirrored[] = {ScaleX(0, -1.27f), ScaleAt(2, -1.55f, 270), BringToFront()};
// Sets the same two scales as the mirrored block, so going back from it leaves no scale behind;
// only the mirrored block changes the ZOrder.
constexpr Setting k747OilStandard[] = {ScaleX(0, 1.21f), ScaleAt(2, 1.5f, 90)};
constexpr Setting k737OilMirrored[] = {ScaleX(0, -1.27f), ScaleAt(2, -1.65f, 270), BringToFront()};
constexpr Setting k737OilStandard[] = {ScaleX(0, 1.21f), ScaleAt(2, 1.6f, 90)};

// --- the F100 oil-family presets -----------------------------------------------------------

constexpr Setting kF100OilT[] = {
    Size(177, 57),
    Tic(0, -3.74f, 2.94f, 0.04f),
    Tic(2, -3.67f, 1.6f, 0.22f).Colour(Gn).Float(0).OnScale(3),
    Parked(1, 0).Colour(G).OnScale(1),
    Tic(3, 0, 0.12f, 0).OnScale(0),
    Parked(4, 0),
    Parked(5, 0.45f).Colour(W).OnScale(0).Style(0),
    Parked(6, 0).Colour(G).Float(90),
    Tic(7, -3.74f, -3.4f, 0.3f),
    Tic(8, -3.74f, -3.4f, 0.2f),
    Tic(9, 2.14f, 3, 0.3f).Colour(Rd),
    Tic(10, 2.14f, 3, 0.2f),
    Tic(11, -3.4f, -3.4f, 0.8f).Colour(Am),
    Tic(12, -3.74f, -3.74f, 1.6f).Colour(Am),
    Tic(13, 3, 3, 1.6f).Colour(Rd),
    Tic(14, 2.14f, 2.14f, 0.8f).Colour(Rd),
    Caption(0, 0.17f, 3.4f).Text("120").Colour(Am),
    Caption(1, 1.15f, -99).Colour(G).Text("F100"),
    Caption(2, 0, -99),
    Caption(3, 0, -99),
};

// The red limit is tic 7's outer end, -2, on the same 6.74 long scale: with a maximum of 100, 20
// ends at -2.392 and is red, 30 ends at -1.718 and is normal.
constexpr Setting kF100OilP[] = {
    Size(177, 57),
    Tic(0, -3.74f, 2.94f, 0.04f),
    Tic(2, -3.67f, 1.6f, 0.22f).Colour(Gn).Float(0).OnScale(3),
    Parked(1, 0).Colour(G).OnScale(1),
    Tic(3, 0, 0.12f, 0).OnScale(0),
    Parked(4, 0),
    Parked(5, 0.45f).Colour(W).OnScale(0).Style(0),
    Parked(6, 0).Colour(G).Float(90),
    Tic(7, -3.74f, -2, 0.3f),
    Tic(8, -3.7f, -2, 0.2f),
    Tic(9, 3, 3, 0.3f).Colour(G),
    Parked(10, 0.2f),
    Tic(11, -2, -2, 0.8f).Colour(Rd),
    Tic(12, -3.74f, -3.74f, 1.6f).Colour(Rd),
    Tic(13, 3, 3, 1.6f).Colour(W),
    Tic(14, 3, 3, 0.8f).Colour(W),
    Caption(0, 0.17f, 3.4f).Text("120").Colour(Am),
    Caption(1, 1.15f, -99).Colour(G).Text("F100"),
    Caption(2, 0, -99),
    Caption(3, 0, -99),
};

// Tic 3 has no width yet carries the amber limit through its inner end, 0, and the parked tic 4
// switches off the deeper red state. Tic 9's outer end (2.94) is the top: with a maximum of 20, 10
// ends at -0.4 and is amber, 12 ends at 0.268 and is normal.
constexpr Setting kF100OilQ[] = {
    Size(177, 57),
    Tic(0, -3.74f, 2.94f, 0.04f),
    Tic(2, -3.67f, 1.6f, 0.22f).Colour(Gn).OnScale(3),
    Parked(1, 0).Colour(G).OnScale(1),
    Tic(3, 0, 0.12f, 0).OnScale(0),
    Parked(4, 0),
    Parked(5, 0.45f).Colour(W).OnScale(0).Style(0),
    Parked(6, 0).Colour(G).Float(90),
    Tic(7, -3.74f, 1, 0.3f),
    Tic(8, -3.74f, 1, 0.2f),
    Tic(9, 2.94f, 2.94f, 0).Colour(G),
    Parked(10, 0.2f),
    Tic(11, 1, 1, 0.8f).Colour(Am),
    Tic(12, -3.74f, -3.74f, 1.6f).Colour(Am),
    Parked(13, 1.6f),
    Parked(14, 0.8f),
    Caption(0, 0.17f, 3.4f).Text("120").Colour(Am),
    Caption(1, 1.15f, -99).Colour(G).Text("F100"),
    Caption(2, 0, -99),
    Caption(3, 0, -99),
};

// Tic 9 does two jobs for the vibration bar: its outer end (3) is the top of the scale and its
// inner end (2.14) the amber limit. Moving the outer end therefore rescales the bar. With a
// maximum of 10, 8 ends at 1.652 and 9 at 2.326, the latter amber.
constexpr Setting kF100Vib[] = {
    Size(177, 57),
    Tic(0, -3.74f, 2.94f, 0.04f),
    Tic(2, -3.67f, 1.6f, 0.22f).Colour(Gn).OnScale(3),
    Parked(1, 0).Colour(G).OnScale(1),
    Parked(3, 0).OnScale(0),
    Parked(4, 0),
    Parked(5, 0.45f).Colour(W).OnScale(0).Style(0),
    Parked(6, 0).Colour(G).Float(90),
    Tic(7, -3.74f, -3.74f, 0.3f),
    Parked(8, 0.2f),
    Tic(9, 2.14f, 3, 0.3f).Colour(Am),
    Tic(10, 2.14f, 3, 0.2f),
    Tic(11, -3.74f, -3.74f, 0.8f),
    Tic(12, -3.74f, -3.74f, 2.4f),
    Tic(13, 3, 3, 2.4f).Colour(Am),
    Tic(14, 2.14f, 2.14f, 0.8f).Colour(Am),
    Caption(0, 0.17f, 3.4f).Text("120").Colour(Am),
    Caption(1, 1.15f, -99).Colour(G).Text("F100"),
    Caption(2, 0, -99),
    Caption(3, 0, -99),
};

// Scale 3 carries the bar, so its origin moves along with the marks on scale 0 and the readout.
constexpr Setting kF100OilMirrored[] = {ScaleX(0, -1.21f), ScaleAt(2, -1.55f, 270),
                                        ScaleX(3, -0.7f), Caption(0, -0.15f), BringToFront()};
constexpr Setting kF100OilStandard[] = {ScaleX(0, 1.13f), ScaleAt(2, 1.5f, 90), ScaleX(3, 0.64f),
                                        Caption(0, 0.17f)};
// The F100 oil block with scale 4 added; the standard block must set scale 4 too, since the look
// leaves it alone.
constexpr Setting kF100VibMirrored[] = {ScaleX(0, -1.21f),  ScaleAt(2, -1.55f, 270),
                                        ScaleX(3, -0.7f),   ScaleX(4, -0.28f),
                                        Caption(0, -0.15f), BringToFront()};
constexpr Setting kF100VibStandard[] = {ScaleX(0, 1.13f), ScaleAt(2, 1.5f, 90), ScaleX(3, 0.64f),
                                        ScaleX(4, 0.18f), Caption(0, 0.17f)};

// The spans only view the constant arrays above, which last as long as the program.
struct Preset {
    TapePreset id;
    const char* name;
    std::span<const Setting> look;
    // Settings over another preset's look (empty: none).
    std::span<const Setting> extra;
    // The layout block: layout code 1, any other code (empty: nothing changes).
    std::span<const Setting> mirrored;
    std::span<const Setting> standard;
};

// The row's place is what finds it: rows must follow the order of the TapePreset values, starting
// at 0, and the id column is not compared.
constexpr Preset kPresets[] = {
    {TapePreset::Set747EPRType, "Set747EPRType", k747EPR, {}, {}, {}},
    {TapePreset::Set747N1Type, "Set747N1Type", k747N1, {}, {}, {}},
    {TapePreset::SetF100EPRType, "SetF100EPRType", kF100EPR, {}, kF100EPRMirrored, {}},
    {TapePreset::SetF100N1Type, "SetF100N1Type", kF100N1, {}, kF100N1Mirrored, {}},
    {TapePreset::Set747OilTType, "Set747OilTType", k747OilT, {}, k747OilMirrored, k747OilStandard},
    {TapePreset::Set747OilPType, "Set747OilPType", k747OilP, {}, k747OilMirrored, k747OilStandard},
    {TapePreset::Set737OilTType, "Set737OilTType", k737OilT, {}, k737OilMirrored, k737OilStandard},
    {TapePreset::Set737OilPType, "Set737OilPType", k737OilP, {}, k737OilMirrored, k737OilStandard},
    {TapePreset::Set737OilQType, "Set737OilQType", k737OilP, k737OilQ, k737OilMirrored,
     k737OilStandard},
    {TapePreset::Set737VibType, "Set737VibType", k737Vib, {}, k737OilMirrored, k737OilStandard},
    {TapePreset::SetF100OilTType,
     "SetF100OilTType",
     kF100OilT,
     {},
     kF100OilMirrored,
     kF100OilStandard},
    {TapePreset::SetF100OilPType,
     "SetF100OilPType",
     kF100OilP,
     {},
     kF100OilMirrored,
     kF100OilStandard},
    {TapePreset::SetF100OilQ, "SetF100OilQ", kF100OilQ, {}, kF100OilMirrored, kF100OilStandard},
    {TapePreset::SetF100VibType,
     "SetF100VibType",
     kF100Vib,
     {},
     kF100VibMirrored,
     kF100VibStandard},
};

const Preset& PresetOf(TapePreset id) {
    return kPresets[static_cast<size_t>(id)];
}

// Resolves the back colour at the moment of applying. A later change of the panel's colour reaches
// the gauge only when the preset runs again.
int32_t ColourOf(int32_t c) {
    return c == kBack ? GaugeBackColor() : c;
}

// Selecting by id comes first in each case, because the property calls after it act on the
// selected element. The last selection stays in force on the gauge when this returns.
void Apply(const Setting& s, agauge::AGauge& g) {
    switch (s.target) {
        case Target::Size:
            if (s.a != kKeep) g.SetPixelHeight(s.a);
            if (s.b != kKeep) g.SetPixelWidth(s.b);
            return;
        case Target::Tic:
            g.TicID(s.id);
            if (s.a != kKeep) g.TicInnerRadius(s.a);
            if (s.b != kKeep) g.TicOuterRadius(s.b);
            if (s.c != kKeep) g.TicWidth(s.c);
            if (s.colour != kKeepColour) g.TicColor(ColourOf(s.colour));
            if (s.floatOffset != kKeep) g.TicFloatOffset(s.floatOffset);
            if (s.scale != kKeepId) g.TicScaleID(s.scale);
            if (s.style != kKeepId) g.TicStyle(s.style);
            return;
        case Target::Scale:
            g.ScaleID(s.id);
            if (s.b != kKeep) g.ScaleStartAngle(s.b);
            if (s.c != kKeep) g.ScaleStopAngle(s.c);
            if (s.a != kKeep) g.ScaleOriginX(s.a);
            return;
        case Target::Caption:
            g.CaptionID(s.id);
            if (s.a != kKeep) g.CaptionX(s.a);
            if (s.b != kKeep) g.CaptionY(s.b);
            if (s.colour != kKeepColour) g.CaptionColor(ColourOf(s.colour));
            if (s.scale != kKeepId) g.CaptionFontID(s.scale);
            if (s.text) {
                if (s.numeric)
                    g.Caption(vb::Variant(static_cast<int16_t>(std::stoi(s.text))));
                else
                    g.Caption(vb::Variant(std::string(s.text)));
            }
            return;
        case Target::Captions:
            for (int16_t n = s.id; n <= s.last; ++n) {
                g.CaptionID(n);
                // Written without a test for kKeep, so a Captions setting must give its X.
                g.CaptionX(s.a);
            }
            return;
        case Target::TopOfScale: {
            // The top of the scale at a fixed fraction of the way from the bottom (tic 0's
            // inner end, read back) to the preset's top position.
            g.TicID(0);
            const float bottom = g.TicInnerRadius();
            const float span = s.a - bottom;
            g.TicID(s.id);
            // For kF100EPR the bottom is -3.76 and the top 3.8: 7.56 * 0.894 - 3.76 puts tic 18's
            // outer end at about 2.999.
            g.TicOuterRadius(static_cast<float>(static_cast<double>(span) * s.b + bottom));
            return;
        }
        case Target::BringToFront:
            g.ZOrder();
            return;
    }
}

void ApplyAll(std::span<const Setting> settings, agauge::AGauge& g) {
    for (const Setting& s : settings) Apply(s, g);
}

}  // namespace

// Only layout code 1 takes the mirrored block; any other code takes the standard one, which may be
// empty. The look has to run first, as it would otherwise overwrite the positions set by the extra
// settings and the layout.
void ApplyPreset(TapePreset id, agauge::AGauge& tape, int16_t layoutCode) {
    const Preset& p = PresetOf(id);
    ApplyAll(p.look, tape);
    ApplyAll(p.extra, tape);
    ApplyAll(layoutCode == 1 ? p.mirrored : p.standard, tape);
}

std::string_view PresetName(TapePreset id) {
    return PresetOf(id).name;
}

// Sets 90 whatever the second argument is. Called after a preset it replaces that preset's width,
// such as the 97 of the 747 oil looks; a preset applied later sets its own width again.
void SetTpWidthOK(agauge::AGauge& tape, int16_t) {
    tape.SetPixelWidth(90);
}

}  // namespace engine
