// How a DOS program name becomes a host executable (the launcher and
// ProgramChain share it).
#pragma once

#include <string>

namespace platform {

// Resolves a program file name as ProgramChain does: "NAME" means
// "NAME.EXE", looked up through the DOS layer (current directory unless the
// name has a path). Sets *dosName to the file's upper-case name and returns
// its host executable, or "" for an outside program whose start ends the
// session (SessionEndProgram). Raises 53
// (and the other path errors) when the file is missing, 75 when no
// executable stands behind it.
std::string ProgramFileResolve(const std::string& name, std::string* dosName);

// The name of the outside main menu, whose start ends the session.
inline constexpr const char* kMainMenuProgram = "QEV.EXE";
// The outside programs that hand-overs name but the package does not
// contain: the main menu, the statement charts' menu and the break-even
// analysis. Starting one ends the session normally, unless an executable of
// that name is in the bin directory (the main menu ends it always).
inline constexpr const char* kSessionEndPrograms[] = {"QEV.EXE", "ZOVI.EXE", "LUMPA.EXE"};
// Whether a program file name (upper case, with its extension) is one of them.
bool SessionEndProgram(const std::string& dosName);

}  // namespace platform
