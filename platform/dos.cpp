// DOS files over host directories. A DOS path is taken apart lexically ("."
// and ".." never climb above the drive's root), then every part is looked up
// in the host directory without regard to case. A symbolic link is followed
// only when it stays inside the drive's root, so nothing a program is given
// can reach other host files.
#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>

#include "base/number.h"
#include "base/sjis.h"
#include "base/text.h"
#include "platform/doshandle.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/reset.h"
#include "platform/sjis.h"

namespace platform {

namespace {

constexpr int kMaxFileNo = 255;

bool IsSep(uint8_t c) { return c == '\\' || c == '/'; }

// Bytes DOS refuses in a name (separators are split off before).
bool BadNameByte(uint8_t b, bool wild) {
  if (b < 0x20 || b == 0x7F) return true;
  if (b == '*' || b == '?') return !wild;
  return std::strchr("\"<>|:+=;,[]", b) != nullptr;
}

bool IsAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// A valid single name: no separators, Shift-JIS complete, no refused bytes.
bool ValidName(const std::string& name, bool wild) {
  if (name.empty() || name.size() > 255) return false;
  if (name == "." || name == "..") return false;
  if (name[0] == '.') return false;  // host dot files stay hidden
  for (size_t i = 0; i < name.size();) {
    uint8_t b = uint8_t(name[i]);
    if (base::SjisIsLead(b)) {
      if (i + 1 >= name.size() || !base::SjisIsTrail(uint8_t(name[i + 1]))) return false;
      i += 2;
      continue;
    }
    if (BadNameByte(b, wild) || IsSep(b)) return false;
    ++i;
  }
  return true;
}

// Host names are UTF-8; folding ASCII letters never touches a multi-byte sequence.
bool EqualFold(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (base::AsciiUpper(a[i]) != base::AsciiUpper(b[i])) return false;
  return true;
}

std::string HostNameOf(const std::string& dosName) {
  return IsAscii(dosName) ? dosName : SjisToUtf8(dosName);
}

// The DOS name of a host entry, or nothing when it has none (a name DOS could
// not open, or one that does not survive the trip to Shift-JIS and back).
std::optional<std::string> DosNameOf(const std::string& hostName) {
  std::string sjis = hostName;
  if (!IsAscii(hostName)) {
    sjis = Utf8ToSjis(hostName);
    if (SjisToUtf8(sjis) != hostName) return std::nullopt;
  }
  if (!ValidName(sjis, false)) return std::nullopt;
  return DosUpper(sjis);
}

// Splits at "\" and "/" (a trail byte may be 5Ch).
std::vector<std::string> SplitParts(const std::string& path) { return base::SjisSplit(path, "\\/"); }

DosState& Dos() { return M().dos; }

int DriveIndex(char drive) {
  char d = base::AsciiUpper(drive);
  if (d < 'A' || d > 'Z') Raise(kErrDeviceUnavailable, std::string("drive ") + drive);
  return d - 'A';
}

std::string RootOf(int drive) {
  const char* root = Dos().driveRoot[drive];
  if (!root[0]) Raise(kErrDeviceUnavailable, std::string("drive ") + char('A' + drive) + ": not mapped");
  return root;
}

// A DOS path taken apart: the drive and the parts below its root, "." and
// ".." already applied.
struct DosParts {
  int drive = 0;
  std::vector<std::string> parts;
};

DosParts ParsePath(const std::string& dosPath, bool wildLast) {
  std::string p = base::Trim(dosPath);
  if (p.empty()) Raise(kErrBadFileName, "empty path");
  DosParts out;
  size_t start = 0;
  if (p.size() >= 2 && p[1] == ':' && std::isalpha(uint8_t(p[0]))) {
    out.drive = DriveIndex(p[0]);
    start = 2;
  } else {
    out.drive = Dos().currentDrive;
    if (out.drive < 0 || out.drive >= kDriveCount) out.drive = 2;
  }
  RootOf(out.drive);
  std::string rest = p.substr(start);
  bool absolute = !rest.empty() && IsSep(uint8_t(rest[0]));
  if (!absolute) {
    for (auto& part : SplitParts(Dos().currentDir[out.drive]))
      if (!part.empty()) out.parts.push_back(part);
  }
  auto pieces = SplitParts(rest);
  for (size_t i = 0; i < pieces.size(); ++i) {
    std::string piece = base::Trim(pieces[i]);
    if (piece.empty() || piece == ".") continue;
    if (piece == "..") {
      if (!out.parts.empty()) out.parts.pop_back();
      continue;
    }
    bool last = i + 1 == pieces.size();
    if (!ValidName(piece, wildLast && last)) Raise(kErrBadFileName, dosPath);
    out.parts.push_back(piece);
  }
  return out;
}

bool Within(const std::string& real, const std::string& root) {
  if (real == root) return true;
  if (root == "/") return true;
  return real.size() > root.size() && real.compare(0, root.size(), root) == 0 && real[root.size()] == '/';
}

// Follows a link only when it ends inside the root; a dangling link counts as leaving.
void CheckLink(const std::string& hostPath, const std::string& root) {
  struct stat st{};
  if (lstat(hostPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return;
  char buf[PATH_MAX];
  if (!realpath(hostPath.c_str(), buf) || !Within(buf, root))
    Raise(kErrPathAccess, "link leaves the drive: " + hostPath);
}

// The host entry of dir matching name without regard to case: the exact
// spelling first, else the first match in byte order.
std::optional<std::string> FindEntry(const std::string& dir, const std::string& dosName) {
  std::string want = HostNameOf(dosName);
  struct stat st{};
  if (lstat((dir + "/" + want).c_str(), &st) == 0) return want;
  DIR* d = opendir(dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> best;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    if (EqualFold(n, want) && (!best || n < *best)) best = n;
  }
  closedir(d);
  return best;
}

bool IsDir(const std::string& hostPath) {
  struct stat st{};
  return stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Host path of the directory made of the first n parts; also the DOS
// spelling of each part as found.
std::string WalkDirs(const DosParts& dp, size_t n, std::vector<std::string>* found = nullptr) {
  std::string root = RootOf(dp.drive);
  std::string host = root;
  for (size_t i = 0; i < n; ++i) {
    auto entry = FindEntry(host, dp.parts[i]);
    if (!entry) Raise(kErrPathNotFound, dp.parts[i]);
    std::string next = (host == "/" ? "" : host) + "/" + *entry;
    CheckLink(next, root);
    if (!IsDir(next)) Raise(kErrPathNotFound, dp.parts[i]);
    if (found) found->push_back(DosNameOf(*entry).value_or(DosUpper(dp.parts[i])));
    host = next;
  }
  return host;
}

std::string JoinHost(const std::string& dir, const std::string& name) {
  return (dir == "/" ? "" : dir) + "/" + name;
}

struct Target {
  std::string dir;    // host directory holding it
  std::string entry;  // host name ("" for the root itself)
  bool exists = false;
  DosParts dp;
};

Target Resolve(const std::string& dosPath, bool wildLast = false) {
  Target t;
  t.dp = ParsePath(dosPath, wildLast);
  if (t.dp.parts.empty()) {
    t.dir = RootOf(t.dp.drive);
    t.exists = true;
    return t;
  }
  t.dir = WalkDirs(t.dp, t.dp.parts.size() - 1);
  const std::string& last = t.dp.parts.back();
  if (auto e = FindEntry(t.dir, last)) {
    t.entry = *e;
    t.exists = true;
    CheckLink(JoinHost(t.dir, t.entry), RootOf(t.dp.drive));
  } else {
    t.entry = HostNameOf(DosUpper(last));
  }
  return t;
}

std::string HostOf(const Target& t) { return t.entry.empty() ? t.dir : JoinHost(t.dir, t.entry); }

// ---- wild cards

// One part (name or extension) the DOS way: "?" matches one byte or the
// end, "*" the rest of the part (what follows it in the part is ignored).
bool MatchPart(const std::string& pat, const std::string& s) {
  size_t i = 0;
  for (size_t p = 0; p < pat.size(); ++p) {
    char c = pat[p];
    if (c == '*') return true;
    if (c == '?') {
      if (i < s.size()) ++i;
      continue;
    }
    if (i >= s.size() || base::AsciiUpper(c) != base::AsciiUpper(s[i])) return false;
    ++i;
  }
  return i == s.size();
}

void SplitExt(const std::string& name, std::string& base, std::string& ext) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) {
    base = name;
    ext.clear();
  } else {
    base = name.substr(0, dot);
    ext = name.substr(dot + 1);
  }
}

bool WildMatch(const std::string& pattern, const std::string& name) {
  if (pattern == "*" || pattern == "*.*") return true;
  std::string pb, pe, nb, ne;
  SplitExt(pattern, pb, pe);
  SplitExt(name, nb, ne);
  return MatchPart(pb, nb) && MatchPart(pe, ne);
}

struct Match {
  std::string dosName, hostName;
  bool directory;
  int64_t size;
  int64_t modified;
  bool exact;  // the host spells the name as DOS does
};

// Entries of a host directory matching a pattern, one per DOS name, in name order.
// Without sizes only links and entries of an unknown type are looked at one
// by one; the rest come from the directory read alone.
std::vector<Match> MatchDir(const std::string& dir, const std::string& root, const std::string& pattern,
                            bool withSizes = true) {
  std::vector<Match> out;
  DIR* d = opendir(dir.c_str());
  if (!d) RaiseHostError(errno, kErrPathNotFound, dir);
  while (dirent* e = readdir(d)) {
    std::string host = e->d_name;
    if (host == "." || host == "..") continue;
    auto dos = DosNameOf(host);
    if (!dos || !WildMatch(pattern, *dos)) continue;
    struct stat st{};
    if (!withSizes && (e->d_type == DT_REG || e->d_type == DT_DIR)) {
      st.st_mode = e->d_type == DT_DIR ? S_IFDIR : S_IFREG;
    } else if (fstatat(dirfd(d), host.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      // Relative to the open directory: no walk from the root for every entry.
      continue;
    }
    if (S_ISLNK(st.st_mode)) {
      std::string full = JoinHost(dir, host);
      char buf[PATH_MAX];
      if (!realpath(full.c_str(), buf) || !Within(buf, root) || stat(full.c_str(), &st) != 0) continue;
    }
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
    const bool exact = host == HostNameOf(*dos);
    out.push_back(Match{std::move(*dos), std::move(host), S_ISDIR(st.st_mode),
                        S_ISDIR(st.st_mode) ? 0 : int64_t(st.st_size), int64_t(st.st_mtime), exact});
  }
  closedir(d);
  // One entry per DOS name; the spelling a lookup would pick (exact first, then byte order).
  std::sort(out.begin(), out.end(), [](const Match& a, const Match& b) {
    if (a.dosName != b.dosName) return a.dosName < b.dosName;
    if (a.exact != b.exact) return a.exact;
    return a.hostName < b.hostName;
  });
  out.erase(std::unique(out.begin(), out.end(),
                        [](const Match& a, const Match& b) { return a.dosName == b.dosName; }),
            out.end());
  return out;
}

// A pattern's directory (host) and its last part.
void SplitPattern(const std::string& dosPattern, std::string& hostDir, std::string& namePat,
                  std::string& root, int* driveOut = nullptr) {
  std::string p = base::Trim(dosPattern);
  if (p.empty()) Raise(kErrBadFileName, "empty pattern");
  // The part after the last separator (or drive colon) is the pattern.
  size_t cut = std::string::npos;
  for (size_t i = 0; i < p.size();) {
    size_t len = base::SjisCharLength(p, i);
    if (len == 1 && (IsSep(uint8_t(p[i])) || (i == 1 && p[i] == ':'))) cut = i;
    i += len;
  }
  std::string dirPart = cut == std::string::npos ? std::string() : p.substr(0, cut + 1);
  namePat = cut == std::string::npos ? p : p.substr(cut + 1);
  namePat = base::Trim(namePat);
  if (namePat.empty()) namePat = "*.*";
  if (namePat == "." || namePat == "..") {
    dirPart += namePat;
    namePat = "*.*";
  }
  if (!ValidName(namePat, true)) Raise(kErrBadFileName, dosPattern);
  DosParts dp = ParsePath(dirPart.empty() ? "." : (dirPart.size() == 2 && dirPart[1] == ':' ? dirPart + "." : dirPart),
                          false);
  root = RootOf(dp.drive);
  hostDir = WalkDirs(dp, dp.parts.size());
  if (driveOut) *driveOut = dp.drive;
}

// ---- open files

class SeqFile;
std::array<std::unique_ptr<OpenFile>, kMaxFileNo + 1>& Slots() {
  static std::array<std::unique_ptr<OpenFile>, kMaxFileNo + 1> slots;
  return slots;
}

enum class DeviceKind { None, Nul, Prn, MsKanji };

class SeqFile final : public OpenFile {
 public:
  SeqFile(int fd, OpenMode mode, std::string host, DeviceKind dev)
      : fd_(fd), mode_(mode), host_(std::move(host)), dev_(dev) {}
  ~SeqFile() override { Close(); }
  void Close() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  OpenMode mode() const { return mode_; }
  DeviceKind device() const { return dev_; }
  const std::string& host() const { return host_; }
  // Where the next read or write goes: Output and Append write at the
  // descriptor's offset, Input and Binary at their own.
  int64_t Position() const {
    if (fd_ < 0) return 0;
    if (mode_ == OpenMode::Output || mode_ == OpenMode::Append) return int64_t(::lseek(fd_, 0, SEEK_CUR));
    return pos_;
  }
  void PositionSet(int64_t pos) {
    if (mode_ == OpenMode::Output)
      ::lseek(fd_, off_t(pos), SEEK_SET);
    else
      pos_ = pos;
  }

  // -1 at the end. Text input ends at a Ctrl-Z as DOS text files do.
  int Peek() {
    if (dev_ != DeviceKind::None || fd_ < 0) return -1;
    if (pos_ < bufStart_ || pos_ >= bufStart_ + int64_t(buf_.size())) {
      buf_.resize(8192);
      ssize_t n;
      do n = ::pread(fd_, buf_.data(), buf_.size(), pos_);
      while (n < 0 && errno == EINTR);
      if (n < 0) RaiseHostError(errno, kErrDeviceIo, host_);
      buf_.resize(size_t(n));
      bufStart_ = pos_;
      if (n == 0) return -1;
    }
    int c = uint8_t(buf_[size_t(pos_ - bufStart_)]);
    if (c == 0x1A && mode_ == OpenMode::Input) return -1;
    return c;
  }
  int Get() {
    int c = Peek();
    if (c >= 0) ++pos_;
    return c;
  }
  bool AtEnd() { return Peek() < 0; }

  void Write(const std::string& bytes) {
    if (dev_ == DeviceKind::Nul || dev_ == DeviceKind::MsKanji) return;
    if (dev_ == DeviceKind::Prn) {
      PrinterDeviceWrite(bytes);  // the printer layer keeps the job
      return;
    }
    if (fd_ < 0) return;
    size_t off = 0;
    while (off < bytes.size()) {
      ssize_t n = mode_ == OpenMode::Binary ? ::pwrite(fd_, bytes.data() + off, bytes.size() - off, pos_)
                                            : ::write(fd_, bytes.data() + off, bytes.size() - off);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) RaiseHostError(errno, kErrDeviceIo, host_);
      if (n == 0) Raise(kErrDiskFull, host_);
      off += size_t(n);
      if (mode_ == OpenMode::Binary) pos_ += n;
    }
    buf_.clear();
  }

  int64_t Size() const {
    if (dev_ != DeviceKind::None || fd_ < 0) return 0;
    struct stat st{};
    if (fstat(fd_, &st) != 0) return 0;
    return int64_t(st.st_size);
  }

 private:
  int fd_;
  OpenMode mode_;
  std::string host_;
  DeviceKind dev_;
  int64_t pos_ = 0;
  int64_t bufStart_ = 0;
  std::string buf_;
};

void CheckNumber(int fileNo) {
  if (fileNo < 1 || fileNo > kMaxFileNo) Raise(kErrBadFileNumber, std::to_string(fileNo));
}

SeqFile& Seq(int fileNo) {
  CheckNumber(fileNo);
  auto* f = dynamic_cast<SeqFile*>(Slots()[size_t(fileNo)].get());
  if (!f) Raise(kErrBadFileNumber, std::to_string(fileNo));
  return *f;
}

SeqFile& SeqForInput(int fileNo) {
  SeqFile& f = Seq(fileNo);
  if (f.mode() == OpenMode::Output || f.mode() == OpenMode::Append) Raise(kErrBadFileMode);
  return f;
}

// Devices are found by their base name in any directory, with any extension.
DeviceKind DeviceOf(const std::string& dosPath, bool& absentDevice) {
  absentDevice = false;
  auto parts = SplitParts(base::Trim(dosPath));
  std::string last = parts.back();
  if (last.size() >= 2 && last[1] == ':') last = last.substr(2);
  std::string stem = DosUpper(base::Trim(last.substr(0, last.find('.'))));
  if (stem == "NUL") return DeviceKind::Nul;
  if (stem == "PRN" || stem == "LPT1") return DeviceKind::Prn;
  if (stem == "MS$KANJI") {
    if (M().fep.present) return DeviceKind::MsKanji;
    absentDevice = true;
  }
  if (stem == "ATOKF%%%") absentDevice = true;
  return DeviceKind::None;
}

bool ReadOnly(const struct stat& st) { return (st.st_mode & 0222) == 0; }

// The host flags of a mode; a first open creates (and for Output empties) the
// file, a reopen after a hand-over takes it as it is.
int OpenFlags(OpenMode mode, bool first) {
  switch (mode) {
    case OpenMode::Input: return O_CLOEXEC | O_RDONLY;
    case OpenMode::Output: return O_CLOEXEC | O_WRONLY | (first ? O_CREAT | O_TRUNC : 0);
    case OpenMode::Append: return O_CLOEXEC | O_WRONLY | O_APPEND | (first ? O_CREAT : 0);
    case OpenMode::Binary: return O_CLOEXEC | O_RDWR | (first ? O_CREAT : 0);
  }
  return O_CLOEXEC | O_RDONLY;
}

// A binary file that cannot be written is opened for reading alone.
int OpenHost(const std::string& host, int flags, OpenMode mode) {
  int fd;
  do fd = ::open(host.c_str(), flags, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0 && mode == OpenMode::Binary && (errno == EACCES || errno == EROFS))
    fd = ::open(host.c_str(), O_CLOEXEC | O_RDONLY);
  return fd;
}

bool OpenElsewhere(const std::string& host, bool forWriteOnly) {
  for (auto& slot : Slots()) {
    auto* f = dynamic_cast<SeqFile*>(slot.get());
    if (!f || f->device() != DeviceKind::None || f->host() != host) continue;
    bool writing = f->mode() == OpenMode::Output || f->mode() == OpenMode::Append;
    if (!forWriteOnly || writing) return true;
  }
  return false;
}

}  // namespace

std::string DosUpper(const std::string& sjis) { return base::AsciiUpper(sjis); }

size_t DosLastPartStart(const std::string& dosPath) {
  size_t start = 0;
  for (size_t i = 0; i < dosPath.size();) {
    size_t len = base::SjisCharLength(dosPath, i);
    if (len == 1 && (IsSep(uint8_t(dosPath[i])) || dosPath[i] == ':')) start = i + 1;
    i += len;
  }
  return start;
}

// ---- drives and directories

void DriveMap(char drive, const std::string& hostDir) {
  int d = DriveIndex(drive);
  if (hostDir.empty()) {
    Dos().driveRoot[d][0] = 0;
    Dos().currentDir[d][0] = 0;
    return;
  }
  char buf[PATH_MAX];
  if (!realpath(hostDir.c_str(), buf) || !IsDir(buf)) Raise(kErrPathNotFound, hostDir);
  if (std::strlen(buf) >= size_t(kHostPathMax)) Raise(kErrBadFileName, hostDir);
  std::strcpy(Dos().driveRoot[d], buf);
  Dos().currentDir[d][0] = 0;
}

void ChDrive(char drive) {
  int d = DriveIndex(drive);
  RootOf(d);
  Dos().currentDrive = uint8_t(d);
}

void ChDir(const std::string& dosPath) {
  FaultPoint("ChDir");
  DosParts dp = ParsePath(dosPath, false);
  std::vector<std::string> found;
  WalkDirs(dp, dp.parts.size(), &found);
  std::string joined;
  for (auto& f : found) joined += (joined.empty() ? "" : "\\") + f;
  if (joined.size() >= size_t(kDosPathMax)) Raise(kErrPathNotFound, dosPath);
  std::strcpy(Dos().currentDir[dp.drive], joined.c_str());
}

std::string CurDir() {
  int d = Dos().currentDrive;
  return std::string(1, char('A' + d)) + ":\\" + Dos().currentDir[d];
}

std::string CurDir(char drive) {
  int d = DriveIndex(drive);
  RootOf(d);
  return std::string(1, char('A' + d)) + ":\\" + Dos().currentDir[d];
}

std::string FullPath(const std::string& dosPath) {
  DosParts dp = ParsePath(dosPath, false);
  std::vector<std::string> found;
  if (!dp.parts.empty()) WalkDirs(dp, dp.parts.size() - 1, &found);
  std::string out = std::string(1, char('A' + dp.drive)) + ":\\";
  for (size_t i = 0; i < dp.parts.size(); ++i) {
    if (i) out += "\\";
    out += i < found.size() ? found[i] : DosUpper(dp.parts[i]);
  }
  return out;
}

void ProgramDirSet(const std::string& dosPath) {
  std::string p = DosUpper(base::Trim(dosPath));
  if (p.size() >= size_t(kDosPathMax)) Raise(kErrBadFileName, dosPath);
  std::strcpy(Dos().programDir, p.c_str());
}

std::string ProgramDir() { return Dos().programDir; }

std::string HostPath(const std::string& dosPath, bool forCreate) {
  FaultPoint("HostPath");
  Target t = Resolve(dosPath);
  if (!t.exists && !forCreate) Raise(kErrFileNotFound, dosPath);
  return HostOf(t);
}

bool FileExists(const std::string& dosPath) {
  try {
    Target t = Resolve(dosPath);
    if (!t.exists || t.entry.empty()) return false;
    struct stat st{};
    return stat(HostOf(t).c_str(), &st) == 0 && S_ISREG(st.st_mode);
  } catch (const BasicError&) {
    return false;
  }
}

bool DosSameFile(const std::string& a, const std::string& b) {
  struct stat sa{}, sb{};
  try {
    Target ta = Resolve(a), tb = Resolve(b);
    if (!ta.exists || !tb.exists || ta.entry.empty() || tb.entry.empty()) return false;
    if (stat(HostOf(ta).c_str(), &sa) != 0 || stat(HostOf(tb).c_str(), &sb) != 0) return false;
  } catch (const BasicError&) {
    return false;
  }
  return S_ISREG(sa.st_mode) && S_ISREG(sb.st_mode) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// ---- file numbers

int FreeFile() {
  for (int i = 1; i <= kMaxFileNo; ++i)
    if (!Slots()[size_t(i)]) return i;
  Raise(kErrTooManyFiles);
}

void FileSlotClaim(int fileNo, std::unique_ptr<OpenFile> file) {
  CheckNumber(fileNo);
  if (Slots()[size_t(fileNo)]) Raise(kErrFileAlreadyOpen, std::to_string(fileNo));
  Slots()[size_t(fileNo)] = std::move(file);
}

OpenFile* FileSlot(int fileNo) {
  CheckNumber(fileNo);
  return Slots()[size_t(fileNo)].get();
}

void Close(int fileNo) {
  if (fileNo == 0) {
    CloseAll();
    return;
  }
  CheckNumber(fileNo);
  // Out of the table first: a Close that calls back in finds the number free.
  std::unique_ptr<OpenFile> f = std::move(Slots()[size_t(fileNo)]);
  if (f) f->Close();
}

void CloseAll() {
  std::exception_ptr first;
  for (int i = 1; i <= kMaxFileNo; ++i) {
    std::unique_ptr<OpenFile> f = std::move(Slots()[size_t(i)]);
    if (!f) continue;
    try {
      f->Close();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

void DosReset() {
  try {
    CloseAll();
  } catch (...) {
  }
  HandleCloseAll();
}

namespace {
[[maybe_unused]] const bool kResetJoined =
    ModuleResetJoin("platform.dos", ResetLayer::Platform, DosReset);
}  // namespace

void Open(const std::string& dosPath, OpenMode mode, int fileNo) {
  FaultPoint("DosOpen");
  CheckNumber(fileNo);
  if (Slots()[size_t(fileNo)]) Raise(kErrFileAlreadyOpen, std::to_string(fileNo));
  bool absent = false;
  DeviceKind dev = DeviceOf(dosPath, absent);
  if (absent) Raise(kErrFileNotFound, dosPath);
  if (dev != DeviceKind::None) {
    Slots()[size_t(fileNo)] = std::make_unique<SeqFile>(-1, mode, std::string(), dev);
    return;
  }
  Target t = Resolve(dosPath);
  if (t.entry.empty()) Raise(kErrPathAccess, dosPath);  // the root directory itself
  std::string host = HostOf(t);
  struct stat st{};
  bool exists = t.exists && stat(host.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) Raise(kErrPathAccess, dosPath);
  if (exists && !S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode)) Raise(kErrPathAccess, dosPath);
  if (!exists && mode == OpenMode::Input) Raise(kErrFileNotFound, dosPath);
  bool writing = mode != OpenMode::Input;
  if (OpenElsewhere(host, !writing)) Raise(kErrFileAlreadyOpen, dosPath);

  int flags = OpenFlags(mode, true);
  // The write-protect attribute is the host file's mode bits, so that it holds for root as well.
  if (exists && writing && ReadOnly(st)) {
    if (mode != OpenMode::Binary) Raise(kErrPermissionDenied, dosPath);
    flags = O_CLOEXEC | O_RDONLY;
  }
  int fd = OpenHost(host, flags, mode);
  if (fd < 0) RaiseHostError(errno, kErrFileNotFound, dosPath);
  Slots()[size_t(fileNo)] = std::make_unique<SeqFile>(fd, mode, host, DeviceKind::None);
}

namespace {

constexpr char kDosFilesMagic[4] = {'Q', 'D', 'F', '1'};

// Entries: number, mode, device, position (8 bytes), host path length (2
// bytes) and the path; integers little-endian, a zero number ends the list.
void PutLe(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char(uint8_t(v >> (8 * i)));
}

uint64_t GetLe(const uint8_t* p, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint64_t(p[i]) << (8 * i);
  return v;
}

}  // namespace

void DosFilesHandOver() {
  uint8_t* block = M().inheritedDosFiles;
  const size_t cap = sizeof M().inheritedDosFiles;
  std::string out(kDosFilesMagic, 4);
  for (int n = 1; n <= kMaxFileNo; ++n) {
    auto* f = dynamic_cast<SeqFile*>(Slots()[size_t(n)].get());
    if (!f) continue;
    std::string entry;
    PutLe(entry, uint64_t(n), 1);
    PutLe(entry, uint64_t(f->mode()), 1);
    PutLe(entry, uint64_t(f->device()), 1);
    PutLe(entry, uint64_t(f->Position()), 8);
    PutLe(entry, f->host().size(), 2);
    entry += f->host();
    if (out.size() + entry.size() + 1 > cap) continue;  // left out: closed by the exec
    out += entry;
  }
  out += '\0';
  std::memset(block, 0, cap);
  std::memcpy(block, out.data(), out.size());
}

void DosFilesRestore() {
  uint8_t* block = M().inheritedDosFiles;
  const size_t cap = sizeof M().inheritedDosFiles;
  if (std::memcmp(block, kDosFilesMagic, 4) != 0) return;
  std::vector<uint8_t> copy(block, block + cap);
  std::memset(block, 0, cap);
  const size_t kHead = 13;
  for (size_t at = 4; at + kHead <= cap && copy[at] != 0;) {
    const uint8_t* e = copy.data() + at;
    int fileNo = e[0];
    unsigned mode = e[1], dev = e[2];
    int64_t pos = int64_t(GetLe(e + 3, 8));
    size_t len = size_t(GetLe(e + 11, 2));
    if (at + kHead + len > cap || mode > unsigned(OpenMode::Binary) || dev > unsigned(DeviceKind::MsKanji)) break;
    std::string host(reinterpret_cast<const char*>(e + kHead), len);
    at += kHead + len;
    if (Slots()[size_t(fileNo)]) continue;
    OpenMode m = OpenMode(mode);
    if (DeviceKind(dev) != DeviceKind::None) {
      Slots()[size_t(fileNo)] = std::make_unique<SeqFile>(-1, m, std::string(), DeviceKind(dev));
      continue;
    }
    int fd = OpenHost(host, OpenFlags(m, false), m);
    if (fd < 0) continue;
    auto f = std::make_unique<SeqFile>(fd, m, host, DeviceKind::None);
    f->PositionSet(pos);
    Slots()[size_t(fileNo)] = std::move(f);
  }
}

bool Eof(int fileNo) {
  SeqFile& f = Seq(fileNo);
  if (f.mode() == OpenMode::Output || f.mode() == OpenMode::Append) return true;
  return f.AtEnd();
}

std::string LineInput(int fileNo) {
  FaultPoint("LineInput");
  SeqFile& f = SeqForInput(fileNo);
  if (f.AtEnd()) Raise(kErrInputPastEnd);
  std::string line;
  for (;;) {
    int c = f.Get();
    if (c < 0 || c == '\n') break;
    if (c == '\r') {
      if (f.Peek() == '\n') f.Get();
      break;
    }
    line += char(c);
  }
  return line;
}

namespace {
// The file of an INPUT # item at the item's first byte: blanks, tabs and
// line ends before it skipped; 62 at the end of the file.
SeqFile& ItemStart(int fileNo) {
  FaultPoint("InputField");
  SeqFile& f = SeqForInput(fileNo);
  int c;
  while ((c = f.Peek()) == ' ' || c == '\t' || c == '\r' || c == '\n') f.Get();
  if (c < 0) Raise(kErrInputPastEnd);
  return f;
}

// The blanks and the one separator (a comma or a line end) after an INPUT #
// item belong to it.
void ItemEnd(SeqFile& f) {
  int d;
  while ((d = f.Peek()) == ' ' || d == '\t') f.Get();
  if (d == ',') {
    f.Get();
  } else if (d == '\r') {
    f.Get();
    if (f.Peek() == '\n') f.Get();
  } else if (d == '\n') {
    f.Get();
  }
}
}  // namespace

std::string InputField(int fileNo) {
  SeqFile& f = ItemStart(fileNo);
  int c = f.Peek();
  std::string field;
  if (c == '"') {
    f.Get();
    while ((c = f.Peek()) >= 0 && c != '"' && c != '\r' && c != '\n') field += char(f.Get());
    if (c == '"') f.Get();
    // Anything between the closing quote and the separator is dropped.
    while ((c = f.Peek()) >= 0 && c != ',' && c != '\r' && c != '\n') f.Get();
    ItemEnd(f);
    return field;
  }
  while ((c = f.Peek()) >= 0 && c != ',' && c != '\r' && c != '\n') field += char(f.Get());
  ItemEnd(f);
  size_t e = field.find_last_not_of(" \t");
  field.erase(e == std::string::npos ? 0 : e + 1);
  return field;
}

double InputNumber(int fileNo) {
  SeqFile& f = ItemStart(fileNo);
  int c;
  std::string item;
  while ((c = f.Peek()) >= 0 && c != ' ' && c != '\t' && c != ',' && c != '\r' && c != '\n') item += char(f.Get());
  ItemEnd(f);
  return base::Val(item);
}

void PrintTo(int fileNo, const std::string& bytes) {
  FaultPoint("PrintTo");
  SeqFile& f = Seq(fileNo);
  if (f.mode() == OpenMode::Input) Raise(kErrBadFileMode);
  f.Write(bytes);
}

std::string ReadBytes(int fileNo, size_t count) {
  FaultPoint("ReadBytes");
  SeqFile& f = SeqForInput(fileNo);
  std::string out;
  out.reserve(count);
  while (out.size() < count) {
    int c = f.Get();
    if (c < 0) Raise(kErrInputPastEnd);
    out += char(c);
  }
  return out;
}

int64_t Lof(int fileNo) { return Seq(fileNo).Size(); }

std::string IoctlRead(int fileNo) {
  SeqFile& f = Seq(fileNo);
  switch (f.device()) {
    case DeviceKind::MsKanji:
      // The entry point of the front end's interface: offset, then segment (any fixed value).
      return std::string("\x20\x01\x80\x0D", 4);
    case DeviceKind::None: Raise(kErrIllegalFunction, "not a device");
    default: return {};
  }
}

// ---- directories and files

std::vector<DirEntry> DirList(const std::string& dosPattern, bool withSizes) {
  FaultPoint("DirList");
  std::string dir, pat, root;
  SplitPattern(dosPattern, dir, pat, root);
  std::vector<DirEntry> out;
  for (auto& m : MatchDir(dir, root, pat, withSizes))
    out.push_back(DirEntry{m.dosName, m.directory, m.size, m.modified});
  return out;
}

void Kill(const std::string& dosPath) {
  FaultPoint("Kill");
  std::string dir, pat, root;
  SplitPattern(dosPath, dir, pat, root);
  bool any = false;
  for (auto& m : MatchDir(dir, root, pat)) {
    if (m.directory) continue;
    any = true;
    std::string host = JoinHost(dir, m.hostName);
    if (OpenElsewhere(host, false)) Raise(kErrFileAlreadyOpen, m.dosName);
    struct stat st{};
    if (stat(host.c_str(), &st) == 0 && ReadOnly(st)) Raise(kErrPermissionDenied, m.dosName);
    if (::unlink(host.c_str()) != 0) RaiseHostError(errno, kErrFileNotFound, m.dosName);
  }
  if (!any) Raise(kErrFileNotFound, dosPath);
}

void NameAs(const std::string& from, const std::string& to) {
  FaultPoint("NameAs");
  Target a = Resolve(from);
  if (!a.exists || a.entry.empty()) Raise(kErrFileNotFound, from);
  Target b = Resolve(to);
  if (a.dp.drive != b.dp.drive) Raise(kErrRenameAcrossDisks, to);
  if (b.entry.empty()) Raise(kErrPathAccess, to);
  std::string src = HostOf(a), dst = HostOf(b);
  if (b.exists && dst != src) Raise(kErrFileAlreadyExists, to);
  if (OpenElsewhere(src, false)) Raise(kErrFileAlreadyOpen, from);
  if (b.exists) dst = JoinHost(b.dir, HostNameOf(DosUpper(b.dp.parts.back())));  // a change of case only
  if (::rename(src.c_str(), dst.c_str()) != 0) RaiseHostError(errno, kErrFileNotFound, from);
}

void MkDir(const std::string& dosPath) {
  FaultPoint("MkDir");
  Target t = Resolve(dosPath);
  if (t.exists) Raise(kErrPathAccess, dosPath);
  if (::mkdir(HostOf(t).c_str(), 0777) != 0) RaiseHostError(errno, kErrPathNotFound, dosPath);
}

void RmDir(const std::string& dosPath) {
  FaultPoint("RmDir");
  Target t = Resolve(dosPath);
  if (!t.exists) Raise(kErrPathNotFound, dosPath);
  if (t.entry.empty()) Raise(kErrPathAccess, dosPath);
  std::string host = HostOf(t);
  if (!IsDir(host)) Raise(kErrPathNotFound, dosPath);
  // DOS refuses to remove the current directory of a drive.
  std::vector<std::string> found;
  WalkDirs(t.dp, t.dp.parts.size(), &found);
  std::string joined;
  for (auto& f : found) joined += (joined.empty() ? "" : "\\") + f;
  std::string cur = DosUpper(Dos().currentDir[t.dp.drive]);
  if (cur == joined || (cur.size() > joined.size() && cur.compare(0, joined.size(), joined) == 0 &&
                        cur[joined.size()] == '\\'))
    Raise(kErrPathAccess, dosPath);
  if (::rmdir(host.c_str()) != 0) RaiseHostError(errno, kErrPathNotFound, dosPath);
}

bool ShortNameValid(const std::string& name) {
  if (!ValidName(name, false)) return false;
  size_t dot = std::string::npos, bytes = 0;
  for (size_t i = 0; i < name.size();) {
    size_t len = base::SjisCharLength(name, i);
    if (len == 1 && name[i] == ' ') return false;
    if (len == 1 && name[i] == '.') {
      if (dot != std::string::npos) return false;
      dot = i;
    }
    i += len;
    bytes = i;
  }
  size_t baseLen = dot == std::string::npos ? bytes : dot;
  size_t extLen = dot == std::string::npos ? 0 : bytes - dot - 1;
  return baseLen >= 1 && baseLen <= 8 && extLen <= 3 && (dot == std::string::npos || extLen >= 1);
}

int64_t FreeDiskSpace(char drive) {
  std::string root = RootOf(DriveIndex(drive));
  struct statvfs vs{};
  if (statvfs(root.c_str(), &vs) != 0) RaiseHostError(errno, kErrDeviceUnavailable, root);
  return int64_t(vs.f_bavail) * int64_t(vs.f_frsize);
}

}  // namespace platform
