#pragma once
// What a user's steps changed on disk: every file of a program folder, byte for byte, before and
// after. An ini file that changed is named with each key whose value differs ("file: Section.Key");
// a file whose bytes differ while every key reads the same (line ends, order, a blank) is named
// with ": bytes", and any other file that differs, appears or goes is named by itself. The
// program's log (txt/log.txt) is left out: it tells what happened and stores nothing.

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "tests/win32/ChangedKeys.h"

namespace testsupport {

namespace fs = std::filesystem;

using profiletest::ChangedKeys;

class FolderSnapshot {
  public:
    explicit FolderSnapshot(const fs::path& root) : root_(root) {
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
            if (!e.is_regular_file()) continue;
            const std::string name = fs::relative(e.path(), root).generic_string();
            if (name == "txt/log.txt") continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            files_[name] = bytes.str();
        }
    }

    // What differs in the folder now from this snapshot.
    std::set<std::string> ChangesSince() const { return Changes(*this, FolderSnapshot(root_)); }

    static std::set<std::string> Changes(const FolderSnapshot& before, const FolderSnapshot& after) {
        std::set<std::string> out;
        for (const auto& [name, bytes] : before.files_) {
            auto now = after.files_.find(name);
            if (now == after.files_.end()) {
                out.insert(name + " (gone)");
            } else if (now->second != bytes) {
                const bool ini = name.size() > 4 && name.compare(name.size() - 4, 4, ".ini") == 0;
                const std::set<std::string> keys =
                    ini ? ChangedKeys(bytes, now->second) : std::set<std::string>{};
                if (!ini)
                    out.insert(name);
                else if (keys.empty())
                    out.insert(name + ": bytes");
                for (const std::string& k : keys) out.insert(name + ": " + k);
            }
        }
        for (const auto& [name, bytes] : after.files_)
            if (!before.files_.count(name)) out.insert(name + " (new)");
        return out;
    }

    const std::string* File(const std::string& name) const {
        auto it = files_.find(name);
        return it == files_.end() ? nullptr : &it->second;
    }

  private:
    fs::path root_;
    std::map<std::string, std::string> files_;
};

}  // namespace testsupport
