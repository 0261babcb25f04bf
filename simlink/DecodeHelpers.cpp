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
    // The values without one in this tick: the decoder's field and what went wrong, and
    // whether it reached the frame.
    struct Mark {
        std::string field, description;
        bool passedOn = false;
    };
    std::map<const void*, Mark> targets;
};
Unfit& State() {
    static Unfit state;
    return state;
}
}  // namespace

namespace {
void Report(const std::string& field, const std::string& description) {
    Unfit& u = State();
    u.thisTick.insert(field);
    // A value that stays out of range fails on every tick: it is told once per spell.
    if (u.told.count(field)) return;
    const std::string text = "Skyrend data: the simulator's " + std::string(field) +
                             " value does not fit (" + description +
                             "); no reading until it does";
    u.told.emplace(field, text);
    simlink::SetStatusText(2, text);
    simlink::WriteLog(text);
}
}  // namespace

void ReportUnfitValue(const char* field, const vb::Error& e) {
    Report(field, e.Description());
}

void ForgetUnfitValues() {
    State() = Unfit();
}

void MarkUnfit(const void* target, const char* field, const vb::Error& e) {
    Unfit& u = State();
    u.thisTick.insert(field);  // its spell goes on, whoever says it
    u.targets.insert_or_assign(target, Unfit::Mark{field, e.Description()});
}

void PassedOn(const void* target) {
    const auto it = State().targets.find(target);
    if (it != State().targets.end()) it->second.passedOn = true;
}

bool UnfitThisTick(const void* target) {
    return State().targets.count(target) > 0;
}

void EndTick() {
    Unfit& u = State();
    for (const auto& [target, mark] : u.targets)
        if (!mark.passedOn) Report(mark.field, mark.description);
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
