// Starting a viewer or an outside picture tool from the graphics programs.
#pragma once

#include <string>
#include <vector>

namespace graphics {

// Runs the program (platform/exec.h: an argument vector, no shell, in
// workingDir). A program file that is not there (53), or that nothing can
// run (75: an outside tool such as MAG.EXE or PYPY, a batch file), shows
// FileCheck's box with the file's name: Enter looks again, ESC gives up.
// Returns the program's exit status, or -1 when the operator gave up.
int ToolRun(const std::string& program, const std::vector<std::string>& args, const std::string& workingDir);

// The name the box shows: the program's last part, upper case, ".EXE"
// added when it has no extension.
std::string ToolFileName(const std::string& program);

}  // namespace graphics
