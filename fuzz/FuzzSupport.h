#pragma once
// What the fuzz targets share: the check that an input broke a rule, a reader that takes an
// input apart into the values a target needs, and a private scratch folder for targets whose
// parser reads a file.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

// A rule every input must keep. A breach aborts: a crash the fuzzer keeps, a failed replay.
#define FUZZ_CHECK(cond)                                        \
    do {                                                        \
        if (!(cond)) ::fuzz::Breach(#cond, __FILE__, __LINE__); \
    } while (0)

namespace fuzz {

[[noreturn]] inline void Breach(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
    std::fflush(stderr);
    std::abort();
}

// Takes an input apart from the front: small numbers, texts, what is left.
class Input {
  public:
    Input(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}
    explicit Input(std::string_view bytes) : rest_(bytes) {}

    bool Empty() const { return rest_.empty(); }
    size_t Size() const { return rest_.size(); }

    uint8_t Byte() {
        if (rest_.empty()) return 0;
        uint8_t b = static_cast<uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return b;
    }
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
        return v;
    }
    template <typename T>
    T Raw() {
        T v{};
        size_t n = rest_.size() < sizeof v ? rest_.size() : sizeof v;
        std::memcpy(&v, rest_.data(), n);
        rest_.remove_prefix(n);
        return v;
    }
    // The text up to the next separator (which is dropped), or everything left.
    std::string Text(char separator = '\x01') {
        size_t at = rest_.find(separator);
        std::string t(rest_.substr(0, at));
        rest_.remove_prefix(at == std::string_view::npos ? rest_.size() : at + 1);
        return t;
    }
    std::string Bytes(size_t n) {
        n = n < rest_.size() ? n : rest_.size();
        std::string t(rest_.substr(0, n));
        rest_.remove_prefix(n);
        return t;
    }
    std::string Rest() {
        std::string t(rest_);
        rest_ = {};
        return t;
    }

  private:
    std::string_view rest_;
};

inline void WriteFile(const std::string& path, std::string_view bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A folder of this process's own, in memory where the machine has /dev/shm, removed at exit.
inline const std::string& ScratchFolder() {
    static const std::string folder = [] {
        std::error_code ec;
        std::string base = std::filesystem::is_directory("/dev/shm", ec)
                               ? "/dev/shm"
                               : std::filesystem::temp_directory_path().string();
        std::string templ = base + "/skyrend-fuzz-XXXXXX";
        if (!::mkdtemp(templ.data())) Breach("a scratch folder", __FILE__, __LINE__);
        static std::string removeAtExit;
        removeAtExit = templ;
        std::atexit([] {
            std::error_code e;
            std::filesystem::remove_all(removeAtExit, e);
        });
        return templ;
    }();
    return folder;
}

// Copies a file or folder of the source tree into the scratch folder (program folders built
// from data/ and the fixtures).
inline void CopyFromSource(const std::string& from, const std::string& to) {
    std::filesystem::create_directories(std::filesystem::path(ScratchFolder() + "/" + to));
    std::filesystem::copy(std::string(SKYREND_SOURCE_DIR) + "/" + from, ScratchFolder() + "/" + to,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

}  // namespace fuzz
