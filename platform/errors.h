// Runtime errors with the BASIC error numbers the programs trap.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "base/error.h"

namespace platform {

// Error numbers the programs name.
enum ErrorNumber : int {
  kErrIllegalFunction = 5,
  kErrOverflow = base::kErrOverflow,
  kErrDuplicateDefinition = 10,  // engine: index exists
  kErrTypeMismatch = 13,         // engine: stored columns do not fit the layout
  kErrBadFileNumber = 52,
  kErrFileNotFound = 53,
  kErrBadFileMode = 54,
  kErrFileAlreadyOpen = 55,
  kErrDeviceIo = 57,
  kErrFileAlreadyExists = 58,
  kErrDiskFull = 61,
  kErrInputPastEnd = 62,
  kErrBadFileName = 64,
  kErrTooManyFiles = 67,
  kErrDeviceUnavailable = 68,
  kErrPermissionDenied = 70,    // write-protected
  kErrDiskNotReady = 71,
  kErrDiskMedia = 72,
  kErrAdvancedFeature = 73,     // engine not resident
  kErrRenameAcrossDisks = 74,
  kErrPathAccess = 75,
  kErrPathNotFound = 76,
  kErrTableLayout = 84,
  kErrIndexNotFound = 83,
  kErrDatabaseDamaged = 88,
  kErrInUse = 90,               // engine: the file is locked by another process
};

// An error raised to the program's handler (base/error.h).
using base::BasicError;
using base::Raise;
// The error a failing host file call (its errno) is to a DOS program:
// notFound for a missing entry (53 for a file, 76 for a directory), 76 for
// a part that is no directory, 70 for no permission or a read-only file
// system, 61 for a full disk, 75 for an entry in the way or a link loop, 67
// for too many open files, 64 for a name too long, 57 for anything else.
[[noreturn]] void RaiseHostError(int err, int notFound, const std::string& what);

// Fault injection for tests: the k-th (1-based) later call of the named
// operation raises the given error instead of running. Every engine
// operation and every DOS file operation is such a point (db/engine.h,
// platform/dos.h name them).
void FaultInject(const std::string& operation, int k, int number);
// The number that kills the process at the point instead of raising: what
// a power cut or a kill there leaves behind (kill tests, run in a child).
constexpr int kFaultKill = -9;
// Forgets the injected faults and stops counting.
void FaultClear();
// Injected faults raised since the last FaultClear.
int FaultsRaised();
// Called by operations that tests may fail; raises when a fault is due.
void FaultPoint(const char* operation);
// Watching: the function is called at every FaultPoint, before a fault is
// raised there, with the operation's name (a test reads what the program
// shows between two operations). FaultClear removes it.
void FaultPointWatch(std::function<void(const char* operation)> watcher);
// Counting: from FaultCountStart on, every FaultPoint call is counted by
// operation; FaultCountTake returns the counts and stops counting. A fault
// sweep learns this way which calls one user action makes.
void FaultCountStart();
std::map<std::string, int> FaultCountTake();

}  // namespace platform
