// COPY, MOVE and DIR as the command interpreter does them, done in this
// layer so that no program needs a shell.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/sjis.h"
#include "base/text.h"
#include "platform/dos.h"
#include "platform/errors.h"

namespace platform {

namespace {

constexpr size_t kChunk = 65536;

// Expects an absolute host path. "/a/b" gives "/a"; a slash at position 0 is handled apart, since
// substr(0, 0) would turn "/b" into an empty string.
std::string HostDirOf(const std::string& hostPath) {
  size_t slash = hostPath.rfind('/');
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

// Owns one descriptor. The result of a failed open may be wrapped too: the caller tests get() < 0,
// and the destructor leaves a negative value alone. Copying is deleted because two owners would
// close the same number twice.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// A temporary file removed unless it was renamed into place.
class TempFile {
 public:
  explicit TempFile(std::string path) : path_(std::move(path)) {}
  ~TempFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }
  // Call this once the rename has succeeded: with the path empty the destructor deletes nothing.
  void Keep() { path_.clear(); }

 private:
  std::string path_;
};

// Repeats short reads until n bytes are there, so a count below n means the end of the file and -1
// a host error. SameBytes relies on this when it compares block lengths.
ssize_t ReadFull(int fd, char* buf, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::read(fd, buf + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    got += size_t(r);
  }
  return ssize_t(got);
}

void WriteFull(int fd, const char* buf, size_t n, const std::string& what) {
  size_t done = 0;
  while (done < n) {
    ssize_t w = ::write(fd, buf + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) RaiseHostError(errno, kErrPathNotFound, what);
    done += size_t(w);
  }
}

// Whether the two open files hold the same bytes.
bool SameBytes(int a, int b) {
  std::vector<char> x(kChunk), y(kChunk);
  // CopyOne has read the source to its end by now, so both descriptors must go back to 0 first.
  if (::lseek(a, 0, SEEK_SET) < 0 || ::lseek(b, 0, SEEK_SET) < 0) return false;
  for (;;) {
    // Two files of 70000 bytes give 65536, 4464 and then 0 in step; a differing length shows up as
    // n != m.
    ssize_t n = ReadFull(a, x.data(), x.size()), m = ReadFull(b, y.data(), y.size());
    if (n < 0 || m < 0 || n != m) return false;
    if (n == 0) return true;
    if (std::memcmp(x.data(), y.data(), size_t(n)) != 0) return false;
  }
}

// The copy; false when the target is the source itself.
bool CopyOne(const std::string& from, const std::string& to) {
  FaultPoint("FileCopy");
  std::string src = HostPath(from);
  struct stat ss{};
  if (::stat(src.c_str(), &ss) != 0 || !S_ISREG(ss.st_mode)) Raise(kErrFileNotFound, from);

  std::string target = to;
  {
    std::string full = FullPath(to);
    struct stat ts{};
    bool isDir = false;
    // A target that does not exist yet is no error, so 53 just leaves isDir false; a missing
    // directory or drive still goes up to the caller. A root is known by its three characters,
    // "C:\".
    try {
      isDir = full.size() == 3 || (::stat(HostPath(full).c_str(), &ts) == 0 && S_ISDIR(ts.st_mode));
    } catch (const BasicError& e) {
      if (e.number() != kErrFileNotFound) throw;
    }
    if (isDir) {
      const std::string source = FullPath(from);
      target = full + (full.back() == '\\' ? "" : "\\") + source.substr(DosLastPartStart(source));
    }
  }
  std::string dst = HostPath(target, true);
  struct stat ds{};
  if (::stat(dst.c_str(), &ds) == 0) {
    // Device and inode together identify the file, whatever path led to it. The false result also
    // keeps FileMove from deleting what would be the only copy.
    if (ds.st_dev == ss.st_dev && ds.st_ino == ss.st_ino) return false;
    if (S_ISDIR(ds.st_mode)) Raise(kErrPathAccess, to);
    if ((ds.st_mode & 0222) == 0) Raise(kErrPermissionDenied, to);
  }

  // Write protection is the mode bits, so that it holds for root as well.
  struct stat dirSt{};
  if (::stat(HostDirOf(dst).c_str(), &dirSt) == 0 && (dirSt.st_mode & 0222) == 0) Raise(kErrPermissionDenied, to);
  Fd in(::open(src.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) RaiseHostError(errno, kErrFileNotFound, from);
  // The temporary file sits in the target's directory because rename works only within one file
  // system. mkostemp writes the final name into pattern, so TempFile may take it only afterwards.
  std::string pattern = HostDirOf(dst) + "/.qevcopy-XXXXXX";
  int tfd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (tfd < 0) RaiseHostError(errno, kErrPathNotFound, to);
  Fd out(tfd);
  TempFile temp(pattern);
  ::fchmod(out.get(), 0644);
  std::vector<char> buf(kChunk);
  for (;;) {
    ssize_t n = ReadFull(in.get(), buf.data(), buf.size());
    if (n < 0) RaiseHostError(errno, kErrFileNotFound, from);
    if (n == 0) break;
    WriteFull(out.get(), buf.data(), size_t(n), to);
  }
  // The data must be on disk before the rename makes it visible under the target's name.
  if (::fsync(out.get()) != 0) RaiseHostError(errno, kErrPathNotFound, to);
  Fd check(::open(temp.path().c_str(), O_RDONLY | O_CLOEXEC));
  if (check.get() < 0 || !SameBytes(in.get(), check.get())) Raise(kErrDeviceIo, to + ": the copy differs");
  FaultPoint("FileCopyCommit");
  if (::rename(temp.path().c_str(), dst.c_str()) != 0) RaiseHostError(errno, kErrPathNotFound, to);
  temp.Keep();
  Fd dir(::open(HostDirOf(dst).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Makes the rename itself durable. The new file is already in place, so a failure here is not
  // reported.
  if (dir.get() >= 0) ::fsync(dir.get());
  return true;
}

// "NURBAL.EXE" becomes "NURBAL   EXE". The fields take 8 + 1 + 3 columns, which puts "<DIR>" at
// column 14. "." and ".." start with a dot and stay whole in the name field.
std::string EntryLine(const std::string& name, bool directory) {
  std::string stem = name, ext;
  size_t dot = name.rfind('.');
  if (name[0] != '.' && dot != std::string::npos) {
    stem = name.substr(0, dot);
    ext = name.substr(dot + 1);
  }
  std::string line = base::AlignLeft(stem, 8) + " " + base::AlignLeft(ext, 3);
  return directory ? line + " <DIR>" : base::TrimRight(line);
}

}  // namespace

void FileCopy(const std::string& from, const std::string& to) { CopyOne(from, to); }

void FileMove(const std::string& from, const std::string& to) {
  FaultPoint("FileMove");
  if (!CopyOne(from, to)) return;
  FaultPoint("FileMoveDelete");
  // Reached only after the verified copy has been renamed into place, so an error from here on
  // leaves the file in both places.
  std::string src = HostPath(from);
  struct stat st{};
  if (::stat(src.c_str(), &st) == 0 && (st.st_mode & 0222) == 0) Raise(kErrPermissionDenied, from);
  if (::unlink(src.c_str()) != 0) RaiseHostError(errno, kErrFileNotFound, from);
}

std::vector<std::string> DirListingLines(const std::string& dosDir) {
  FaultPoint("DirListing");
  std::string full = FullPath(dosDir);
  bool root = full.size() == 3;
  std::vector<std::string> lines;
  lines.push_back(std::string(" ドライブ ") + full[0] + ": のボリュームラベルはありません");
  lines.emplace_back();
  lines.push_back(" ディレクトリは " + full);
  lines.emplace_back();
  if (!root) {
    lines.push_back(EntryLine(".", true));
    lines.push_back(EntryLine("..", true));
  }
  int files = 0;
  // A root already ends in "\", so only other directories get one before the pattern.
  for (const DirEntry& e : DirList(full + (root ? "" : "\\") + "*.*", false)) {
    if (!ShortNameValid(e.name)) continue;
    lines.push_back(EntryLine(e.name, e.directory));
    if (!e.directory) ++files;
  }
  // Directories are listed but not counted. The width of 9 supplies the leading blank: 12 files
  // give seven blanks and "12".
  lines.push_back(base::AlignRight(std::to_string(files), 9) + " 個のファイル");
  return lines;
}

}  // namespace platform
