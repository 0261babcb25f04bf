#pragma once
// Reads the boxes of a tab for its apply routine. Every conversion is tried before anything is
// written: a box that does not convert to its type (letters, an empty box, a number beyond the
// type), an element ID outside the elements or a count outside 0 to 32767 marks the reading
// failed, and the apply then writes nothing at all.

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/forms/TextBox.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

namespace editor {

class BoxReader {
  public:
    explicit operator bool() const { return ok_; }

    int16_t Int(const forms::TextBox& b) {
        return Convert<int16_t>([&] { return vb::CInt(b.Text()); });
    }
    int32_t Lng(const forms::TextBox& b) {
        return Convert<int32_t>([&] { return vb::CLng(b.Text()); });
    }
    float Sng(const forms::TextBox& b) {
        return Convert<float>([&] { return vb::CSng(b.Text()); });
    }
    double Dbl(const forms::TextBox& b) {
        return Convert<double>([&] {
            double v = vb::CDbl(b.Text());
            if (!std::isfinite(v)) vb::Raise(vb::err::Overflow);
            return v;
        });
    }
    bool Bool(const forms::TextBox& b) {
        return Convert<bool>([&] { return vb::CBool(b.Text()); });
    }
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
    template <class T>
    T Convert(const std::function<T()>& f) {
        try {
            return f();
        } catch (const vb::Error&) {
            ok_ = false;
            return T{};
        }
    }
    bool ok_ = true;
};

}  // namespace editor
