// A posting killed at any write of the database files leaves the journal
// with the old entry or with the new one, never with part of either.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "posting_fixture.h"

namespace {

using platform::U8;

// A VFS over the default one that counts the points before and after every
// write, sync, truncate and delete, and kills the process at a chosen one.
namespace crash {

sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gShim;
sqlite3_io_methods gMethods;
long gPoint = 0, gKillAt = 0;

void Point() {
  if (++gPoint == gKillAt) raise(SIGKILL);
}

struct ShimFile {
  sqlite3_file base;
  sqlite3_file* real;
};
sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), b, n, o); }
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
// A killed process loses nothing the kernel has; the sync keeps its place.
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
  s->real = reinterpret_cast<sqlite3_file*>(s + 1);
  int rc = gReal->xOpen(gReal, name, s->real, flags, outFlags);
  s->base.pMethods = (rc == SQLITE_OK && s->real->pMethods) ? &gMethods : nullptr;
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  Point();
  int rc = gReal->xDelete(gReal, name, syncDir);
  Point();
  return rc;
}

void Install(long killAt) {
  gReal = sqlite3_vfs_find(nullptr);
  gShim = *gReal;
  gShim.zName = "postingcrash";
  gShim.szOsFile = int(sizeof(ShimFile)) + gReal->szOsFile;
  gShim.xOpen = Open;
  gShim.xDelete = Delete;
  gMethods = sqlite3_io_methods{1,        Close,   Read,   Write,         Truncate,    Sync,       FileSize,
                                Lock,     Unlock,  CheckReserved, FileControl, SectorSize, Device,
                                nullptr,  nullptr, nullptr,       nullptr,     nullptr,    nullptr};
  gPoint = 0;
  gKillAt = killAt;
  sqlite3_vfs_register(&gShim, 1);
}

}  // namespace crash

// Assets and a journal with an earlier depreciation entry among other lines:
// the posting deletes the old entry and writes four lines and four links.
const char8_t* const kData =
    u8"table SUI.DAT GENKA\n"
    u8"row NO=1 SYUR=\"機械\" MEIS=\"耕運機\" SYUT=11000 SYOK=10010 TAI=10 SYUTN=\"平 5.\" SYUTT=1 SENY=33 BUM1=100\n"
    u8"row NO=2 SYUR=\"建物\" MEIS=\"牛舎\" SYUT=1000000 SYOK=900000 TAI=20 SYUTN=\"平 2.\" SYUTT=4 SENY=100 BUM1=100\n"
    u8"table TOU.DAT GENKIN\n"
    u8"row NO=6 TUK=4 HIN=1 TEK=\"肥料代\" BUM=1 KAM=\"660\" KAN=\"飼料費\" SYU=12000 GAM=\"現金出納簿\"\n"
    u8"row NO=7 TUK=12 HIN=31 TEK=\"7年分減価償却費\" KAM=\"790\" KAN=\"減価償却費\" SYU=900 GAM=\"整理記入\"\n"
    u8"row NO=8 TUK=12 HIN=31 TEK=\"減価償却累計へ合算\" KAM=\"310\" KAN=\"減価償却累計\" NYU=900 GAM=\"整理記入\"\n"
    u8"row NO=9 TUK=12 HIN=31 TEK=\"減価償却の家計費分\" KAM=\"790\" KAN=\"減価償却費\" NYU=100 GAM=\"整理記入\"\n"
    u8"row NO=10 TUK=12 HIN=31 TEK=\"減価償却の家計費分\" KAM=\"980\" KAN=\"家計費\" SYU=100 GAM=\"整理記入\"\n"
    u8"row NO=11 TUK=5 HIN=2 TEK=\"種代\" BUM=2 KAM=\"650\" KAN=\"種苗費\" SYU=3000 GAM=\"現金出納簿\"\n"
    u8"table TOU.DAT TROFE\n"
    u8"row NO=7 SNO=2 MID=\"減価償\"\n"
    u8"row NO=8 SNO=2 MID=\"減価償\"\n"
    u8"row NO=9 SNO=2 MID=\"減価償\"\n"
    u8"row NO=10 SNO=2 MID=\"減価償\"\n";

class PostingCrashTest : public ledgertest::PostingsTest {
 protected:
  std::filesystem::path Data() const { return dir_ / "DATA"; }

  // The journal as the next program would find it.
  std::string JournalState() {
    std::string s;
    for (const std::string& r : Journal("GENKIN")) s += r + "\n";
    s += "|\n";
    for (const std::string& r : Journal("TROFE")) s += r + "\n";
    db::EngineReset();
    return s;
  }

  std::string Integrity(const std::string& file) {
    sqlite3* c = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2((Data() / file).c_str(), &c, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      sqlite3_stmt* s = nullptr;
      if (sqlite3_prepare_v2(c, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
          sqlite3_step(s) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      sqlite3_finalize(s);
    }
    sqlite3_close(c);
    return result;
  }

  void Restore(const std::filesystem::path& pristine) {
    for (auto& e : std::filesystem::directory_iterator(Data())) std::filesystem::remove_all(e.path());
    for (const char* f : {"TOU.DAT", "SUI.DAT"}) std::filesystem::copy_file(pristine / f, Data() / f);
  }

  // The ledger started in a child that posts with the overwrite confirmed;
  // its exit status, or -signal when it was killed.
  static int RunChild(long killAt) {
    pid_t pid = fork();
    if (pid == 0) {
      int code = 0;
      try {
        db::EngineReset();
        ledger::LedgerModuleReset();
        crash::Install(killAt);
        platform::ScriptClear();
        platform::ScriptLoad(std::string(ledgertest::kDepreciationPostingKeys) + "enter\nenter\n");
        platform::ScriptWatchdog(true);
        ledger::LedgerStart();
      } catch (const platform::SessionEnd&) {
      } catch (...) {
        code = 3;
      }
      db::EngineReset();
      _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
  }
};

TEST_F(PostingCrashTest, KilledAtEveryWriteTheJournalHoldsTheOldEntryOrTheNew) {
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + kData);
  // A first start registers the opening values, so that the posting is all
  // the children write.
  Run("");
  ledger::LedgerModuleReset();
  db::EngineReset();
  const std::filesystem::path pristine = dir_ / "pristine";
  std::filesystem::create_directories(pristine);
  for (const char* f : {"TOU.DAT", "SUI.DAT"}) std::filesystem::copy_file(Data() / f, pristine / f);
  const std::string before = JournalState();

  Restore(pristine);
  ASSERT_EQ(RunChild(0), 0);
  const std::string after = JournalState();
  ASSERT_NE(before, after);
  ASSERT_NE(after.find(U8(u8"NO=12 SNO=1 MID=\"減価償\"")), std::string::npos) << after;

  int killedBefore = 0, killedAfter = 0;
  long point = 1;
  for (;; ++point) {
    Restore(pristine);
    const int status = RunChild(point);
    if (status == 0) break;  // past the last point: the posting ran to its end
    ASSERT_EQ(status, -SIGKILL) << "point " << point;
    for (const char* f : {"TOU.DAT", "SUI.DAT"}) ASSERT_EQ(Integrity(f), "ok") << f << " at point " << point;
    const std::string state = JournalState();
    if (state == before)
      ++killedBefore;
    else if (state == after)
      ++killedAfter;
    else
      FAIL() << "part of a posting after a kill at point " << point << ":\n" << state;
    ASSERT_LT(point, 2000) << "the posting never ends";
  }
  EXPECT_GT(killedBefore, 0);
  EXPECT_GT(killedAfter, 0);
  RecordProperty("kill_points", static_cast<int>(point - 1));
}

}  // namespace
