// Kill tests: a VFS over SQLite's default one that counts the points before
// and after every write, sync, truncate and delete and kills the process at
// a chosen one, and a sweep that kills a child at every point of an action
// in turn, from the same files each time.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qevtest::killshim {

// The shim as the default VFS of the connections opened from now on, killing
// the process at point killAt (0: never).
void Install(long killAt);

// What SQLite's integrity check says of a database file.
std::string Integrity(const std::filesystem::path& file);

// Copies the files of dir into pristine (made when missing).
void Keep(const std::filesystem::path& dir, const std::filesystem::path& pristine,
          const std::vector<std::string>& files);

// Leaves dir holding the pristine copies alone (no journal or WAL files).
void Restore(const std::filesystem::path& dir, const std::filesystem::path& pristine,
             const std::vector<std::string>& files);

// The body run in a forked child: its exit status (0 when the body returned,
// 3 when it threw), or -signal when it was killed.
int RunChild(const std::function<void()>& body);

// A program run in a child killed at point killAt (0: never): every module
// and the engine reset, the shim installed, the script loaded with the
// watchdog armed, start run until the script is used up; the engine reset
// again, so that nothing is left pending.
void ProgramChild(long killAt, const std::string& script, const std::function<void()>& start);

// What a sweep of kills found: how many runs were killed, and how many of
// them left the state as before the action and as after it.
struct Sweep {
  long points = 0;
  int killedBefore = 0, killedAfter = 0;
};

// Runs child(point) for point 1, 2, ... until one runs to its end, on the
// pristine files each time. Every other run must be killed and leave every
// file whole and state() as before or as after (gtest failures otherwise).
// A step above 1 kills at every step-th point only (1, 1 + step, ...), for
// an action of many points in the default suite.
void KillAtEveryPoint(const std::filesystem::path& dir, const std::filesystem::path& pristine,
                      const std::vector<std::string>& files, const std::function<void(long)>& child,
                      const std::function<std::string()>& state, const std::string& before,
                      const std::string& after, long maxPoints, Sweep& sweep, long step = 1);

}  // namespace qevtest::killshim
