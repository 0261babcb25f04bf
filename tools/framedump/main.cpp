// framedump: opens the simulator link exactly as the panel program does and prints the
// flight-data frame of each data-clock tick on one line.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "platform/win32/MessageLoop.h"
#include "platform/win32/UiService.h"
#include "simlink/FlightDataGlobals.h"
#include "simlink/SimExchanges.h"
#include "simlink/modSkyrend.h"

namespace {

// Boxes go to the console: a tool has no windows, and nobody is there to press OK.
class ConsoleUi : public win32::UiService {
  public:
    win32::MsgBoxResult MsgBox(const std::string& text, win32::MsgBoxButtons buttons,
                               win32::MsgBoxIcon, const std::string& title) override {
        std::cerr << "framedump: [" << title << "] " << text << "\n";
        return buttons == win32::MsgBoxButtons::YesNo ? win32::MsgBoxResult::No
                                                      : win32::MsgBoxResult::OK;
    }
    std::string InputBox(const std::string&, const std::string&, const std::string&) override {
        return "";
    }
    std::optional<win32::ColorRef> ChooseColor(win32::ColorRef) override { return std::nullopt; }
    std::optional<win32::FontChoice> ChooseFont(const win32::FontChoice&) override {
        return std::nullopt;
    }
    std::string GetOpenFileName(const win32::FileDialogRequest&) override { return ""; }
    std::string GetSaveFileName(const win32::FileDialogRequest&) override { return ""; }
};

void Usage(std::ostream& out) {
    out << "usage: framedump [--count N] [--xplane]\n"
           "  --count N   stop after N data-clock ticks (default: run until interrupted)\n"
           "  --xplane    the module must answer as XPUIPC (X-Plane)\n"
           "The module is found in $SKYREND_RUNTIME_DIR, else $XDG_RUNTIME_DIR/skyrend.\n";
}

}  // namespace

int main(int argc, char** argv) {
    long long count = -1;
    bool xplane = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            Usage(std::cout);
            return 0;
        } else if (a == "--count" && i + 1 < argc) {
            char* end = nullptr;
            errno = 0;
            count = std::strtoll(argv[++i], &end, 10);
            if (errno != 0 || *end != '\0' || count < 1) {
                std::cerr << "framedump: --count needs a number of ticks from 1\n";
                return 2;
            }
        } else if (a == "--xplane") {
            xplane = true;
        } else {
            std::cerr << "framedump: unknown option " << a << "\n";
            Usage(std::cerr);
            return 2;
        }
    }

    ConsoleUi ui;
    win32::UiScope uiScope(ui);
    // No main window: what would be shown there is written to standard error.
    auto& host = simlink::Host();
    host = simlink::HeadlessHost();
    host.WriteLog = [](const std::string& line) {
        std::cerr << "framedump: log: " << line << "\n";
    };
    host.SetStatusText = [](int16_t, const std::string& text) {
        std::cerr << "framedump: " << text << "\n";
    };
    // The link ending the program before the frames are out is a failure of this run.
    host.End = [] {
        std::cout.flush();
        std::exit(1);
    };

    SimExchanges::Install();
    long long printed = 0;
    // The frames of the data clock, from its first tick on (the start's own frame is not one).
    modSkyrend::Exchanges().FrameBuilt = [&] {
        if (modSkyrend::StartInProgress()) return;
        if (printed == 0 && xplane && simlink::Link().XPlane() == 0) {
            std::cerr << "framedump: the module answered as " << simlink::Link().ModuleName()
                      << " (" << simlink::Link().FSVersion() << "), not as XPUIPC\n";
            std::exit(1);
        }
        std::cout << FlightData().SimDataFrame << "\n" << std::flush;
        if (count > 0 && ++printed >= count) win32::Loop().Quit(0);
    };

    modSkyrend::StartSimLink();
    return win32::Loop().Run();
}
