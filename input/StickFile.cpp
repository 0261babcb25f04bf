/*
 * Turns the text of a stick file into settings and back, and replaces the file on disk. Reading
 * goes over a copy of the starting settings and stops at the first vb::Error, so what was read
 * before it is kept. The writer puts out the longest form of the lines, in the field order the
 * axis and button readers expect; a change to that order has to be made on both sides. Saving goes
 * through a scratch file that is renamed over the target.
 */
#include "input/StickFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "shell/modMain.h"

namespace input {

const std::array<const char*, 4> kAxisNames = {"X-Axis", "Y-Axis", "Z-Axis", "R-Axis"};

namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A number field with "." as the decimal separator, blanks around it ignored; error 13 when
// the field is no number.
double FieldNumber(std::string_view field) {
    std::string_view t = Trimmed(field);
    double v = 0;
    const char* end = t.data() + t.size();
    auto [ptr, ec] = std::from_chars(t.data(), end, v);
    // The whole field has to be used up, so "12x" fails, and the finite test is needed because
    // from_chars also accepts "inf" and "nan".
    if (t.empty() || ec != std::errc() || ptr != end || !std::isfinite(v))
        vb::Raise(vb::err::TypeMismatch);
    return v;
}

std::string WholeText(std::string_view field) {
    return vb::CStr(vb::CInt(FieldNumber(field)));
}

// A code field: empty for no function, else a whole number.
std::string CodeText(std::string_view field) {
    return Trimmed(field).empty() ? std::string() : WholeText(field);
}

int16_t CheckValue(std::string_view field) {
    int16_t v = vb::CInt(FieldNumber(field));
    if (v < 0 || v > 2) vb::Raise(380, "Invalid property value");
    return v;
}

float CurveNumber(std::string_view field) {
    return vb::CSng(FieldNumber(field));
}

void ReadAxisLine(std::string line, StickAxisSettings& a) {
    modMain::NextField(line, ',');  // the name
    a.Code = CodeText(modMain::NextField(line, ','));
    a.NullZone = std::string(Trimmed(modMain::NextField(line, ',')));
    a.Damp = CheckValue(modMain::NextField(line, ','));
    a.Mode = "0";
    a.Acceleration = "1";
    a.Invert = 1;
    // A comma left after the damping marks the thirteen-field line. With five fields the rest is
    // just the inversion, such as "0", which has no comma and is taken below.
    if (line.find(',') != std::string::npos) {
        a.Mode = std::string(Trimmed(modMain::NextField(line, ',')));
        a.Acceleration = std::string(Trimmed(modMain::NextField(line, ',')));
        SensitivityCurve& c = a.Curve;
        for (float* f : {&c.y1, &c.x2, &c.x3, &c.m1, &c.m2, &c.m3})
            *f = CurveNumber(modMain::NextField(line, ','));
    }
    if (!line.empty()) a.Invert = CheckValue(modMain::NextField(line, ','));
}

void ReadButtonLine(std::string line, StickButtonSettings& b) {
    modMain::NextField(line, ',');  // the name
    b.Code = CodeText(modMain::NextField(line, ','));
    // With "Button-1,12,2,1" the rest here is "2,1": kind 2, acceleration 1. With "Button-1,12,2"
    // it is "2", and the acceleration falls back to 1.
    if (line.find(',') == std::string::npos) {
        b.Kind = WholeText(line);
        b.Acceleration = "1";
    } else {
        b.Kind = WholeText(modMain::NextField(line, ','));
        b.Acceleration = WholeText(line);
    }
}

std::string MoreButtonCode(vb::ListReader& in) {
    in.InputString();  // the name
    vb::Variant code = in.InputVariant();
    return code.IsEmpty() ? std::string() : vb::CStr(code.ToInteger());
}

std::string Number(float v) {
    return modMain::NumToDotText(v);
}

}  // namespace

StickFileRead ReadStickFile(std::string_view bytes, const StickSettings& start) {
    StickFileRead r;
    r.Settings = start;
    vb::ListReader in{std::string(bytes)};
    try {
        // Lines are read into the result in place: one that fails midway leaves its earlier fields
        // changed but is not counted in LinesRead.
        for (StickAxisSettings& a : r.Settings.Axes) {
            if (in.Eof()) vb::Raise(vb::err::InputPastEndOfFile);
            ReadAxisLine(in.LineInput(), a);
            ++r.LinesRead;
        }
        for (StickButtonSettings& b : r.Settings.Buttons) {
            if (in.Eof()) vb::Raise(vb::err::InputPastEndOfFile);
            ReadButtonLine(in.LineInput(), b);
            ++r.LinesRead;
        }
        for (std::string& code : r.Settings.MoreButtons) {
            code = MoreButtonCode(in);
            ++r.LinesRead;
        }
    } catch (const vb::Error& e) {
        r.Error = e.Description();
    }
    return r;
}

std::string StickFileText(const StickSettings& s) {
    std::string out;
    for (size_t c = 0; c < 4; ++c) {
        const StickAxisSettings& a = s.Axes[c];
        const SensitivityCurve& k = a.Curve;
        // The blank after the axis name does not disturb the reader, which trims the code: a lone
        // blank reads back as no function.
        out += std::string(kAxisNames[c]) + ", " + a.Code + "," + a.NullZone + "," +
               vb::CStr(a.Damp) + "," + a.Mode + "," + a.Acceleration + "," + Number(k.y1) + "," +
               Number(k.x2) + "," + Number(k.x3) + "," + Number(k.m1) + "," + Number(k.m2) + "," +
               Number(k.m3) + "," + vb::CStr(a.Invert) + "\r\n";
    }
    for (size_t b = 0; b < 4; ++b) {
        const StickButtonSettings& x = s.Buttons[b];
        out += "Button-" + std::to_string(b + 1) + "," + x.Code + "," + x.Kind + "," +
               x.Acceleration + "\r\n";
    }
    for (size_t k = 0; k < 11; ++k)
        out += "Button-" + std::to_string(k + 5) + "," + s.MoreButtons[k] + "\r\n";
    return out;
}

std::string StickFilePath(const std::string& cockpitFolder, int16_t n) {
    return cockpitFolder + "\\stick\\stick" + std::to_string(n) + ".cfg";
}

std::string SaveStickFile(const std::string& nativePath, const StickSettings& settings) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(nativePath);
    fs::create_directories(target.parent_path(), ec);
    if (ec) return ec.message();
    const std::string text = StickFileText(settings);
    // The scratch file lies in the target's own folder, hence on the same file system, which
    // rename needs to replace the target in one step.
    std::string scratch = nativePath + ".saving";
    int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return std::strerror(errno);
    size_t done = 0;
    int error = 0;
    while (done < text.size()) {
        // write may take fewer bytes than asked, so the loop goes on from done; a call broken off
        // by a signal is repeated.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The data is flushed to disk before the rename, so the stick file's name does not come to
    // stand for contents still unwritten. The first error is the one reported, and the descriptor
    // is closed either way.
    if (::fsync(fd) != 0 && error == 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(scratch.c_str(), nativePath.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(scratch.c_str());
        return std::strerror(error);
    }
    return {};
}

}  // namespace input
