/*
 * Maps DOS handle numbers to host descriptors through one fixed table. An open finds a free slot,
 * opens the host file, fills the slot and returns its index plus 5; read, write, seek and close
 * turn the number back into the slot and raise 52 if it is not open. A slot counts as free while
 * its fd is negative, so an open that raises halfway takes none. Handles 1 and 2 have no slot and
 * are served by HandleWrite alone, through the console.
 */
#include "platform/doshandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/machine.h"

namespace platform {

namespace {

constexpr int kFirstHandle = 5;
// Valid handles are 5 to 68; slot 0 is handle 5.
constexpr int kHandleCount = 64;

struct Handle {
  int fd = -1;
  HandleAccess access = HandleAccess::Read;
  std::string name;  // the DOS path as given, for messages
};

std::array<Handle, kHandleCount>& Table() {
  static std::array<Handle, kHandleCount> table;
  return table;
}

// The range check must come before the table index, which is not checked itself. The reference
// stays valid because the table never moves.
Handle& Of(int handle) {
  if (handle < kFirstHandle || handle >= kFirstHandle + kHandleCount)
    Raise(kErrBadFileNumber, "handle " + std::to_string(handle));
  Handle& h = Table()[size_t(handle - kFirstHandle)];
  if (h.fd < 0) Raise(kErrBadFileNumber, "handle " + std::to_string(handle));
  return h;
}

int FreeSlot(const std::string& dosPath) {
  for (int i = 0; i < kHandleCount; ++i)
    if (Table()[size_t(i)].fd < 0) return i;
  Raise(kErrTooManyFiles, dosPath);
}

bool WriteProtected(const struct stat& st) { return (st.st_mode & 0222) == 0; }

// Opens the host file of a DOS path; only regular files are files to DOS.
int OpenHost(const std::string& dosPath, int flags, bool create) {
  FaultPoint("HandleOpen");
  // The slot is looked for before the host file is touched: with a full table HandleCreate must
  // not create or empty a file and then fail.
  int slot = FreeSlot(dosPath);
  std::string host = HostPath(dosPath, create);
  struct stat st{};
  bool exists = stat(host.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) Raise(kErrPathAccess, dosPath);
  // Tests the mode bits instead of waiting for open to refuse, since the host lets root write
  // regardless of them.
  if (exists && (flags & O_ACCMODE) != O_RDONLY && WriteProtected(st)) Raise(kErrPermissionDenied, dosPath);
  // No blocking on something that turned into a pipe since the look.
  int fd;
  do fd = ::open(host.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) RaiseHostError(errno, kErrFileNotFound, dosPath);
  // Looks again at what was really opened, because the path may have changed since the stat above.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    Raise(kErrPathAccess, dosPath);
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The access mode is left to the caller: HandleOpen and HandleCreate set it right after this
  // returns.
  Handle& h = Table()[size_t(slot)];
  h.fd = fd;
  h.name = dosPath;
  return slot + kFirstHandle;
}

}  // namespace

int HandleOpen(const std::string& dosPath, HandleAccess access) {
  int flags = access == HandleAccess::Read ? O_RDONLY : access == HandleAccess::Write ? O_WRONLY : O_RDWR;
  int handle = OpenHost(dosPath, flags, false);
  Table()[size_t(handle - kFirstHandle)].access = access;
  return handle;
}

std::string ProgramFilePath() {
  const char* name = M().session.programName;
  if (!*name) return {};
  std::string dir = ProgramDir();
  if (!dir.empty() && dir.back() != '\\') dir += '\\';
  return dir + name;
}

int HandleOpenProgramFile() {
  FaultPoint("HandleOpen");
  std::string name = ProgramFilePath();
  int slot = FreeSlot(name);
  int fd;
  // The link /proc/self/exe leads to the running executable itself; name serves only the error
  // messages.
  do fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) RaiseHostError(errno, kErrFileNotFound, name);
  Handle& h = Table()[size_t(slot)];
  h.fd = fd;
  h.name = name;
  h.access = HandleAccess::Read;
  return slot + kFirstHandle;
}

int HandleCreate(const std::string& dosPath) {
  int handle = OpenHost(dosPath, O_RDWR | O_CREAT | O_TRUNC, true);
  Table()[size_t(handle - kFirstHandle)].access = HandleAccess::ReadWrite;
  return handle;
}

size_t HandleRead(int handle, void* buffer, size_t count) {
  Handle& h = Of(handle);
  FaultPoint("HandleRead");
  // Checked here so that the caller gets 54 rather than the host's error for a descriptor opened
  // write-only.
  if (h.access == HandleAccess::Write) Raise(kErrBadFileMode, h.name);
  size_t done = 0;
  auto* out = static_cast<char*>(buffer);
  while (done < count) {
    ssize_t n = ::read(h.fd, out + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) RaiseHostError(errno, kErrDeviceIo, h.name);
    // End of file: the loop stops and the short count, possibly 0, is the answer.
    if (n == 0) break;
    done += size_t(n);
  }
  return done;
}

size_t HandleWrite(int handle, const void* data, size_t count) {
  // Must come before Of, which would refuse 1 and 2 as bad numbers.
  if (handle == 1 || handle == 2) {
    ConsoleWrite(std::string(static_cast<const char*>(data), count));
    return count;
  }
  Handle& h = Of(handle);
  FaultPoint("HandleWrite");
  if (h.access == HandleAccess::Read) Raise(kErrBadFileMode, h.name);
  size_t done = 0;
  const auto* in = static_cast<const char*>(data);
  while (done < count) {
    ssize_t n = ::write(h.fd, in + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) RaiseHostError(errno, kErrDeviceIo, h.name);
    // A write that takes nothing would otherwise repeat forever.
    if (n == 0) Raise(kErrDiskFull, h.name);
    done += size_t(n);
  }
  return done;
}

int64_t HandleSeek(int handle, int64_t offset, SeekFrom from) {
  Handle& h = Of(handle);
  FaultPoint("HandleSeek");
  // The base is looked up without moving, so that a refused seek keeps the position.
  off_t base = 0;
  if (from == SeekFrom::Current) {
    base = ::lseek(h.fd, 0, SEEK_CUR);
  } else if (from == SeekFrom::End) {
    struct stat st{};
    base = fstat(h.fd, &st) == 0 ? st.st_size : -1;
  }
  if (base < 0) RaiseHostError(errno, kErrDeviceIo, h.name);
  // At position 100 an offset of -101 gives -1 and raises 5. The upper limit is tested by
  // subtraction because base + offset could overflow.
  if ((offset < 0 && base + offset < 0) || (offset > 0 && offset > INT64_MAX - base))
    Raise(kErrIllegalFunction, h.name + ": seek out of the file");
  off_t pos = ::lseek(h.fd, off_t(base + offset), SEEK_SET);
  if (pos < 0) RaiseHostError(errno, kErrDeviceIo, h.name);
  return int64_t(pos);
}

void HandleClose(int handle) {
  Handle& h = Of(handle);
  int fd = h.fd;
  // The slot is freed before the close, so a failing close cannot leave a dead descriptor in the
  // table. An interrupted close counts as done; repeating it could hit a reused number.
  h = Handle{};
  if (::close(fd) != 0 && errno != EINTR) RaiseHostError(errno, kErrDeviceIo, "close");
}

void HandleCloseAll() {
  for (Handle& h : Table()) {
    if (h.fd >= 0) ::close(h.fd);
    h = Handle{};
  }
}

}  // namespace platform
