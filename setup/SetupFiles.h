#pragma once
// The file work of the set-up dialogs: the copies of the "Add" buttons, the back image and the
// gauge types. A copy is written beside its target and renamed over it, so a copy that fails
// leaves the target as it was.

#include <string>

namespace setup {

// Copies the file at one Windows path over another. vb::Error 53 (File not found) when there is
// no file at the source, 76 (Path not found) when the target's folder is missing, 75 (Path/File
// access error) when the target cannot be written, the file layer's reason in the text.
void CopyFileReplacing(const std::string& from, const std::string& to);

// True when both Windows paths name one existing file (the same file reached twice, a link
// included).
bool SameFile(const std::string& a, const std::string& b);

// True when both Windows paths hold files of the same bytes.
bool SameContent(const std::string& a, const std::string& b);

// The folder part of a Windows path, ending in its last backslash ("" without one).
std::string FolderOf(const std::string& path);

// The last character of a panel file's name ("" for none): the number its gauges folder and its
// frame picture carry ("panel1": "gauges1", "frame1.bmp").
std::string LastCharacter(const std::string& s);

}  // namespace setup
