#include "simlink/DecodeHelpers.h"

#include <map>
#include <set>
#include <string>

namespace DecodeHelpers {

namespace {
struct Unfit {
    // The fields told in their present spell (with what was said), and the fields that did
    // not fit in this tick.
    std::map<std::string, std::string> told;
    std::set<std::string> thisTick;
    std::set<const void*> targets;
};
Unfit& State() {
    static Unfit state;
    return state;
}
}  // namespace

void ReportUnfitValue(const char* field, const vb::Error& e) {
    Unfit& u = State();
    u.thisTick.insert(field);
    // A value that stays out of range fails on every tick: it is told once per spell.
    if (u.told.count(field)) return;
    const std::string text = "Skyrend data: the simulator's " + std::string(field) +
                             " value does not fit (" + e.Description() +
                             "); no reading until it does";
    u.told.emplace(field, text);
    simlink::SetStatusText(2, text);
    simlink::WriteLog(text);
}

void ForgetUnfitValues() {
    State() = Unfit();
}

void MarkUnfit(const void* target) {
    State().targets.insert(target);
}

bool UnfitThisTick(const void* target) {
    return State().targets.count(target) > 0;
}

void EndTick() {
    Unfit& u = State();
    for (auto it = u.told.begin(); it != u.told.end();) {
        if (u.thisTick.count(it->first)) {
            ++it;
            continue;
        }
        // It fits again: what was said of it goes from the status bar.
        if (const auto& clear = simlink::Host().ClearStatusText) clear(2, it->second);
        simlink::WriteLog("Skyrend data: the simulator's " + it->first + " value fits again");
        it = u.told.erase(it);
    }
    u.thisTick.clear();
    u.targets.clear();
}

}  // namespace DecodeHelpers
