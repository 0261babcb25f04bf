// gaugeshot FILE.ini -o OUT.png [--size PIXELS] [--root FOLDER] [--set Member=Value ...]
//
// Reads a gauge definition file, sets it up as a panel would (device, scene), gives the named
// members their values through the control's by-name interface, in the order given, renders one
// frame on the OpenGL ES device and writes it as a PNG. Needs no display.
//
// The data root (the folder holding GBmp and Imagery) is --root, else the nearest folder above
// the file that holds a GBmp folder, else $SKYREND_HOME.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "platform/d3d8/gl/GlDevice.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Text1252.h"

namespace fs = std::filesystem;

namespace {

// Returns 2 so that main can return the call itself; failures that are not about the command line
// mostly give 1.
int Usage(const char* why) {
    std::fprintf(stderr,
                 "gaugeshot: %s\nusage: gaugeshot FILE.ini -o OUT.png [--size PIXELS] "
                 "[--root FOLDER] [--set Member=Value ...]\n",
                 why);
    return 2;
}

// Compares names without regard to ASCII case, so a folder called gbmp is found on a
// case-sensitive file system too. A folder that cannot be opened counts as having no such child.
bool HasChildFolder(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_directory(ec)) continue;
        std::string n = entry.path().filename().string();
        // Equal lengths are settled first, which lets the loop below index both strings with one
        // counter.
        if (n.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < n.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(n[i])) ==
                   std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return true;
    }
    return false;
}

// A value from the command line: a number when it reads as one, else the text.
vb::Variant ValueOf(const std::string& text) {
    // The number test comes first, so "1" is a number and not a Boolean. Only the two spellings of
    // each truth value below count: "TRUE" stays text. Empty text skips the test and is passed on
    // as an empty string.
    if (!text.empty() && vb::IsNumeric(text)) return vb::Variant(vb::Val(text));
    if (text == "True" || text == "true") return vb::Variant(true);
    if (text == "False" || text == "false") return vb::Variant(false);
    return vb::Variant(vb::Cp1252FromUtf8(text));
}

}  // namespace

int main(int argc, char** argv) {
    std::string file, out, root;
    int size = 512;
    std::vector<std::pair<std::string, std::string>> sets;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument and moves i past it, so the loop does not see the value as
        // an argument of its own. A value may therefore begin with a dash.
        auto next = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "gaugeshot: %s needs a value\n", what);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "-o" || a == "--output") {
            out = next("-o");
        } else if (a == "--size") {
            std::string v = next("--size");
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            // strtol stops at the first character it cannot use, so "512px" leaves end at the p
            // and is refused. An empty value reads as 0 and falls below 16.
            if (!end || *end || n < 16 || n > 4096)
                return Usage("--size takes a whole number of pixels from 16 to 4096");
            size = static_cast<int>(n);
        } else if (a == "--root") {
            root = next("--root");
        } else if (a == "--set") {
            std::string v = next("--set");
            size_t eq = v.find('=');
            // Splits at the first equals sign, so the value may contain more of them or be empty,
            // but the member name may not be empty.
            if (eq == std::string::npos || eq == 0) return Usage("--set takes Member=Value");
            sets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (!a.empty() && a[0] == '-') {
            return Usage(("unknown option " + a).c_str());
        } else if (file.empty()) {
            file = a;
        } else {
            return Usage("only one gauge file");
        }
    }
    if (file.empty()) return Usage("no gauge file given");
    if (out.empty()) return Usage("no output file given (-o OUT.png)");

    std::error_code ec;
    fs::path gauge = fs::absolute(file, ec);
    if (ec || !fs::is_regular_file(gauge, ec)) {
        std::fprintf(stderr, "gaugeshot: %s is not a file\n", file.c_str());
        return 1;
    }
    std::string ext = gauge.extension().string();
    for (auto& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // The control is later given only the stem of the name, so another extension could not be
    // passed on to it.
    if (ext != ".ini") return Usage("the gauge file must be a .ini file");
    fs::path folder = gauge.parent_path();
    fs::path data;
    if (!root.empty()) {
        data = fs::absolute(root, ec);
    } else {
        // The search begins with the gauge's own folder and climbs. The nearest folder with a GBmp
        // child wins.
        for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
            if (HasChildFolder(p, "GBmp")) {
                data = p;
                break;
            }
            // The parent of the root path is the root path itself, so without this stop the loop
            // would not end.
            if (p == p.root_path()) break;
        }
        if (data.empty()) {
            const char* home = std::getenv("SKYREND_HOME");
            // An empty variable counts as unset; the last resort is the gauge's own folder, which
            // makes the cockpit path a single backslash.
            data = home && *home ? fs::path(home) : folder;
        }
    }
    data = data.lexically_normal();
    // A path ending in a separator has an empty last name: "/data/" becomes "/data". The file
    // system root stays as it is, since it is its own parent.
    if (!data.empty() && data.filename().empty()) data = data.parent_path();
    fs::path rel = folder.lexically_relative(data);
    // The comparison is by path text and follows no links. A leading ".." means the gauge lies
    // beside or above the data root, where no cockpit path below the root can reach it.
    if (rel.empty() || *rel.begin() == "..") {
        std::fprintf(stderr, "gaugeshot: %s is not inside the data root %s\n",
                     gauge.string().c_str(), data.string().c_str());
        return 1;
    }
    // The control takes the folder below the root with backslashes at both ends: GBmp/Panel
    // becomes \GBmp\Panel\.
    std::string cockpit = "\\";
    for (const auto& part : rel) {
        if (part == ".") continue;
        cockpit += vb::Cp1252FromUtf8(part.string()) + "\\";
    }

    // The device kind is chosen before the control exists, because Initialise() below makes its
    // device.
    d3d8::gl::UseGlDevices();
    if (!d3d8::gl::Available()) {
        std::fprintf(stderr, "gaugeshot: no OpenGL ES device: %s\n",
                     d3d8::gl::UnavailableReason().c_str());
        return 1;
    }
    try {
        UserVistrel gaugeControl;
        // Both paths must be in place before ReadIniFile(), which gets just the bare name. Paths
        // and names cross into code page 1252 here, the text form the control works with.
        gaugeControl.AvionelPath(vb::Cp1252FromUtf8(data.string()));
        gaugeControl.CockpitPath(cockpit);
        gaugeControl.ReadIniFile(vb::Cp1252FromUtf8(gauge.stem().string()));
        // The range check on --size keeps the value within 16 bits.
        gaugeControl.RenderWidth(static_cast<int16_t>(size));
        gaugeControl.RenderHeight(static_cast<int16_t>(size));
        gaugeControl.RelativeResolution(1.0f);
        gaugeControl.DirectionX(0);
        gaugeControl.DirectionY(1);
        if (!gaugeControl.Initialise()) {
            std::fprintf(stderr, "gaugeshot: the gauge control could not make its device\n");
            return 1;
        }
        gaugeControl.InitScale();
        // Values go in after the scene is set up and before the one frame is rendered. An unknown
        // name ends the run with 2, before any picture is written.
        for (const auto& [name, value] : sets) {
            if (!UserVistrel::DispIdOfName(name)) {
                std::fprintf(stderr, "gaugeshot: %s is no member of the gauge control\n",
                             name.c_str());
                return 2;
            }
            gaugeControl.Let(name, ValueOf(value));
        }
        gaugeControl.Render();
        d3d8::WritePng(VistrelRender::PresentedImage(gaugeControl), out);
    } catch (const vb::Error& e) {
        std::fprintf(stderr, "gaugeshot: error %d: %s\n", e.Number(),
                     vb::Utf8FromCp1252(e.Description()).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gaugeshot: %s\n", e.what());
        return 1;
    }
    return 0;
}
