/*
 * Keeps faults latest first and turns them into a one-line summary and a paged hover text. Saying
 * or taking back a fault changes the list alone. The page position is separate state, which Follow
 * brings back into range once given the new length; Tip only reads both.
 */
#include "shell/FaultPages.h"

#include <algorithm>

namespace shell {

void FaultList::Say(const std::string& text, size_t kept) {
    // Erasing first keeps a repeated text single, so repeating a listed fault pushes none out.
    std::erase(listed, text);
    listed.insert(listed.begin(), text);
    if (listed.size() > kept) {
        unlisted += listed.size() - kept;
        listed.resize(kept);
    }
}

bool FaultList::TakeBack(const std::function<bool(const std::string&)>& gone) {
    const bool any = std::erase_if(listed, gone) > 0;
    // The ones past the bound were said before every listed one: with all of those back,
    // none is known to be current still.
    if (listed.empty()) unlisted = 0;
    return any;
}

std::string FaultLine(const FaultList& faults) {
    if (faults.listed.empty()) return {};
    std::string line = faults.listed.front();
    // Unlisted faults count too: 3 listed and 2 unlisted give "[4 more]".
    if (faults.Count() > 1) line += "  [" + std::to_string(faults.Count() - 1) + " more]";
    return line;
}

// Rounds down to a page start: from 40, a list shrunk to 40 faults goes to 20.
void FaultPages::Follow(size_t listed) {
    if (listed == 0)
        first_ = 0;
    else if (first_ >= listed)
        first_ = (listed - 1) / kPerPage * kPerPage;
}

void FaultPages::Turn(size_t listed) {
    first_ += kPerPage;
    if (first_ >= listed) first_ = 0;
}

std::string FaultPages::Tip(const FaultList& faults) const {
    const std::vector<std::string>& f = faults.listed;
    // Clamped, so a position past a shortened list gives no lines rather than reading beyond it.
    const size_t first = std::min(first_, f.size());
    const size_t end = std::min(first + kPerPage, f.size());
    std::string tip;
    auto line = [&](const std::string& text) { tip += (tip.empty() ? "" : "\n") + text; };
    for (size_t i = first; i < end; ++i) line(f[i]);
    // With 45 faults and first_ at 20: "Faults 21-40 of 45: click for the next 5".
    if (f.size() > kPerPage) {
        const bool last = end == f.size();
        line("Faults " + std::to_string(first + 1) + "-" + std::to_string(end) + " of " +
             std::to_string(f.size()) + ": click for the " +
             (last ? "first " + std::to_string(kPerPage)
                   : "next " + std::to_string(std::min(kPerPage, f.size() - end))));
    }
    if (faults.unlisted > 0)
        line("and " + std::to_string(faults.unlisted) +
             " older faults not listed: the list holds the latest " + std::to_string(f.size()));
    return tip;
}

}  // namespace shell
