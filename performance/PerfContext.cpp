#include "performance/PerfContext.h"

#include <exception>

#include "performance/clsCfg.h"
#include "shell/ShellGlobals.h"
#include "shell/modMain.h"

namespace performance {

const clsCfg& PerfContext::Cfg() const {
    // The leading :: matters: without it the name finds this member, which would call itself
    // without end.
    return Settings ? *Settings : ::Cfg();
}

std::array<FlapDetent, 17> EvenFlapDetents(std::initializer_list<int16_t> angles) {
    std::array<FlapDetent, 17> table{};
    const int count = static_cast<int>(std::min<std::size_t>(angles.size(), table.size()));
    // Integer division: five angles give 16383 / 4 = 4095, so detent 2 sits at 8190 with threshold
    // 8190 - 2047 = 6143, and the last at 16380. A single angle gets spacing 0, which avoids
    // dividing by zero.
    const int16_t spacing = count > 1 ? static_cast<int16_t>(16383 / (count - 1)) : 0;
    int d = 0;
    for (int16_t angle : angles) {
        if (d == count) break;
        table[d].Angle = angle;
        table[d].Position = static_cast<int16_t>(d * spacing);
        table[d].Threshold = static_cast<int16_t>(d == 0 ? 0 : d * spacing - spacing / 2);
        ++d;
    }
    return table;
}

void ReportPerfError(const std::string& step, const std::exception& error) {
    const std::string text = step + ": " + error.what();
    shell::SetStatusText(2, text);
    modMain::WriteLog(text);
}

}  // namespace performance
