#pragma once
// A file the displays read that may be unusable (damaged, cut short, missing): its failure is
// reported once, in words that name the file and what to do, and the file is not tried again
// until it changes on disk (its size or time), so that the displays go on without what it
// gives and the user reads one message instead of one every cycle. The displays' database
// object keeps one watch per database file (glass::NavObject).

#include <cstdint>
#include <filesystem>
#include <string>

namespace panel {

class SourceWatch {
  public:
    // Whether the file is to be tried: it has not failed, or it has changed since it did.
    bool ShouldTry(const std::string& path) const;
    // The file could not serve: the text is reported (status panel 2 and the log) unless this
    // state of the file was reported already, or tell is false (someone else has told it), and
    // the state is remembered.
    void Failed(const std::string& path, const std::string& text, bool tell = true);
    // The file served: its next failure is reported again.
    void Served() { failed_ = false; }
    bool HasFailed() const { return failed_; }

  private:
    struct Stamp {
        bool exists = false;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time{};
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::string& path);

    bool failed_ = false;
    std::string path_;
    Stamp stamp_;
};

}  // namespace panel
