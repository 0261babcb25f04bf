#pragma once
// The faults still current as status panel 2 and the panel's own status line offer them: the
// latest on the line with the count of the others, and on hover a page of the list that fits
// the screen, with which page it is; a click turns the page.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace shell {

struct FaultList {
    // The latest first.
    std::vector<std::string> listed;
    // Current faults past the list's bound (never the case with what a frame can say at once).
    size_t unlisted = 0;
    size_t Count() const { return listed.size() + unlisted; }
    // A fault said: first on the list (one said again moves there); past `kept` the oldest are
    // only counted.
    void Say(const std::string& text, size_t kept);
    // The faults `gone` picks leave the list; whether any did.
    bool TakeBack(const std::function<bool(const std::string&)>& gone);
    // What status panel 2 shows of the list: the latest, or nothing.
    std::string Latest() const { return listed.empty() ? std::string() : listed.front(); }
};

// The latest fault and, when there are others, their count: "<latest>  [N more]". Empty
// while there is none.
std::string FaultLine(const FaultList& faults);

// Which page of the list the hover shows.
class FaultPages {
  public:
    static constexpr size_t kPerPage = 20;
    // Kept on the list as it is now: past its end (faults gone) the last page, and the first
    // again once the list is empty.
    void Follow(size_t listed);
    // The next page, the first after the last.
    void Turn(size_t listed);
    size_t First() const { return first_; }
    // The page's faults one a line; below them, when the list is longer than a page, which
    // page it is of how many and what a click brings, and how many faults the list does not
    // hold.
    std::string Tip(const FaultList& faults) const;

  private:
    size_t first_ = 0;
};

}  // namespace shell
