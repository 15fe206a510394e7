// Posting adjusting entries: numbering of lines and entries, replacing an
// entry of the same heading, links whose line is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/adjusting.h"
#include "db/engine.h"
#include "db/tables.h"
#include "testing/temp_dir.h"

namespace {

constexpr int kGenkin = 2, kTrofe = 3;

class AdjustingTest : public qevtest::DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    db::TableOpen("C:\\TOU.DAT", "GENKIN", kGenkin, db::kGenkinLayout);
    db::TableOpen("C:\\TOU.DAT", "TROFE", kTrofe, db::kTrofeLayout);
    db::IndexCreate(kGenkin, "NOIDX", false, {"NO"});
    db::IndexCreate(kTrofe, "NOIDX", false, {"NO"});
  }

  void Journal(int no, int bum, const std::string& bik, const std::string& gam = "現金出納簿") {
    db::Record r(db::kGenkinLayout);
    r.SetI16("NO", int16_t(no));
    r.SetI16("BUM", int16_t(bum));
    r.SetStr("BIK", bik);
    r.SetStr("GAM", gam);
    db::RecordInsert(kGenkin, r);
  }

  void Link(int no, int sno, const std::string& mid) {
    db::Record r(db::kTrofeLayout);
    r.SetI16("NO", int16_t(no));
    r.SetI16("SNO", int16_t(sno));
    r.SetStr("MID", mid);
    db::RecordInsert(kTrofe, r);
  }

  // Lines as the asset ledger writes them: BUM and BIK of the last line.
  static db::AdjustingEntryPlan Depreciation(int lines, bool overwrite = true) {
    db::AdjustingEntryPlan p;
    p.heading = "減価償";
    p.firstNumberWhenEmpty = 6;
    p.confirmOverwrite = [overwrite] { return overwrite; };
    p.lines = [lines](const db::Record& last) {
      std::vector<db::Record> out;
      for (int i = 0; i < lines; ++i) {
        db::Record r(db::kGenkinLayout);
        r.SetStr("KAM", i % 2 ? "310" : "790");
        r.SetI16("BUM", last.I16("BUM"));
        r.SetStr("BIK", last.Str("BIK"));
        r.SetAmount(i % 2 ? "NYU" : "SYU", db::Money::Yen(1001));
        out.push_back(r);
      }
      return out;
    };
    return p;
  }

  struct Line {
    int no, sno;
    std::string mid;
    bool operator==(const Line&) const = default;
  };

  // The TROFE rows in NO order with their line's presence checked.
  std::vector<Line> Links() {
    std::vector<Line> out;
    db::IndexSet(kTrofe, "NOIDX");
    for (db::MoveFirst(kTrofe); !db::TableEof(kTrofe); db::MoveNext(kTrofe)) {
      db::Record r = db::RecordRetrieve(kTrofe);
      out.push_back({r.I16("NO"), r.I16("SNO"), r.Text("MID")});
    }
    return out;
  }

  int JournalCount() {
    int n = 0;
    for (db::MoveFirst(kGenkin); !db::TableEof(kGenkin); db::MoveNext(kGenkin)) ++n;
    return n;
  }
};

TEST_F(AdjustingTest, EmptyJournalNumbersFromSixAndEntryOne) {
  db::AdjustingEntryResult res = db::AdjustingEntry(kGenkin, kTrofe, Depreciation(4));
  EXPECT_TRUE(res.written);
  EXPECT_FALSE(res.replaced);
  EXPECT_EQ(res.entryNumber, 1);
  EXPECT_EQ(res.firstLine, 6);
  EXPECT_EQ(Links(), (std::vector<Line>{{6, 1, "減価償"}, {7, 1, "減価償"}, {8, 1, "減価償"}, {9, 1, "減価償"}}));
  db::SeekEqual(kGenkin, {int16_t(7)});
  db::Record r = db::RecordRetrieve(kGenkin);
  EXPECT_EQ(r.I16("TUK"), 12);
  EXPECT_EQ(r.I16("HIN"), 31);
  EXPECT_EQ(r.Text("GAM"), "整理記入");
  EXPECT_EQ(r.Str("KAM"), "310");
  EXPECT_EQ(r.Amount("NYU"), db::Money::Yen(1001));
  EXPECT_EQ(r.I16("BUM"), 0);
  EXPECT_EQ(r.Str("BIK"), std::string(18, '\0')) << "zero bytes of a cleared last line";
}

TEST_F(AdjustingTest, LivestockNumbersFromFiveInAnEmptyJournal) {
  db::AdjustingEntryPlan p = Depreciation(2);
  p.heading = "乳牛育";
  p.firstNumberWhenEmpty = 5;
  EXPECT_EQ(db::AdjustingEntry(kGenkin, kTrofe, p).firstLine, 5);
  EXPECT_EQ(Links(), (std::vector<Line>{{5, 1, "乳牛育"}, {6, 1, "乳牛育"}}));
}

TEST_F(AdjustingTest, LinesFollowTheLastLineAndTakeItsDepartmentAndRemark) {
  Journal(30, 0, "");
  Journal(120, 4, "remark");
  Journal(55, 1, "");
  Link(55, 7, "家事消");
  db::AdjustingEntryResult res = db::AdjustingEntry(kGenkin, kTrofe, Depreciation(2));
  EXPECT_EQ(res.firstLine, 121);
  EXPECT_EQ(res.entryNumber, 8);
  db::SeekEqual(kGenkin, {int16_t(122)});
  db::Record r = db::RecordRetrieve(kGenkin);
  EXPECT_EQ(r.I16("BUM"), 4);
  EXPECT_EQ(r.Text("BIK"), "remark");
}

// Posting the same heading twice leaves one entry; the asset ledger draws a
// new number one above the highest left, the livestock ledger keeps its own.
TEST_F(AdjustingTest, OverwriteLeavesExactlyOneEntry) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "number kept" : "new number");
    db::IndexSet(kGenkin, "");
    while (!db::TableEof(kGenkin)) db::RecordDelete(kGenkin);
    db::IndexSet(kTrofe, "");
    while (!db::TableEof(kTrofe)) db::RecordDelete(kTrofe);
    Journal(6, 0, "");
    Link(6, 3, "家事消");
    db::AdjustingEntryPlan p = Depreciation(4);
    p.keepEntryNumber = keep;
    ASSERT_EQ(db::AdjustingEntry(kGenkin, kTrofe, p).entryNumber, 4);
    Journal(11, 0, "");
    Link(11, 9, "未販売");  // a later entry with a higher number
    int asked = 0;
    p.confirmOverwrite = [&asked] { return ++asked, true; };
    db::AdjustingEntryResult res = db::AdjustingEntry(kGenkin, kTrofe, p);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(res.replaced);
    EXPECT_EQ(res.entryNumber, keep ? 4 : 10);
    EXPECT_EQ(res.firstLine, 12);
    int sno = keep ? 4 : 10;
    EXPECT_EQ(Links(), (std::vector<Line>{{6, 3, "家事消"}, {11, 9, "未販売"}, {12, sno, "減価償"}, {13, sno, "減価償"},
                                         {14, sno, "減価償"}, {15, sno, "減価償"}}));
    EXPECT_EQ(JournalCount(), 6) << "the old lines 7-10 are gone";
  }
}

TEST_F(AdjustingTest, CancelledOverwriteWritesNothing) {
  Journal(6, 0, "");
  Link(6, 1, "減価償");
  db::AdjustingEntryResult res = db::AdjustingEntry(kGenkin, kTrofe, Depreciation(4, false));
  EXPECT_FALSE(res.written);
  EXPECT_EQ(Links(), (std::vector<Line>{{6, 1, "減価償"}}));
  EXPECT_EQ(JournalCount(), 1);
  db::AdjustingEntryPlan noQuestion = Depreciation(4);
  noQuestion.confirmOverwrite = nullptr;
  EXPECT_FALSE(db::AdjustingEntry(kGenkin, kTrofe, noQuestion).written) << "no question, no overwrite";
}

// Headings are compared without their trailing blanks, and only whole.
TEST_F(AdjustingTest, HeadingsMatchWithoutTrailingBlanks) {
  Journal(6, 0, "");
  Journal(7, 0, "");
  Link(6, 1, "処建1");
  Link(7, 2, "処建12");
  db::AdjustingEntryPlan p = Depreciation(1);
  p.heading = "処建1";
  db::AdjustingEntryResult res = db::AdjustingEntry(kGenkin, kTrofe, p);
  EXPECT_TRUE(res.replaced);
  EXPECT_EQ(Links(), (std::vector<Line>{{7, 2, "処建12"}, {8, 3, "処建1"}}));
}

TEST_F(AdjustingTest, LinkWithoutItsLineIsRemovedAlone) {
  Journal(6, 0, "");
  Link(6, 1, "減価償");
  Link(40, 1, "減価償");  // its line is gone
  db::AdjustingEntryResult res = db::AdjustingEntry(kGenkin, kTrofe, Depreciation(1));
  EXPECT_TRUE(res.written);
  EXPECT_EQ(Links(), (std::vector<Line>{{6, 1, "減価償"}}));
  EXPECT_EQ(JournalCount(), 1);
}

// A kind whose amounts are all 0 writes nothing, but a confirmed overwrite
// still removes the old entry.
TEST_F(AdjustingTest, NoLinesStillRemovesTheOldEntry) {
  Journal(5, 0, "");
  Link(5, 1, "雌豚育");
  db::AdjustingEntryPlan p = Depreciation(0);
  p.heading = "雌豚育";
  p.firstNumberWhenEmpty = 5;
  p.keepEntryNumber = true;
  db::AdjustingEntryResult res = db::AdjustingEntry(kGenkin, kTrofe, p);
  EXPECT_TRUE(res.replaced);
  EXPECT_EQ(res.lineCount, 0);
  EXPECT_TRUE(Links().empty());
  EXPECT_EQ(JournalCount(), 0);
}

}  // namespace
