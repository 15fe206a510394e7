// Cursor semantics as scripts of operations with the position expected after
// each: prefix seeks, duplicates in insertion order, writes during a walk,
// both ends, the table's own order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "db/engine.h"
#include "platform/errors.h"
#include "platform/session.h"
#include "testing/temp_dir.h"

namespace {

using db::Keys;
using qevtest::ErrorOf;

const db::RecordLayout kLayout{db::ColStr("GAM", 4), db::ColI16("NO"), db::ColStr("TAG", 4)};

struct Step {
  std::string op;    // first last next prev set= seek= seek>= seek> ins del upd drop
  Keys keys;         // seek keys; for ins/upd: GAM, NO, TAG
  std::string want;  // the current TAG, or BOF, EOF, BOTH
};

struct Script {
  const char* name;
  bool empty;  // start from an empty table
  std::vector<Step> steps;
};

db::Record Row(const std::string& gam, int no, const std::string& tag) {
  db::Record r(kLayout);
  r.SetStr("GAM", gam);
  r.SetI16("NO", int16_t(no));
  r.SetStr("TAG", tag);
  return r;
}

Keys K(const std::string& gam) { return {gam}; }
Keys K(const std::string& gam, int no) { return {gam, int16_t(no)}; }
Keys R(const std::string& gam, int no, const std::string& tag) { return {gam, int16_t(no), tag}; }

// Inserted in this order; GAMIDX order is a1 a2 b1 b1x b1y b3 c5, the
// table's own order b1 a2 b1x c5 a1 b1y b3.
void Fill() {
  for (auto& [g, n, t] : std::vector<std::tuple<std::string, int, std::string>>{
           {"B", 1, "b1"}, {"A", 2, "a2"}, {"B", 1, "b1x"}, {"C", 5, "c5"}, {"A", 1, "a1"}, {"B", 1, "b1y"}, {"B", 3, "b3"}})
    db::RecordInsert(1, Row(g, n, t));
}

std::string Where(int f) {
  bool bof = db::TableBof(f) != 0, eof = db::TableEof(f) != 0;
  if (bof && eof) return "BOTH";
  if (bof) return "BOF";
  if (eof) return "EOF";
  return db::RecordRetrieve(f).Text("TAG");
}

db::Record FromKeys(const Keys& k) {
  return Row(std::get<std::string>(k[0]), std::get<int16_t>(k[1]), std::get<std::string>(k[2]));
}

void Apply(const Step& s) {
  if (s.op == "first") db::MoveFirst(1);
  else if (s.op == "last") db::MoveLast(1);
  else if (s.op == "next") db::MoveNext(1);
  else if (s.op == "prev") db::MovePrevious(1);
  else if (s.op == "set=") db::IndexSet(1, s.keys.empty() ? "" : std::get<std::string>(s.keys[0]));
  else if (s.op == "seek=") db::SeekEqual(1, s.keys);
  else if (s.op == "seek>=") db::SeekGreaterOrEqual(1, s.keys);
  else if (s.op == "seek>") db::SeekGreater(1, s.keys);
  else if (s.op == "ins") db::RecordInsert(1, FromKeys(s.keys));
  else if (s.op == "upd") db::RecordUpdate(1, FromKeys(s.keys));
  else if (s.op == "del") db::RecordDelete(1);
  else if (s.op == "drop") db::IndexDrop(1, "GAMIDX");
  else FAIL() << "unknown op " << s.op;
}

const Keys kGamIdx{std::string("GAMIDX")};

const std::vector<Script> kScripts = {
    {"TableOrderBothEnds",
     false,
     {{"first", {}, "b1"}, {"next", {}, "a2"}, {"next", {}, "b1x"}, {"last", {}, "b3"}, {"prev", {}, "b1y"},
      {"next", {}, "b3"}, {"next", {}, "EOF"}, {"next", {}, "EOF"}, {"prev", {}, "b3"}, {"first", {}, "b1"},
      {"prev", {}, "BOF"}, {"prev", {}, "BOF"}, {"next", {}, "b1"}}},
    {"IndexOrderDuplicatesInInsertionOrder",
     false,
     {{"set=", kGamIdx, "a1"}, {"next", {}, "a2"}, {"next", {}, "b1"}, {"next", {}, "b1x"}, {"next", {}, "b1y"},
      {"next", {}, "b3"}, {"next", {}, "c5"}, {"next", {}, "EOF"}, {"prev", {}, "c5"}, {"prev", {}, "b3"},
      {"prev", {}, "b1y"}, {"prev", {}, "b1x"}, {"prev", {}, "b1"}, {"prev", {}, "a2"}, {"prev", {}, "a1"},
      {"prev", {}, "BOF"}, {"next", {}, "a1"}, {"last", {}, "c5"}}},
    {"PrefixSeeks",
     false,
     {{"set=", kGamIdx, "a1"},      {"seek=", K("B"), "b1"},       {"next", {}, "b1x"},
      {"seek=", K("B", 1), "b1"},   {"seek=", K("B", 2), "EOF"},   {"seek>=", K("B", 2), "b3"},
      {"seek>", K("B", 1), "b3"},   {"seek>", K("B"), "c5"},       {"seek>=", K("AA"), "b1"},
      {"seek=", K("C"), "c5"},      {"seek>", K("C"), "EOF"},      {"prev", {}, "c5"},
      {"seek>=", K("0"), "a1"},     {"seek=", K("D"), "EOF"},      {"seek>=", K("A", 2), "a2"},
      {"prev", {}, "a1"},           {"seek>", K("A", 2), "b1"},    {"seek=", K("b"), "EOF"}}},
    {"DeleteMakesTheNextCurrent",
     false,
     {{"set=", kGamIdx, "a1"}, {"seek=", K("B"), "b1"}, {"del", {}, "b1x"}, {"del", {}, "b1y"}, {"next", {}, "b3"},
      {"prev", {}, "b1y"}, {"del", {}, "b3"}, {"del", {}, "c5"}, {"del", {}, "EOF"}, {"prev", {}, "a2"},
      {"first", {}, "a1"}, {"del", {}, "a2"}, {"del", {}, "BOTH"}, {"first", {}, "BOTH"}}},
    {"InsertLeavesThePosition",
     false,
     {{"set=", kGamIdx, "a1"},
      {"seek=", K("B", 1), "b1"},
      {"ins", R("B", 1, "b1z"), "b1"},
      {"ins", R("A", 0, "a0"), "b1"},
      {"next", {}, "b1x"},
      {"next", {}, "b1y"},
      {"next", {}, "b1z"},
      {"next", {}, "b3"},
      {"first", {}, "a0"},
      {"last", {}, "c5"},
      {"ins", R("D", 1, "d1"), "c5"},
      {"next", {}, "d1"},
      {"next", {}, "EOF"},
      {"ins", R("E", 1, "e1"), "EOF"},
      {"prev", {}, "e1"}}},
    {"UpdateFollowsTheRecord",
     false,
     {{"set=", kGamIdx, "a1"}, {"upd", R("C", 9, "a1"), "a1"}, {"next", {}, "EOF"}, {"prev", {}, "a1"},
      {"prev", {}, "c5"}, {"upd", R("A", 0, "c5"), "c5"}, {"next", {}, "a2"}, {"first", {}, "c5"}}},
    {"TableOrderWritesDuringAWalk",
     false,
     {{"first", {}, "b1"}, {"next", {}, "a2"}, {"ins", R("Z", 0, "z"), "a2"}, {"upd", R("0", 0, "a2u"), "a2u"},
      {"next", {}, "b1x"}, {"del", {}, "c5"}, {"last", {}, "z"}, {"del", {}, "EOF"}, {"prev", {}, "b3"}}},
    {"DroppingTheCurrentIndexKeepsTheRecord",
     false,
     {{"set=", kGamIdx, "a1"}, {"seek=", K("B", 1), "b1"}, {"next", {}, "b1x"}, {"drop", {}, "b1x"},
      {"next", {}, "c5"}, {"prev", {}, "b1x"}}},
    {"EmptyTable",
     true,
     {{"first", {}, "BOTH"}, {"last", {}, "BOTH"}, {"next", {}, "BOTH"}, {"prev", {}, "BOTH"},
      {"set=", kGamIdx, "BOTH"}, {"seek=", K("A"), "BOTH"}, {"seek>=", K("A"), "BOTH"},
      {"ins", R("A", 1, "a1"), "BOTH"}, {"first", {}, "a1"}, {"del", {}, "BOTH"}, {"ins", R("B", 1, "b1"), "BOTH"},
      {"seek>", K("A"), "b1"}}},
};

class CursorScript : public qevtest::DriveTest, public ::testing::WithParamInterface<Script> {};

TEST_P(CursorScript, PositionsAfterEachStep) {
  const Script& script = GetParam();
  db::TableOpen("C:\\TEST.DAT", "T", 1, kLayout);
  db::IndexCreate(1, "GAMIDX", false, {"GAM", "NO"});
  if (!script.empty) Fill();
  db::IndexSet(1, "");
  db::EngineCountersTake();
  for (size_t i = 0; i < script.steps.size(); ++i) {
    const Step& s = script.steps[i];
    Apply(s);
    ASSERT_EQ(Where(1), s.want) << "step " << i << " (" << s.op << ")";
  }
  EXPECT_EQ(db::EngineCountersTake().sorts, 0u) << "a statement sorted instead of following an index";
}

INSTANTIATE_TEST_SUITE_P(Scripts, CursorScript, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

using CursorTest = qevtest::DriveTest;

// A walk over many equal keys, with a write after every move so that every
// move seeks again from its position, costs the same per move however many
// duplicates there are.
TEST_F(CursorTest, MovesOverDuplicatesStayLinear) {
  db::TableOpen("C:\\TEST.DAT", "T", 1, kLayout);
  db::IndexCreate(1, "GAMIDX", false, {"GAM", "NO"});
  auto stepsPerMove = [](int duplicates) {
    db::IndexSet(1, "");
    while (!db::TableEof(1)) db::RecordDelete(1);
    db::RecordInsert(1, Row("A", 1, "a"));
    for (int i = 0; i < duplicates; ++i) db::RecordInsert(1, Row("K", 1, "k"));
    db::RecordInsert(1, Row("Z", 1, "z"));
    db::IndexSet(1, "GAMIDX");
    db::EngineCountersTake();
    int moves = 0;
    db::SeekEqual(1, K("K", 1));
    while (!db::TableEof(1)) {
      db::RecordInsert(1, Row("A", 0, "w"));  // stops the stepping statement
      db::MoveNext(1);
      ++moves;
    }
    EXPECT_EQ(moves, duplicates + 1);
    db::EngineCounters c = db::EngineCountersTake();
    EXPECT_EQ(c.sorts, 0u);
    return double(c.vmSteps) / moves;
  };
  double few = stepsPerMove(50), many = stepsPerMove(2000);
  EXPECT_LT(many, few * 1.5) << "steps per move grew with the duplicates: " << few << " -> " << many;
}

TEST_F(CursorTest, RecordOperationsWithoutACurrentRecordRaise85) {
  db::TableOpen("C:\\TEST.DAT", "T", 1, kLayout);
  Fill();
  db::MoveFirst(1);
  db::MovePrevious(1);
  for (auto op : std::vector<std::function<void()>>{[] { db::RecordRetrieve(1); },
                                                    [] { db::RecordUpdate(1, Row("A", 1, "x")); },
                                                    [] { db::RecordDelete(1); }})
    EXPECT_EQ(ErrorOf(op), db::kErrNoCurrentRecord);
  EXPECT_EQ(ErrorOf([] { db::SeekGreaterOrEqual(1, K("A")); }), platform::kErrIllegalFunction) << "no index set";
}

// Another file number on the same table sees the writes; a record deleted
// under it is reported, and its moves go on from where it stood.
TEST_F(CursorTest, TwoFileNumbersOnOneTable) {
  db::TableOpen("C:\\TEST.DAT", "T", 1, kLayout);
  db::IndexCreate(1, "GAMIDX", false, {"GAM", "NO"});
  Fill();
  db::TableOpen("c:\\test.dat", "t", 2, kLayout);
  db::IndexSet(1, "GAMIDX");
  db::IndexSet(2, "gamidx");
  db::SeekEqual(2, K("B", 1));
  db::SeekEqual(1, K("B", 1));
  db::RecordDelete(1);
  EXPECT_EQ(ErrorOf([] { db::RecordRetrieve(2); }), db::kErrNoCurrentRecord);
  db::MoveNext(2);
  EXPECT_EQ(db::RecordRetrieve(2).Text("TAG"), "b1x");
  db::RecordInsert(1, Row("B", 2, "b2"));
  db::MoveNext(2);
  db::MoveNext(2);
  EXPECT_EQ(db::RecordRetrieve(2).Text("TAG"), "b2");
}

}  // namespace

namespace {

// A wait for input commits and stops every stepping statement; the walk goes
// on from where it stood.
TEST_F(CursorTest, AWaitForInputDuringAWalkKeepsThePosition) {
  db::TableOpen("C:\\TEST.DAT", "T", 1, kLayout);
  db::IndexCreate(1, "GAMIDX", false, {"GAM", "NO"});
  Fill();
  db::IndexSet(1, "GAMIDX");
  std::vector<std::string> seen;
  for (db::MoveFirst(1); !db::TableEof(1); db::MoveNext(1)) {
    seen.push_back(db::RecordRetrieve(1).Text("TAG"));
    platform::Idle();
    EXPECT_EQ(db::RecordRetrieve(1).Text("TAG"), seen.back());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a1", "a2", "b1", "b1x", "b1y", "b3", "c5"}));
}

}  // namespace

namespace {

// The current record read again after a commit point (every wait for input
// is one) is found by its rid in the table itself: the work does not grow
// with the records before it in the index.
TEST_F(CursorTest, AReadAfterACommitIsALookupByRid) {
  db::TableOpen("C:\\TEST.DAT", "T", 1, kLayout);
  db::IndexCreate(1, "GAMIDX", false, {"GAM", "NO"});
  auto stepsPerRead = [](int records) {
    db::IndexSet(1, "");
    while (!db::TableEof(1)) db::RecordDelete(1);
    for (int i = 0; i < records; ++i) db::RecordInsert(1, Row("K", i, "k"));
    db::Commit();
    db::IndexSet(1, "GAMIDX");
    db::MoveLast(1);
    db::EngineCountersTake();
    for (int i = 0; i < 20; ++i) {
      db::Commit();
      EXPECT_EQ(db::RecordRetrieve(1).I16("NO"), records - 1);
    }
    return double(db::EngineCountersTake().vmSteps) / 20;
  };
  double few = stepsPerRead(100), many = stepsPerRead(3000);
  EXPECT_LT(many, few * 1.5) << "steps per read grew with the records: " << few << " -> " << many;
}

// A SeekEqual that finds nothing is one statement: the equal keys tell the
// miss, and whether the table holds records is known from what the
// transaction has seen of it. What TableBof says after the miss stays true
// through inserts, deletes, another file number and a rollback.
TEST_F(CursorTest, AnEqualSeekThatMissesIsOneStatement) {
  db::TableOpen("C:\\TEST.DAT", "T", 1, kLayout);
  db::IndexCreate(1, "GAMIDX", false, {"GAM", "NO"});
  Fill();
  db::IndexSet(1, "GAMIDX");
  db::MoveFirst(1);
  db::SeekEqual(1, K("B", 99));  // ends the walk's statement
  db::EngineCountersTake();
  for (int no = 100; no < 150; ++no) {
    db::SeekEqual(1, K("B", no));
    ASSERT_EQ(Where(1), "EOF");
  }
  EXPECT_EQ(db::EngineCountersTake().statements, 50u);

  db::TableOpen("C:\\TEST.DAT", "T", 2, kLayout);
  struct Case {
    const char* what;
    std::function<void()> before;
    std::string want;  // after a miss
  };
  const std::vector<Case> cases = {
      {"every record deleted",
       [] {
         db::IndexSet(1, "");
         while (!db::TableEof(1)) db::RecordDelete(1);
       },
       "BOTH"},
      {"one inserted into the empty table", [] { db::RecordInsert(1, Row("A", 1, "a")); }, "EOF"},
      {"deleted by another file number",
       [] {
         db::MoveFirst(2);
         db::RecordDelete(2);
       },
       "BOTH"},
      {"inserted and rolled back",
       [] {
         db::Commit();
         db::RecordInsert(1, Row("A", 1, "a"));
         db::SeekEqual(1, K("Z", 9));
         db::Rollback();
       },
       "BOTH"},
      {"inserted by another file number", [] { db::RecordInsert(2, Row("A", 1, "a")); }, "EOF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    db::IndexSet(1, "GAMIDX");
    db::SeekEqual(1, K("Z", 9));
    EXPECT_EQ(Where(1), c.want);
  }
}

}  // namespace
