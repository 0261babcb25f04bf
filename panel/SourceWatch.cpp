/*
 * Compares a file's present stamp with the one remembered at its last failure. Just one path is
 * remembered, so a failure of another path takes its place.
 */
#include "panel/SourceWatch.h"

#include "panel/PanelErrors.h"

namespace panel {

SourceWatch::Stamp SourceWatch::StampOf(const std::string& path) {
    std::error_code ec;
    Stamp s;
    s.exists = std::filesystem::is_regular_file(path, ec);
    // A missing file keeps the default stamp, so its later appearance counts as a change.
    if (!s.exists) return s;
    s.size = std::filesystem::file_size(path, ec);
    s.time = std::filesystem::last_write_time(path, ec);
    return s;
}

bool SourceWatch::ShouldTry(const std::string& path) const {
    return !failed_ || path != path_ || StampOf(path) != stamp_;
}

void SourceWatch::Failed(const std::string& path, const std::string& text, bool tell) {
    const Stamp now = StampOf(path);
    if (failed_ && path == path_ && now == stamp_) return;
    failed_ = true;
    path_ = path;
    stamp_ = now;
    if (tell) ReportError("", text);
}

}  // namespace panel
