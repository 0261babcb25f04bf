#pragma once

#include <string>

// The child programs the panel program starts (the MCP hardware program). On this platform a
// window cannot be found by its title across toolkits, so a title stands for the process the
// program started itself under that name; nothing else is ever ended.
namespace modApps {

void QuitChildApps();
bool IsTaskRunning(const std::string& windowTitle);
bool EndTask(const std::string& windowTitle);
// "Error # n,source" CR LF description, critical icon, titled text + " " + routine.
void ShowAppError(const std::string& text, const std::string& routine, int number,
                  const std::string& source, const std::string& description);

}  // namespace modApps
