// What the program did since it last waited for input lands whole or not at
// all: commits at the wait, at FileClose and at a normal end, a rollback at an
// error end, and a child killed at every file operation of one action never
// leaves a damaged file or half of the action.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db/adjusting.h"
#include "db/engine.h"
#include "db/tables.h"
#include "platform/session.h"
#include "testing/kill_shim.h"
#include "testing/temp_dir.h"

namespace {

using DurabilityTest = qevtest::DriveTest;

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

class CrashTest : public qevtest::DriveTest {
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

  static void Child(long killAt) {
    db::EngineReset();
    qevtest::killshim::Install(killAt);
    Action();
    db::EngineReset();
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
};

TEST_F(CrashTest, KilledAtEveryFileOperationKeepsAllOrNothing) {
  BuildData();
  db::EngineReset();
  const std::filesystem::path pristine = dir_.string() + ".pristine";
  const std::vector<std::string> files = {"TOU.DAT", "SUI.DAT"};
  qevtest::killshim::Keep(dir_, pristine, files);
  const std::string before = State();

  qevtest::killshim::Restore(dir_, pristine, files);
  ASSERT_EQ(qevtest::killshim::RunChild([] { Child(0); }), 0);
  const std::string after = State();
  ASSERT_NE(before, after);

  qevtest::killshim::Sweep sweep;
  qevtest::killshim::KillAtEveryPoint(dir_, pristine, files, Child, State, before, after, 5000, sweep);
  if (HasFatalFailure()) return;
  EXPECT_EQ(State(), after);
  EXPECT_GT(sweep.killedBefore, 0);
  EXPECT_GT(sweep.killedAfter, 0) << "some kills come after the commit point";
  std::filesystem::remove_all(pristine);
  RecordProperty("kill_points", int(sweep.points));
}

}  // namespace

namespace {

std::vector<int64_t> StoredRids(const std::string& file) {
  return qevtest::ForeignInts(file, "SELECT \"_rid\" FROM GENKIN ORDER BY 1");
}

// A rid is never given twice (positions, other file numbers and the hand-over
// name records by rid): not after the highest record goes, not in a later
// session, not after rows another tool wrote. The engine keeps the mark
// itself, so no insert writes SQLite's AUTOINCREMENT row.
TEST_F(DurabilityTest, RidsAreNeverGivenTwice) {
  const std::string file = Host("TOU.DAT");
  auto open = [] {
    db::TableOpen("C:\\TOU.DAT", "GENKIN", 1, db::kGenkinLayout);
    if (db::StoredIndexes("C:\\TOU.DAT", "GENKIN").empty()) db::IndexCreate(1, "NOIDX", true, {"NO"});
    db::IndexSet(1, "NOIDX");
  };
  auto removeNo = [](int no) {
    db::SeekEqual(1, {int16_t(no)});
    db::RecordDelete(1);
  };
  open();
  for (int no : {1, 2, 3}) db::RecordInsert(1, Line(no));
  removeNo(3);
  db::RecordInsert(1, Line(4));
  db::Commit();
  EXPECT_EQ(StoredRids(file), (std::vector<int64_t>{1, 2, 4})) << "within one transaction";

  removeNo(4);
  db::FileClose(1);
  db::EngineReset();
  open();
  db::RecordInsert(1, Line(5));
  db::FileClose(1);
  EXPECT_EQ(StoredRids(file), (std::vector<int64_t>{1, 2, 5})) << "in a later session";

  db::EngineReset();
  qevtest::ForeignSql(
      file, "INSERT INTO GENKIN(\"_rid\", NO, TUK, HIN, TEK, BUM, KAM, KAN, NYU, SYU, BIK, GAM) VALUES(100, 9, 0, 0,"
            " zeroblob(30), 0, zeroblob(3), zeroblob(20), 0, 0, zeroblob(8), zeroblob(8))");
  open();
  removeNo(9);
  db::Commit();
  db::RecordInsert(1, Line(6));
  db::FileClose(1);
  EXPECT_EQ(StoredRids(file), (std::vector<int64_t>{1, 2, 5, 101})) << "after a row another tool wrote and deleted";

  db::EngineReset();
  EXPECT_TRUE(qevtest::ForeignInts(file, "SELECT 1 FROM sqlite_master WHERE name='sqlite_sequence'").empty())
      << "an AUTOINCREMENT table";
}

// Files made before the engine kept its own mark: their tables count rids
// with AUTOINCREMENT, which goes on as before, and new tables beside them
// are the engine's.
TEST_F(DurabilityTest, AFileOfTablesWithAutoincrementKeepsWorking) {
  const std::string file = Host("OLD.DAT");
  qevtest::ForeignSql(
      file,
      "CREATE TABLE _qev_tables(upper TEXT PRIMARY KEY, name TEXT NOT NULL);"
      "CREATE TABLE _qev_columns(tbl TEXT NOT NULL, pos INTEGER NOT NULL, name TEXT NOT NULL, type INTEGER NOT NULL,"
      " width INTEGER NOT NULL, count INTEGER NOT NULL, PRIMARY KEY(tbl, pos));"
      "CREATE TABLE _qev_indexes(tbl TEXT NOT NULL, upper TEXT NOT NULL, name TEXT NOT NULL, uniq INTEGER NOT NULL,"
      " cols TEXT NOT NULL, PRIMARY KEY(tbl, upper));"
      "PRAGMA application_id=1363498564; PRAGMA user_version=1;"
      "CREATE TABLE T(\"_rid\" INTEGER PRIMARY KEY AUTOINCREMENT, NO INTEGER NOT NULL);"
      "INSERT INTO _qev_tables VALUES('T', 'T'); INSERT INTO _qev_columns VALUES('T', 0, 'NO', 1, 2, 1);"
      "INSERT INTO T VALUES(1, 1), (2, 2), (3, 3); DELETE FROM T WHERE NO=3;");
  const db::RecordLayout layout{db::ColI16("NO")};
  db::TableOpen("C:\\OLD.DAT", "T", 1, layout);
  db::Record r(layout);
  r.SetI16("NO", 4);
  db::RecordInsert(1, r);
  db::TableOpen("C:\\OLD.DAT", "NEWER", 2, layout);
  db::RecordInsert(2, r);
  db::FileClose();
  EXPECT_EQ(qevtest::ForeignInts(file, "SELECT \"_rid\" FROM T UNION ALL SELECT -\"_rid\" FROM NEWER"),
            (std::vector<int64_t>{1, 2, 4, -1}));
}

}  // namespace
