#pragma once
// Reads the boxes of a tab for its apply routine. Every conversion is tried before anything is
// written: a box that does not convert to its type (letters, an empty box, a number beyond the
// type), an element ID outside the elements or a count outside 0 to 32767 marks the reading
// failed, and the apply then writes nothing at all.

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "editor/frmEditSupport.h"
#include "platform/forms/TextBox.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

namespace editor {

// What a tab's load routine showed in a box: the text, and the number it was made from. A box
// that still shows that text reads as that number, exactly: a value the user did not touch is
// written back as it was read, not as its shortened text reads (a Single shown with 7 digits,
// an angle shown in degrees).
struct ShownNumber {
    std::string text;
    double value = 0;
    // The element's own value the shown number was made from (an angle in radians shown in
    // degrees): the value an untouched box gives back.
    double source = 0;
};
using ShownNumbers = std::map<const forms::TextBox*, ShownNumber>;

class BoxReader {
  public:
    explicit BoxReader(const ShownNumbers* shown = nullptr) : shown_(shown) {}
    explicit operator bool() const { return ok_; }

    int16_t Int(const forms::TextBox& b) {
        return Convert<int16_t>([&] { return vb::CInt(b.Text()); });
    }
    int32_t Lng(const forms::TextBox& b) {
        return Convert<int32_t>([&] { return vb::CLng(b.Text()); });
    }
    float Sng(const forms::TextBox& b) {
        if (const ShownNumber* n = Untouched(b)) return static_cast<float>(n->value);
        return Convert<float>([&] { return vb::CSng(b.Text()); });
    }
    double Dbl(const forms::TextBox& b) {
        if (const ShownNumber* n = Untouched(b)) return n->value;
        return Convert<double>([&] {
            double v = vb::CDbl(b.Text());
            if (!std::isfinite(v)) vb::Raise(vb::err::Overflow);
            return v;
        });
    }
    // A box showing degrees, read as radians.
    double Radians(const forms::TextBox& b) {
        if (const ShownNumber* n = Untouched(b)) return n->source;
        return Dbl(b) * kDegToRad;
    }
    bool Bool(const forms::TextBox& b) {
        return Convert<bool>([&] { return vb::CBool(b.Text()); });
    }
    // A box that still shows what the load put there: the element keeps its own value, which a
    // setter that takes another unit than its getter gives (degrees in, radians out) would not
    // give back exactly.
    bool Kept(const forms::TextBox& b) const { return Untouched(b) != nullptr; }
    // A count of elements: 0 to 32767.
    int16_t Count(const forms::TextBox& b) {
        int16_t n = Int(b);
        if (n < 0) ok_ = false;
        return n;
    }
    // The ID of an element that exists: 0 to count - 1.
    int16_t Id(const forms::TextBox& b, int16_t count) {
        int16_t id = Int(b);
        if (id < 0 || id >= count) ok_ = false;
        return id;
    }

  private:
    const ShownNumber* Untouched(const forms::TextBox& b) const {
        if (!shown_) return nullptr;
        auto it = shown_->find(&b);
        return it != shown_->end() && it->second.text == b.Text() ? &it->second : nullptr;
    }
    template <class T>
    T Convert(const std::function<T()>& f) {
        try {
            return f();
        } catch (const vb::Error&) {
            ok_ = false;
            return T{};
        }
    }
    const ShownNumbers* shown_ = nullptr;
    bool ok_ = true;
};

}  // namespace editor
