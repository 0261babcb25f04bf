#pragma once
// The keys of a gauge definition file, group by group in the order a save writes them: each
// with the type its value has in the file and the control's member it goes to and comes from.
// The loader (UserVistrelFile.cpp) and the writer (UserVistrelFileWrite.cpp) both go over this
// one table, so a key read is a key written, as the same type, through the same member.

#include <cstdint>
#include <span>
#include <string_view>

namespace gaugefile {

// How a key's value stands in the file. The plain types are read and written as the member's
// value of that type; the others name what a key needs besides.
enum class Kind : uint8_t {
    Bool,
    Int,
    Long,
    Single,
    Double,
    Text,
    // An element count, which sizes the tables the sections after it fill.
    Count,
    // The element's own index (written for the editor; the loader counts the sections itself).
    Index,
    // A Boolean written as its number (-1 or 0), read as any Boolean.
    BoolNumber,
    // An Integer that an older file may hold with a fraction: read as a Single, cut to a whole.
    WholeSingle,
    // A picture's file name: the member holds its path in the gauge's picture folder, and the
    // key's flag member whether it is a picture to draw.
    Picture,
    // The frame's picture, in the program's frame folder.
    FramePicture,
    // The code base, which an older file names as its aircraft type (moved to CodeBase).
    CodeBase,
    // A caption's text (an empty one is kept as one blank) and the length written before it.
    Caption,
    CaptionLength,
    // A caption's alignment, which an older file gives as CaptionCenter.
    CaptionAlign,
    // Whether the needle has a fitted curve; without one its curve is made straight.
    Curve,
    // A ring's label count and its label texts after it (LabelValue0 ...).
    Labels,
};

// When a key is read or written besides always.
enum How : uint16_t {
    kAlways = 0,
    // Read only when the file holds a value (else the member keeps what it has, or is given
    // the key's fallback); written always.
    kIfThere = 1 << 0,
    // Read and written only for a gauge with a nav map, or a needle with a fitted curve.
    kWithMap = 1 << 1,
    kWithCurve = 1 << 2,
    // Written as degrees: the member gives radians.
    kDegrees = 1 << 3,
    // Written only by a save of the whole file, never by a section save.
    kWholeFile = 1 << 4,
    kReadOnly = 1 << 5,
    kWriteOnly = 1 << 6,
    // The last value of a tic ring's sweep (the key of its first is the key's extra): a ring
    // with more steps than it can be built with is refused once both ends are read.
    kRingEnd = 1 << 7,
    // A key the control has no member for: read as its type (so a file without it, or with a
    // wrong value in it, fails to load) and dropped, written as its fixed text (the extra).
    kUnused = 1 << 8,
};

struct Key {
    const char* name;
    Kind kind;
    uint16_t how = kAlways;
    // The member the value goes to, when it is not the key's name; the member it is written
    // from, when that is another (the one the loader's value is kept in unchanged).
    const char* member = nullptr;
    const char* source = nullptr;
    // A Picture's flag member, an unused key's written text, a ring end's other end.
    const char* extra = nullptr;
    // With kIfThere and hasFallback: the member's value when the file has none. For a text, the
    // value it takes for an empty one.
    double fallback = 0;
    bool hasFallback = false;
    const char* blank = nullptr;

    constexpr Key(const char* n, Kind k, uint16_t h = kAlways) : name(n), kind(k), how(h) {}
    // The key with what the table says of it besides its name, kind and how.
    constexpr Key As(const char* m) const {
        return With([&](Key& k) { k.member = m; });
    }
    constexpr Key From(const char* m) const {
        return With([&](Key& k) { k.source = m; });
    }
    constexpr Key Flag(const char* m) const {
        return With([&](Key& k) { k.extra = m; });
    }
    constexpr Key BlankAs(const char* text) const {
        return With([&](Key& k) { k.blank = text; });
    }
    constexpr Key Unused(const char* written) const {
        return With([&](Key& k) {
            k.how |= kUnused;
            k.extra = written;
        });
    }
    constexpr Key Or(double v) const {
        return With([&](Key& k) {
            k.how |= kIfThere;
            k.fallback = v;
            k.hasFallback = true;
        });
    }
    constexpr Key EndOfSweepFrom(const char* first) const {
        return With([&](Key& k) {
            k.how |= kRingEnd;
            k.extra = first;
        });
    }
    const char* Member() const { return member ? member : name; }
    const char* Source() const { return source ? source : Member(); }

  private:
    template <class F>
    constexpr Key With(F set) const {
        Key k = *this;
        set(k);
        return k;
    }
};

// A section of the file, or one section per element of a kind ("Annular0", "Annular1", ...).
struct Group {
    // The group a section save names ("Annulars"); the loader-only group has none.
    const char* name;
    // The section, or the prefix of the elements' sections.
    const char* section;
    // For a group of elements: the member counting them and the one selecting one.
    const char* count;
    const char* selector;
    std::span<const Key> keys;
    bool Elements() const { return count != nullptr; }
};

// Every group in the order a whole save writes them and the loader reads them.
std::span<const Group> Groups();

}  // namespace gaugefile
