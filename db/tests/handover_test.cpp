// Tables left open at a hand-over are open in the started program under the
// same numbers, with their index and position (a fake hand-over in one
// process: the exit hooks run, then the engine starts afresh).
#include <gtest/gtest.h>

#include <cstring>

#include "db/engine.h"
#include "db/tables.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/session.h"
#include "testing/temp_dir.h"

namespace {

using qevtest::ErrorOf;

class HandOverTest : public qevtest::DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    db::TableOpen("C:\\TOU.DAT", "BUNSEKISOUKATU", 3, db::kBunsekisoukatuLayout);
    db::TableOpen("C:\\SUI.DAT", "BUMON", 6, db::kBumonLayout);
    db::IndexCreate(3, "NOIDX", true, {"no"});
    for (int no : {85, 87, 101, 160}) {
      db::Record r(db::kBunsekisoukatuLayout);
      r.SetI16("NO", int16_t(no));
      db::RecordInsert(3, r);
    }
    for (const char* code : {"01", "02"}) {
      db::Record r(db::kBumonLayout);
      r.SetStr("BUMONO", code);
      db::RecordInsert(6, r);
    }
  }

  // The caller's side of ProgramChain, then a new program's empty engine.
  static void HandOver(platform::ExitKind kind = platform::ExitKind::Normal) {
    platform::CurrentExitKindSet(kind);
    platform::RunExitHooks();
    platform::CurrentExitKindSet(platform::ExitKind::Normal);
    db::EngineReset();
    platform::SessionReset();
  }
};

TEST_F(HandOverTest, OpenTablesComeBackWithIndexAndPosition) {
  db::IndexSet(3, "noidx");
  db::SeekEqual(3, {int16_t(101)});
  db::MoveLast(6);
  db::Record pending(db::kBunsekisoukatuLayout);
  pending.SetI16("NO", 201);
  db::RecordInsert(3, pending);  // committed by the hand-over
  HandOver();
  EXPECT_EQ(platform::FileSlot(3), nullptr) << "closed in the old program";

  db::InheritedTablesRestore();
  ASSERT_TRUE(db::TableIsOpen(3));
  EXPECT_EQ(db::IndexCurrent(3), "NOIDX");
  EXPECT_EQ(db::RecordRetrieve(3).I16("NO"), 101);
  db::MoveNext(3);
  EXPECT_EQ(db::RecordRetrieve(3).I16("NO"), 160);
  db::MoveNext(3);
  EXPECT_EQ(db::RecordRetrieve(3).I16("NO"), 201);
  EXPECT_EQ(db::TableLayout(3).size(), 86u);
  EXPECT_EQ(db::IndexCurrent(6), "");
  EXPECT_EQ(db::RecordRetrieve(6).Text("BUMONO"), "02");
  db::MovePrevious(6);
  EXPECT_EQ(db::RecordRetrieve(6).Text("BUMONO"), "01");
  // A program's own copy of the layout reads the inherited table.
  db::Record mine(db::kBunsekisoukatuLayout);
  db::RecordRetrieve(3, mine);
  EXPECT_EQ(mine.I16("NO"), 201);
}

TEST_F(HandOverTest, TheFirstEngineCallRestoresByItself) {
  db::IndexSet(3, "NOIDX");
  db::MoveLast(3);
  HandOver();
  db::MovePrevious(3);
  EXPECT_EQ(db::RecordRetrieve(3).I16("NO"), 101);
  EXPECT_EQ(ErrorOf([] { db::TableOpen("C:\\TOU.DAT", "TROFE", 6, db::kTrofeLayout); }), 55)
      << "the inherited number is in use";
}

TEST_F(HandOverTest, EndsOfTheTableSurvive) {
  db::IndexSet(3, "NOIDX");
  db::MoveLast(3);
  db::MoveNext(3);
  db::MoveFirst(6);
  db::MovePrevious(6);
  HandOver();
  EXPECT_EQ(db::TableEof(3), -1);
  EXPECT_EQ(db::TableBof(3), 0);
  EXPECT_EQ(db::TableBof(6), -1);
  db::MoveNext(6);
  EXPECT_EQ(db::RecordRetrieve(6).Text("BUMONO"), "01");
}

TEST_F(HandOverTest, ClosedTablesAndErrorEndsPassNothing) {
  db::FileClose(6);
  HandOver();
  EXPECT_TRUE(db::TableIsOpen(3));
  EXPECT_FALSE(db::TableIsOpen(6));
  HandOver(platform::ExitKind::Error);
  EXPECT_FALSE(db::TableIsOpen(3));
  EXPECT_EQ(platform::M().inheritedFiles[0], 0);
}

// The started program finds the tables even when it closes files first.
TEST_F(HandOverTest, CloseAllAfterRestoreClosesInheritedTables) {
  HandOver();
  db::InheritedTablesRestore();
  platform::CloseAll();
  EXPECT_FALSE(db::TableIsOpen(3));
  EXPECT_FALSE(db::TableIsOpen(6));
}

}  // namespace
