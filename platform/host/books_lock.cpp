#include "platform/host/books_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

BooksLock BooksLockTake(const std::string& dir, int& fd, std::string& error) {
  const std::string path = dir + "/" + kBooksLockName;
  fd = -1;
  int f;
  do f = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0644);
  while (f < 0 && errno == EINTR);
  if (f < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    // Books nobody can write need no lock; a lock file left by an earlier
    // session of someone who could is still honoured.
    f = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW);
    if (f < 0) return BooksLock::NotNeeded;
  }
  if (f < 0) {
    error = "cannot lock the books in " + dir + ": " + std::strerror(errno);
    return BooksLock::Refused;
  }
  int r;
  do r = flock(f, LOCK_EX | LOCK_NB);
  while (r != 0 && errno == EINTR);
  if (r != 0) {
    int err = errno;
    ::close(f);
    error = err == EWOULDBLOCK ? "the books in " + dir + " are in use by another session; end that one first"
                               : "cannot lock the books in " + dir + ": " + std::strerror(err);
    return BooksLock::Refused;
  }
  fd = f;
  return BooksLock::Held;
}

}  // namespace platform
