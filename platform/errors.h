// Runtime errors with the BASIC error numbers the programs trap.
#pragma once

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
};

// An error raised to the program's handler (base/error.h).
using base::BasicError;
using base::Raise;

// Fault injection for tests: the k-th (1-based) later call of the named
// operation raises the given error instead of running. Every engine
// operation and every DOS file operation is such a point (db/engine.h,
// platform/dos.h name them).
void FaultInject(const std::string& operation, int k, int number);
// Forgets the injected faults and stops counting.
void FaultClear();
// Injected faults raised since the last FaultClear.
int FaultsRaised();
// Called by operations that tests may fail; raises when a fault is due.
void FaultPoint(const char* operation);
// Counting: from FaultCountStart on, every FaultPoint call is counted by
// operation; FaultCountTake returns the counts and stops counting. A fault
// sweep learns this way which calls one user action makes.
void FaultCountStart();
std::map<std::string, int> FaultCountTake();

}  // namespace platform
