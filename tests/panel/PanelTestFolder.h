/*
 * Gives each object its own directory under the system's temp path, emptied on construction and
 * deleted on destruction; the methods between resolve relative names against that one stored path.
 */
#pragma once
// A scratch program folder for the panel tests, removed with its content at the end.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace paneltest {

class TempFolder {
  public:
    TempFolder() {
        static std::atomic<int> counter{0};
        // The process id keeps parallel test programs apart, the counter the folders within one
        // program.
        path_ = std::filesystem::temp_directory_path() /
                ("skyrend-panel-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids come round again, so an aborted run may have left files under this name.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        // With the error_code a failed removal doesn't throw, which in a destructor would end the
        // program.
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Root() const { return path_.string(); }
    std::string Native(const std::string& rel) const { return (path_ / rel).string(); }
    // As the program builds paths: the folder followed by "\" names.
    std::string Win(const std::string& rel) const {
        std::string r = rel;
        // Only rel's slashes turn: "a/b.ini" gives the unchanged root, then "\a\b.ini".
        for (char& c : r)
            if (c == '/') c = '\\';
        return path_.string() + "\\" + r;
    }
    void Write(const std::string& rel, const std::string& content) const {
        std::filesystem::create_directories((path_ / rel).parent_path());
        std::ofstream out(path_ / rel, std::ios::binary | std::ios::trunc);
        out << content;
    }
    std::string Read(const std::string& rel) const {
        // A missing file reads as "", like an empty one; Exists tells them apart.
        std::ifstream in(path_ / rel, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool Exists(const std::string& rel) const { return std::filesystem::exists(path_ / rel); }
    // The names in a folder, hidden ones included.
    size_t CountIn(const std::string& rel) const {
        size_t n = 0;
        // Not recursive: a subfolder counts as one entry, and a missing folder throws.
        for (const auto& e : std::filesystem::directory_iterator(path_ / rel)) {
            (void)e;
            ++n;
        }
        return n;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace paneltest
