#include "panel/ShareValueReader.h"

#include <optional>
#include <utility>

#include "platform/vb/FileIO.h"
#include "platform/win32/Path.h"
#include "shell/modMain.h"

namespace panel {

ShareValueReader::ShareValueReader()
    : read_([](const std::string& sharePath) {
          // A name that would leave its folder reads nothing.
          if (sharePath.find("..") != std::string::npos) return std::string();
          const size_t cut = sharePath.rfind('\\');
          const std::optional<std::string> native =
              cut == std::string::npos
                  ? std::optional<std::string>(win32::Path::Native(sharePath))
                  : win32::Path::InsideFolder(sharePath.substr(0, cut + 1), sharePath.substr(cut + 1));
          return native ? ReadFirstValue(*native) : std::string();
      }) {}

ShareValueReader::ShareValueReader(ReadFunction read) : read_(std::move(read)) {}

// A read still hanging on a dead share keeps its job alive by itself and ends on its own.
ShareValueReader::~ShareValueReader() = default;

std::string ShareValueReader::ReadFirstValue(const std::string& nativePath) {
    // Only a plain file: anything else a share may hold in its place could wait for ever.
    return modMain::ReadOneValueFile(nativePath);
}

std::string ShareValueReader::Poll(const std::string& sharePath, uint32_t nowMs) {
    if (sharePath != path_) {
        path_ = sharePath;
        value_.clear();
        job_.reset();
        everStarted_ = false;
        timedOut_ = false;
    }
    if (path_.empty()) return "";
    if (job_) {
        if (std::optional<std::string> read = job_->Take()) {
            value_ = std::move(*read);
            timedOut_ = false;
            job_.reset();
        } else if (nowMs - startedAt_ >= kTimeoutMs) {
            // The share does not answer: the value is unknown until a read comes back.
            value_.clear();
            timedOut_ = true;
        }
    }
    if (!job_ && (!everStarted_ || nowMs - startedAt_ >= kRefreshMs)) {
        startedAt_ = nowMs;
        everStarted_ = true;
        // A read that fails as a whole reads nothing.
        job_ = shell::ThreadJob<std::string>::Start([path = path_, read = read_] { return read(path); });
    }
    return value_;
}

void ShareValueReader::WaitForRead(uint32_t ms) {
    if (job_) (void)job_->Wait(ms);
}

}  // namespace panel
