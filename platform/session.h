// Program start, the poll point, the clock, program hand-over and session end.
#pragma once

#include <functional>
#include <string>

#include "platform/machine.h"

namespace platform {

// Called first by every program's main(): attaches to the session's machine
// (descriptor in QEV_MACHINE_FD). A program started without a session is
// restarted through the launcher with its own name.
void Boot(int argc, char** argv, const char* dosName);

// Runs a program body: an error nobody trapped ends the program with its
// number on the screen and a non-zero status; the session's end request and
// the end of a headless script unwind through here too. Returns the exit status.
int RunProgram(const std::function<void()>& body);

// Tells an error nobody trapped as the runtime does: "Error N" on a line of
// its own in plain colours, and the number kept for the launcher
// (session.untrappedError), which repeats it on standard error.
void UntrappedErrorTell(int number);

// Exit statuses of RunProgram.
constexpr int kExitNormal = 0;          // the body returned, the user ended the session, a script's "quit"
constexpr int kExitUntrappedError = 1;  // an error nobody trapped; its number is in session.untrappedError
constexpr int kExitScriptUsedUp = 2;    // the watchdog: still polling after the script's last event

// Thrown at a poll point when the session must end (user request, or a
// headless script was used up while the watchdog is armed).
struct SessionEnd {
  int status = 0;
};

// DOS function 4Ch: ends this program with a return code. The exit hooks
// run (a status other than 0 rolls back what the engine has not committed),
// then the process exits.
[[noreturn]] void ProgramEnd(int status);
// Tests replace the exit; the handler must not return (throw ProgramEnded).
struct ProgramEnded {
  int status = 0;
};
void ProgramEndHandlerSet(std::function<void(int)> handler);

// The poll point: every input read that finds nothing calls it. It runs the
// idle hooks (the engine commits there), lets the front end present, applies
// the next scripted event or sleeps briefly, and advances the clock.
void Idle();
// A poll point for a program that is busy rather than waiting (a status
// check between two pieces of work): as Idle, but it never sleeps.
void PollPoint();
// Hooks run at every poll point where the program waits; each returns nothing
// and must be cheap when there is nothing to do.
int IdleHookAdd(std::function<void()> hook);
void IdleHookRemove(int id);
// Hooks run before the process is replaced or ends (commit, close files).
int ExitHookAdd(std::function<void()> hook);
void ExitHookRemove(int id);
void RunExitHooks();
// Why the exit hooks run: a normal end or hand-over commits, an error that
// ends the program rolls back what it left half done.
enum class ExitKind { Normal, Error };
ExitKind CurrentExitKind();
void CurrentExitKindSet(ExitKind kind);

// The front end's side of the poll point: wakes a program that sleeps in
// Idle() waiting for input (every KeyPush, ShiftSet, mouse change calls it).
void InputNotify();
// Forgets the hooks and the exit kind (tests).
void SessionReset();

// Milliseconds since the session started (virtual in headless runs).
uint64_t ClockMs();
// BASIC's TIMER: seconds since midnight, as a float. The virtual clock of a
// headless run starts at 09:00:00.
constexpr double kVirtualStartSeconds = 9 * 3600.0;
double Timer();
// Busy wait the programs use for short pauses; a poll point.
void SleepMs(uint32_t ms);

// Hand-over. The block lives in the machine, so it survives the exec.
HandOverBlock& HandOver();
std::string DataPath();
void SetDataPath(const std::string& path);

// Ends this program and starts the named program file of the current
// directory in its place (exec, no shell, no arguments). "QEV.EXE", the
// outside main menu, ends the session. Raises 53 when the file is missing and
// 75 when it cannot be run. Never returns otherwise.
[[noreturn]] void ProgramChain(const std::string& dosName);
// Tests replace the exec with their own handler (which must not return).
void ProgramChainHandlerSet(std::function<void(const std::string&)> handler);

// Headless scripts.
void ScriptClear();
void ScriptPush(const ScriptEvent& e);
// Parses a script text ("key a", "text ＡＢ", "grph", "down", "f1", "esc",
// "click 3 10", "wait 500", "quit", ...; the format heads session.cpp) and
// pushes its events. A mistake throws std::invalid_argument naming the line.
void ScriptLoad(const std::string& text);
bool ScriptDone();
// A "snap" event: by default the program asks the launcher to write the
// shown picture (SessionState::snapRequest holds the event's number + 1 until
// it is written) and waits for it; tests write it themselves.
void ScriptSnapHandlerSet(std::function<void(const std::string& hostPath)> handler);
// Armed, the watchdog ends a run (SessionEnd with kExitScriptUsedUp) that
// still polls kScriptGraceMs of virtual time after the script's last event.
void ScriptWatchdog(bool on);
constexpr uint64_t kScriptGraceMs = 500;

}  // namespace platform
