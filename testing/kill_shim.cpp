/*
 * Kills a program at successive points of its database writing and checks that the books are left
 * whole. Install puts a counting layer over SQLite's default file system; each write, truncate,
 * sync and delete passes two points, and the process kills itself at the chosen one.
 * KillAtEveryPoint restores the files, forks a child that runs the action, then examines what it
 * left, moving the point on until a child ends by itself. The counters live in the child, so the
 * parent's own database access is not counted.
 */
#include "testing/kill_shim.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "db/engine.h"
#include "platform/reset.h"
#include "platform/session.h"

namespace qevtest::killshim {

namespace {

sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gShim;
sqlite3_io_methods gMethods;
long gPoint = 0, gKillAt = 0;

// SIGKILL cannot be caught, so no destructor or exit handler tidies up. Counting starts at 1, so a
// gKillAt of 0 never kills.
void Point() {
  if (++gPoint == gKillAt) raise(SIGKILL);
}

struct ShimFile {
  // Must stay the first member: SQLite passes a pointer to it, which Real casts back to the whole
  // ShimFile.
  sqlite3_file base;
  sqlite3_file* real;
};
sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), b, n, o); }
// A kill at the first point leaves the write undone, at the second done but not yet reported to
// SQLite.
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  Point();
  int rc = Real(f)->pMethods->xWrite(Real(f), b, n, o);
  Point();
  return rc;
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  Point();
  int rc = Real(f)->pMethods->xTruncate(Real(f), size);
  Point();
  return rc;
}
// A killed process loses nothing the kernel already has, so the sync itself
// is skipped (it only costs time here); its place in the order is kept.
int Sync(sqlite3_file*, int) {
  Point();
  Point();
  return SQLITE_OK;
}
int FileSize(sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); }
int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
int CheckReserved(sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); }
int FileControl(sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int Device(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  ShimFile* s = reinterpret_cast<ShimFile*>(f);
  // The real file's own structure lies directly behind the ShimFile, in the space Install adds to
  // szOsFile.
  s->real = reinterpret_cast<sqlite3_file*>(s + 1);
  int rc = gReal->xOpen(gReal, name, s->real, flags, outFlags);
  // SQLite calls xClose whenever pMethods is set, even after a failed open, so it stays null
  // unless there is a real file to close.
  s->base.pMethods = (rc == SQLITE_OK && s->real->pMethods) ? &gMethods : nullptr;
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  Point();
  int rc = gReal->xDelete(gReal, name, syncDir);
  Point();
  return rc;
}

}  // namespace

// Call it once per process, before the databases are opened: a second call would find the shim as
// the default and take it for the real file system.
void Install(long killAt) {
  gReal = sqlite3_vfs_find(nullptr);
  gShim = *gReal;
  gShim.zName = "killshim";
  gShim.szOsFile = int(sizeof(ShimFile)) + gReal->szOsFile;
  gShim.xOpen = Open;
  gShim.xDelete = Delete;
  // Version 1 tells SQLite that the shared-memory and mapping methods, null here, do not exist, so
  // database changes go through Write and are counted.
  gMethods = sqlite3_io_methods{1,        Close,   Read,   Write,         Truncate,    Sync,       FileSize,
                                Lock,     Unlock,  CheckReserved, FileControl, SectorSize, Device,
                                nullptr,  nullptr, nullptr,       nullptr,     nullptr,    nullptr};
  gPoint = 0;
  gKillAt = killAt;
  sqlite3_vfs_register(&gShim, 1);
}

std::string Integrity(const std::filesystem::path& file) {
  sqlite3* c = nullptr;
  std::string result = "cannot open";
  // Opened for writing so that SQLite can roll back a journal left by the kill; without the create
  // flag a missing file is reported, not made.
  if (sqlite3_open_v2(file.c_str(), &c, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(c, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
  }
  sqlite3_close(c);
  return result;
}

void Keep(const std::filesystem::path& dir, const std::filesystem::path& pristine,
                 const std::vector<std::string>& files) {
  std::filesystem::create_directories(pristine);
  // Throws when the target exists, so pristine must not hold these files yet.
  for (const std::string& f : files) std::filesystem::copy_file(dir / f, pristine / f);
}

void Restore(const std::filesystem::path& dir, const std::filesystem::path& pristine,
                    const std::vector<std::string>& files) {
  // Empties the whole directory, since a journal left by a killed run would be applied to the
  // restored database. For the same reason pristine must not lie inside dir.
  for (auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
  for (const std::string& f : files) std::filesystem::copy_file(pristine / f, dir / f);
}

int RunChild(const std::function<void()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    int code = 0;
    try {
      body();
    } catch (...) {
      code = 3;
    }
    // Leaves without the exit handlers and buffered output inherited from the parent.
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A signal comes back negative, -9 for SIGKILL, and so cannot be mistaken for an exit code.
  return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

void ProgramChild(long killAt, const std::string& script, const std::function<void()>& start) {
  platform::ModulesReset();
  db::EngineReset();
  // Follows the engine reset, because a connection already open would keep the file system it was
  // opened with.
  Install(killAt);
  platform::ScriptClear();
  platform::ScriptLoad(script);
  platform::ScriptWatchdog(true);
  try {
    start();
  } catch (const platform::SessionEnd&) {
  }
  db::EngineReset();
}

void KillAtEveryPoint(const std::filesystem::path& dir, const std::filesystem::path& pristine,
                             const std::vector<std::string>& files, const std::function<void(long)>& child,
                             const std::function<std::string()>& state, const std::string& before,
                             const std::string& after, long maxPoints, Sweep& sweep, long step) {
  sweep = Sweep();
  // A step of 1 tries each point; a larger one samples them and shortens the sweep.
  for (long point = 1;; point += step) {
    Restore(dir, pristine, files);
    const int status = RunChild([&] { child(point); });
    if (status == 0) break;  // past the last point: the action ran to its end
    sweep.points = point;
    ASSERT_EQ(status, -SIGKILL) << "point " << point;
    // Checked before the books are read: a damaged file is then reported as such and not as a
    // half-done action.
    for (const std::string& f : files) ASSERT_EQ(Integrity(dir / f), "ok") << f << " at point " << point;
    std::string s = state();
    if (s == before) {
      ++sweep.killedBefore;
    } else if (s == after) {
      ++sweep.killedAfter;
    } else {
      for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n') c = '.';
      FAIL() << "part of the action after a kill at point " << point << ":\n" << s;
    }
    ASSERT_LT(point, maxPoints) << "the action never ends";
  }
}

}  // namespace qevtest::killshim
