// What the program did since it last waited for input lands whole or not at
// all: commits at the wait, at FileClose and at a normal end, a rollback at an
// error end, and a child killed at every file operation of one action never
// leaves a damaged file or half of the action.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "db/adjusting.h"
#include "db/engine.h"
#include "db/tables.h"
#include "db_test_util.h"

namespace {

using DurabilityTest = dbtest::DbTest;

db::Record Line(int no) {
  db::Record r(db::kGenkinLayout);
  r.SetI16("NO", int16_t(no));
  r.SetStr("TEK", "line " + std::to_string(no));
  return r;
}

TEST_F(DurabilityTest, PendingUntilTheNextWaitForInput) {
  db::TableOpen("C:\\TOU.DAT", "GENKIN", 1, db::kGenkinLayout);
  db::Commit();
  db::RecordInsert(1, Line(6));
  db::RecordInsert(1, Line(7));
  EXPECT_EQ(CommittedCount("TOU.DAT", "GENKIN"), 0) << "not yet durable: the action goes on";
  platform::Idle();
  EXPECT_EQ(CommittedCount("TOU.DAT", "GENKIN"), 2);
  db::RecordInsert(1, Line(8));
  db::FileClose(1);
  EXPECT_EQ(CommittedCount("TOU.DAT", "GENKIN"), 3) << "FileClose commits";
}

TEST_F(DurabilityTest, AnErrorEndRollsBackANormalEndCommits) {
  db::TableOpen("C:\\TOU.DAT", "GENKIN", 1, db::kGenkinLayout);
  db::RecordInsert(1, Line(6));
  platform::Idle();
  db::RecordInsert(1, Line(7));
  platform::CurrentExitKindSet(platform::ExitKind::Error);
  platform::RunExitHooks();
  EXPECT_EQ(CommittedCount("TOU.DAT", "GENKIN"), 1);

  platform::CurrentExitKindSet(platform::ExitKind::Normal);
  db::TableOpen("C:\\TOU.DAT", "GENKIN", 1, db::kGenkinLayout);
  db::RecordInsert(1, Line(8));
  platform::RunExitHooks();
  EXPECT_EQ(CommittedCount("TOU.DAT", "GENKIN"), 2);
}

TEST_F(DurabilityTest, ExplicitRollbackDropsThePendingAction) {
  db::TableOpen("C:\\TOU.DAT", "GENKIN", 1, db::kGenkinLayout);
  db::IndexCreate(1, "NOIDX", false, {"NO"});
  db::RecordInsert(1, Line(6));
  db::Commit();
  db::IndexSet(1, "NOIDX");
  db::RecordInsert(1, Line(7));
  db::MoveFirst(1);
  db::RecordDelete(1);  // 6, committed
  db::RecordDelete(1);  // 7, pending
  db::Rollback();
  int n = 0;
  for (db::MoveFirst(1); !db::TableEof(1); db::MoveNext(1)) ++n;
  EXPECT_EQ(n, 1);
  db::MoveFirst(1);
  EXPECT_EQ(db::RecordRetrieve(1).I16("NO"), 6);
}

// ------------------------------------------------------------ the crash test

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
  gShim.zName = "crashshim";
  gShim.szOsFile = int(sizeof(ShimFile)) + gReal->szOsFile;
  gShim.xOpen = Open;
  gShim.xDelete = Delete;
  gMethods = sqlite3_io_methods{1,        Close,    Read,          Write,       Truncate,   Sync,
                                FileSize, Lock,     Unlock,        CheckReserved, FileControl, SectorSize,
                                Device,   nullptr,  nullptr,       nullptr,     nullptr,    nullptr,
                                nullptr};
  gPoint = 0;
  gKillAt = killAt;
  sqlite3_vfs_register(&gShim, 1);
}

}  // namespace crash

class CrashTest : public dbtest::DbTest {
 protected:
  // A journal with an earlier depreciation entry and an asset ledger: the
  // action replaces the entry (deletes, inserts in TOU.DAT) and rewrites
  // every asset's depreciation (updates in SUI.DAT) before one commit.
  void BuildData() {
    db::TableOpen("C:\\TOU.DAT", "GENKIN", 2, db::kGenkinLayout);
    db::TableOpen("C:\\TOU.DAT", "TROFE", 3, db::kTrofeLayout);
    db::TableOpen("C:\\SUI.DAT", "GENKA", 5, db::kGenkaLayout);
    db::IndexCreate(2, "NOIDX", false, {"NO"});
    db::IndexCreate(3, "NOIDX", false, {"NO"});
    db::IndexCreate(5, "NOIDX", false, {"NO"});
    for (int no = 6; no < 200; ++no) db::RecordInsert(2, Line(no));
    for (int no = 100; no < 104; ++no) {
      db::Record t(db::kTrofeLayout);
      t.SetI16("NO", int16_t(no));
      t.SetI16("SNO", 1);
      t.SetStr("MID", "減価償");
      db::RecordInsert(3, t);
    }
    for (int no = 1; no <= 40; ++no) {
      db::Record a(db::kGenkaLayout);
      a.SetI16("NO", int16_t(no));
      a.SetStr("MEIS", "asset " + std::to_string(no));
      a.SetAmount("SYUT", db::Money::Yen(100000 * no));
      db::RecordInsert(5, a);
    }
    db::FileClose(0);
  }

  static void Action() {
    db::TableOpen("C:\\TOU.DAT", "GENKIN", 2, db::kGenkinLayout);
    db::TableOpen("C:\\TOU.DAT", "TROFE", 3, db::kTrofeLayout);
    db::TableOpen("C:\\SUI.DAT", "GENKA", 5, db::kGenkaLayout);
    db::AdjustingEntryPlan p;
    p.heading = "減価償";
    p.confirmOverwrite = [] { return true; };
    p.lines = [](const db::Record&) {
      std::vector<db::Record> lines;
      for (const char* kam : {"790", "310", "790", "980"}) {
        db::Record r(db::kGenkinLayout);
        r.SetStr("KAM", kam);
        r.SetAmount("SYU", db::Money::Yen(1234));
        lines.push_back(r);
      }
      return lines;
    };
    db::AdjustingEntry(2, 3, p);
    db::IndexSet(5, "NOIDX");
    for (db::MoveFirst(5); !db::TableEof(5); db::MoveNext(5)) {
      db::Record a = db::RecordRetrieve(5);
      a.SetAmount("SYOUKYAKU", db::Money::Yen(a.I16("NO") * 10));
      db::RecordUpdate(5, a);
    }
    db::Commit();
  }

  // Every record of the three tables in index order.
  static std::string State() {
    db::TableOpen("C:\\TOU.DAT", "GENKIN", 2, db::kGenkinLayout);
    db::TableOpen("C:\\TOU.DAT", "TROFE", 3, db::kTrofeLayout);
    db::TableOpen("C:\\SUI.DAT", "GENKA", 5, db::kGenkaLayout);
    std::string s;
    for (int f : {2, 3, 5}) {
      db::IndexSet(f, "NOIDX");
      for (db::MoveFirst(f); !db::TableEof(f); db::MoveNext(f)) s += db::RecordRetrieve(f).bytes();
      s += "|";
    }
    db::EngineReset();
    return s;
  }

  std::string Integrity(const std::string& file) {
    sqlite3* c = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(Host(file).c_str(), &c, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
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
    for (auto& e : std::filesystem::directory_iterator(dir_)) std::filesystem::remove_all(e.path());
    for (const char* f : {"TOU.DAT", "SUI.DAT"}) std::filesystem::copy_file(pristine / f, dir_ / f);
  }

  // The child's exit status, or -signal when it was killed.
  static int RunChild(long killAt) {
    pid_t pid = fork();
    if (pid == 0) {
      int code = 0;
      try {
        db::EngineReset();
        crash::Install(killAt);
        Action();
        db::EngineReset();
      } catch (...) {
        code = 3;
      }
      _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
  }
};

TEST_F(CrashTest, KilledAtEveryFileOperationKeepsAllOrNothing) {
  BuildData();
  db::EngineReset();
  std::filesystem::path pristine = dir_.string() + ".pristine";
  std::filesystem::create_directories(pristine);
  for (const char* f : {"TOU.DAT", "SUI.DAT"}) std::filesystem::copy_file(dir_ / f, pristine / f);
  const std::string before = State();

  Restore(pristine);
  ASSERT_EQ(RunChild(0), 0);
  const std::string after = State();
  ASSERT_NE(before, after);

  int killedBefore = 0, killedAfter = 0;
  long point = 1;
  for (;; ++point) {
    Restore(pristine);
    int status = RunChild(point);
    if (status == 0) break;  // past the last point: the action ran to its end
    ASSERT_EQ(status, -SIGKILL) << "point " << point;
    for (const char* f : {"TOU.DAT", "SUI.DAT"}) ASSERT_EQ(Integrity(f), "ok") << f << " at point " << point;
    std::string state = State();
    if (state == before)
      ++killedBefore;
    else if (state == after)
      ++killedAfter;
    else
      FAIL() << "half an action after a kill at point " << point;
    ASSERT_LT(point, 5000) << "the action never ends";
  }
  EXPECT_EQ(State(), after);
  EXPECT_GT(killedBefore, 0);
  EXPECT_GT(killedAfter, 0) << "some kills come after the commit point";
  std::filesystem::remove_all(pristine);
  RecordProperty("kill_points", int(point - 1));
}

}  // namespace
