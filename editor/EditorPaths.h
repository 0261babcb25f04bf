#pragma once
// The names the editor turns into paths: the gauge family and the image sub-folder come from the
// gauge file, the gauge name is typed by the user. Each must be one plain name, so that every
// folder the editor creates and every file it writes stays under the program folder.

#include <string>
#include <string_view>
#include <vector>

namespace editor {

// Not empty; no "\" "/" ":" or wildcard, no ".." and no control character.
bool IsPlainName(std::string_view name);

// A path from a file dialog in the program's own form ("\" separators), so that the path
// routines find its folder and file name.
std::string WindowsPathOf(std::string_view path);

// Copies an image file into a folder (both Windows paths), overwriting a file of that name;
// the folder is created when it is missing. A file that already is that copy is left alone.
// False with a reason when the copy cannot be made.
bool CopyImageInto(const std::string& source, const std::string& folder,
                   const std::string& fileName, std::string& reason);

}  // namespace editor

namespace editor {

// The sub-folders of a folder (a Windows path), by name; hidden ones left out.
std::vector<std::string> SubFolders(const std::string& folder);
// The files of a folder whose names match a Windows wildcard pattern ("panel*.*": "*.*" also
// matches names without a dot; letter case ignored), by name; hidden ones left out.
std::vector<std::string> FilesMatching(const std::string& folder, std::string_view pattern);

}  // namespace editor
