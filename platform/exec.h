// Starting another program as a child (DOS function 4Bh): the caller waits
// for it and goes on afterwards, unlike ProgramChain, which replaces it.
//
// What callers may rely on:
// - No command interpreter: the program gets exactly the argument vector
//   given (Shift-JIS bytes as they are); nothing is redirected or split.
// - program is a DOS path, taken relative to workingDir. A last part
//   without an extension tries NAME.COM, NAME.EXE and NAME.BAT in this
//   order. A last part that ShortNameValid refuses, or no such file, raises
//   53; a .BAT file, or a program file with no executable of the build
//   behind it (the outside main menu included), raises 75.
// - The child starts with workingDir as its current drive and directory
//   (and as its host working directory) and shares the machine: screens,
//   keyboard, clock, script and hand-over block. When it returns, the
//   caller's current drive and the current directory of every drive are
//   what they were before the call, whatever the child did; the screens
//   are as the child left them.
// - The result is the child's exit status (0-255); a child ended by a
//   signal gives 255. An error that ended the child is not the caller's:
//   it stays on the screen and the caller's untrapped-error record is left
//   as it was.
// - A session end reaches the child (it polls the same machine, and it is
//   killed when the caller dies); when the session end was asked for, or
//   the child ended the session (it started the outside main menu), the
//   call throws SessionEnd once the child is gone.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

int DosExec(const std::string& program, const std::vector<std::string>& args, const std::string& workingDir);

// What a test handler sees of a start: the program file as FullPath gives
// it ("C:\QEV\DAXIM.EXE"), the arguments, and the working directory as
// CurDir gives it while the handler runs (the drive and directory are set
// as the child would find them, and put back afterwards).
struct DosExecCall {
  std::string program;
  std::vector<std::string> args;
  std::string workingDir;
};
// Tests replace the start: the handler runs where the child would (the
// program file was found, its executable is not looked for) and returns
// the exit status. nullptr goes back to real starts.
void DosExecHandlerSet(std::function<int(const DosExecCall&)> handler);

}  // namespace platform
