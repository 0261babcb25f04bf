/*
 * Gives a test its own folder under the system's temporary directory, with helpers that take names
 * relative to it, and deletes the tree when the object goes.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <stdlib.h>

// A private folder for one test, removed with everything in it afterwards.
class TempDir {
  public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "win32-test-XXXXXX").string();
        // mkdtemp writes the unique name over the X's, so it needs the string's own writable
        // buffer.
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    void MakeDirs(const std::string& rel) const {
        std::filesystem::create_directories(*this / rel);
    }
    void Write(const std::string& rel, const std::string& content) const {
        // Parent folders must exist already. The temporary stream closes at the end of the
        // statement, so the content can be read back at once.
        std::ofstream(*this / rel, std::ios::binary) << content;
    }
    std::string Read(const std::string& rel) const { return ReadFile(*this / rel); }

    static std::string ReadFile(const std::string& path) {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    std::string path_;
};
