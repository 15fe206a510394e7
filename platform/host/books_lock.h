// The lock that keeps two sessions off one data directory: an advisory lock
// (flock) on the file .qev-lock beside the books. The launcher takes it
// before it writes anything there; its descriptor is not closed on exec, so
// the programs of the session, hand-overs included, hold the lock with it
// and it lasts until the last of them ends. DOS never shows the file (host
// dot files stay hidden).
#pragma once

#include <string>

namespace platform {

inline constexpr const char* kBooksLockName = ".qev-lock";

enum class BooksLock { Held, Refused, NotNeeded };

// Takes the lock of a host data directory; fd is the descriptor that holds
// it. Refused: another session holds it, or the lock file cannot be made
// (error says which, naming the directory). NotNeeded: the directory cannot
// be written, so no session can change the books there (fd is -1).
BooksLock BooksLockTake(const std::string& dir, int& fd, std::string& error);

}  // namespace platform
