// How a DOS program name becomes a host executable (the launcher and
// ProgramChain share it).
#pragma once

#include <string>

namespace platform {

// Resolves a program file name as ProgramChain does: "NAME" means
// "NAME.EXE", looked up through the DOS layer (current directory unless the
// name has a path). Sets *dosName to the file's upper-case name and returns
// its host executable, or "" for "QEV.EXE", the outside main menu. Raises 53
// (and the other path errors) when the file is missing, 75 when no
// executable stands behind it.
std::string ProgramFileResolve(const std::string& name, std::string* dosName);

// The name of the outside main menu, whose start ends the session.
inline constexpr const char* kMainMenuProgram = "QEV.EXE";

}  // namespace platform
