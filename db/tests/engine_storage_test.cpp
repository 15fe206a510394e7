// How values are stored and compared, layouts that do and do not fit, names,
// and the error numbers the engine raises.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "db/engine.h"
#include "db/tables.h"
#include "platform/dos.h"
#include "platform/errors.h"
#include "testing/golden.h"
#include "testing/temp_dir.h"

namespace {

using qevtest::ErrorOf;
using namespace std::string_literals;

using EngineTest = qevtest::DriveTest;

// Drives the storage engine through its public calls on files of the test drive and checks stored
// values, positions and error numbers. A table is opened under a file number, and that number then
// carries the current index and position which later inserts, seeks, moves and updates use.
// ErrorOf runs one call and gives the error number it raised, or 0 when it raised none, so refused
// and accepted calls are checked alike. The small S/NO layouts serve the string, damage,
// protection and lock tests; the others use the program's own table layouts.
const db::RecordLayout kStrLayout{db::ColStr("S", 4), db::ColI16("NO")};
// Same columns with S at 8 bytes. Opening a table stored with 4 through this layout needs a write
// even before any record changes, which the write-protection test relies on.
const db::RecordLayout kWideStrLayout{db::ColStr("S", 8), db::ColI16("NO")};

// Builds a row for kStrLayout. NO is narrowed to 16 bits, so callers keep it within int16_t; a
// short S reads back filled with blanks to 4 bytes.
db::Record Str(const std::string& s, int no) {
  db::Record r(kStrLayout);
  r.SetStr("S", s);
  r.SetI16("NO", int16_t(no));
  return r;
}

// Strings order as unsigned bytes of the value padded with blanks; zero
// bytes are kept and sort below blanks.
TEST_F(EngineTest, StringsOrderAsPaddedUnsignedBytes) {
  db::TableOpen("C:\\T.DAT", "S", 1, kStrLayout);
  db::IndexCreate(1, "SIDX", false, {"S"});
  // The values go in out of order. The s suffix matters for "A\0": as a plain C string it would
  // end at the zero byte and become a second "A".
  const std::vector<std::string> inserted = {"\xFF", "a", "A", "\x82\xA0", "", "A\x01"s, "A\0"s, "AB"};
  // NO takes the position in the list, so a later seek can tell which row it hit: "A" is 2, "A\0"
  // is 6, "AB" is 7.
  for (size_t i = 0; i < inserted.size(); ++i) db::RecordInsert(1, Str(inserted[i], int(i)));
  db::IndexSet(1, "SIDX");
  std::vector<std::string> order;
  for (db::MoveFirst(1); !db::TableEof(1); db::MoveNext(1)) order.push_back(db::RecordRetrieve(1).Str("S"));
  // A blank is 0x20, so after the shared "A" the second bytes run 00, 01, 20, 42. Signed
  // comparison would put the 0x82 and 0xFF rows first instead of last.
  const std::vector<std::string> want = {"    ", "A\0  "s, "A\x01  "s, "A   ", "AB  ", "a   ", "\x82\xA0  ", "\xFF   "};
  EXPECT_EQ(order, want);

  db::SeekEqual(1, {"A"s});
  EXPECT_EQ(db::RecordRetrieve(1).I16("NO"), 2) << "\"A\" padded with blanks, not the zero-byte value";
  db::SeekEqual(1, {"A\0"s});
  EXPECT_EQ(db::RecordRetrieve(1).I16("NO"), 6);
  // Only the first four bytes of the key count: "AB  and more" becomes "AB  ", the stored form of
  // row 7.
  db::SeekEqual(1, {"AB  and more"s});
  EXPECT_EQ(db::RecordRetrieve(1).I16("NO"), 7) << "a longer key is cut to the column";
}

// Number keys must compare by value, across the sign and beyond 16 bits, and a key's type must
// suit its column.
TEST_F(EngineTest, IntegerAndMoneyKeysOrderNumerically) {
  const db::RecordLayout layout{db::ColI32("N"), db::ColMoney("M")};
  db::TableOpen("C:\\T.DAT", "N", 1, layout);
  db::IndexCreate(1, "NIDX", false, {"N"});
  db::IndexCreate(1, "MIDX", false, {"M"});
  for (int v : {300000, -5, 70000, 0}) {
    db::Record r(layout);
    r.SetI32("N", v);
    // M is the negative of N, so MIDX runs through the same rows in the opposite order to NIDX,
    // and a seek on the wrong index would show.
    r.SetAmount("M", db::Money::Raw(-v));
    db::RecordInsert(1, r);
  }
  db::IndexSet(1, "NIDX");
  // Strictly greater: the row holding 0 itself is passed over and 70000 is next.
  db::SeekGreater(1, {int32_t(0)});
  EXPECT_EQ(db::RecordRetrieve(1).I32("N"), 70000);
  // A 16-bit key is accepted for a 32-bit column. Nothing equals -6, so the seek lands on the next
  // value up, -5.
  db::SeekGreaterOrEqual(1, {int16_t(-6)});
  EXPECT_EQ(db::RecordRetrieve(1).I32("N"), -5);
  db::IndexSet(1, "MIDX");
  // M holds -300000, -70000, 0 and 5 in index order; the exact match -70000 belongs to the row
  // whose N is 70000.
  db::SeekGreaterOrEqual(1, {db::Money::Raw(-70000)});
  EXPECT_EQ(db::RecordRetrieve(1).I32("N"), 70000);
  // Widening among integers is allowed, but neither an integer nor a string is turned into a Money
  // key.
  EXPECT_EQ(ErrorOf([] { db::SeekEqual(1, {int16_t(1)}); }), platform::kErrTypeMismatch) << "Money column";
  EXPECT_EQ(ErrorOf([] { db::SeekEqual(1, {"1"s}); }), platform::kErrTypeMismatch);
}

// One table opened with MEIS of 25 bytes by the asset ledger and of 27 by the
// livestock ledger, whichever creates it.
TEST_F(EngineTest, GenkaNameWidthPerOpener) {
  for (bool longFirst : {false, true}) {
    SCOPED_TRACE(longFirst ? "created by the 27-byte opener" : "created by the 25-byte opener");
    // The first round leaves GENKA behind at 25 bytes; it has to go, or the 27-byte opener would
    // not be the one creating it.
    if (longFirst) db::TableDelete("C:\\SUI.DAT", "GENKA");
    const db::RecordLayout& first = longFirst ? db::kGenkaLayoutLong : db::kGenkaLayout;
    db::TableOpen("C:\\SUI.DAT", "GENKA", 1, first);
    db::Record shortRow(db::kGenkaLayout);
    shortRow.SetI16("NO", 1);
    shortRow.SetStr("MEIS", "ABCDEFGHIJKLMNOPQRSTUVWXY");
    db::Record longRow(db::kGenkaLayoutLong);
    longRow.SetI16("NO", 2);
    longRow.SetStr("MEIS", "abcdefghijklmnopqrstuvwxyz!");
    // The second number opens the same table with the other width while the first is still open,
    // so both views are live at once.
    db::TableOpen("C:\\SUI.DAT", "GENKA", 2, longFirst ? db::kGenkaLayout : db::kGenkaLayoutLong);
    // Number 1 belongs to whichever layout created the table, so the roles of the two numbers swap
    // between rounds.
    int shortFile = longFirst ? 2 : 1, longFile = longFirst ? 1 : 2;
    db::RecordInsert(shortFile, shortRow);
    db::RecordInsert(longFile, longRow);

    db::IndexCreate(1, "NOIDX", false, {"NO"});
    // The index was made through number 1 but belongs to the table, so both numbers can select it;
    // each still needs its own IndexSet.
    db::IndexSet(shortFile, "NOIDX");
    db::IndexSet(longFile, "NOIDX");
    db::SeekEqual(shortFile, {int16_t(2)});
    // The 25-byte view cuts the 27-byte value, dropping "z!"; the other way round, the 27-byte
    // view of a 25-byte value ends in two blanks.
    EXPECT_EQ(db::RecordRetrieve(shortFile).Str("MEIS"), "abcdefghijklmnopqrstuvwxy");
    db::SeekEqual(longFile, {int16_t(1)});
    EXPECT_EQ(db::RecordRetrieve(longFile).Str("MEIS"), "ABCDEFGHIJKLMNOPQRSTUVWXY  ");

    // The narrower opener rewriting the row keeps the two bytes it cannot see.
    db::SeekEqual(shortFile, {int16_t(2)});
    // r holds the shortened name exactly as read. Since only TAI changes, the update must not take
    // the cut name for a new value.
    db::Record r = db::RecordRetrieve(shortFile);
    r.SetI16("TAI", 7);
    db::RecordUpdate(shortFile, r);
    db::SeekEqual(longFile, {int16_t(2)});
    EXPECT_EQ(db::RecordRetrieve(longFile).Str("MEIS"), "abcdefghijklmnopqrstuvwxyz!");
    EXPECT_EQ(db::RecordRetrieve(longFile).I16("TAI"), 7);
    // ... and replaces the whole value when it changes the name.
    r.SetStr("MEIS", "NEW");
    db::SeekEqual(shortFile, {int16_t(2)});
    db::RecordUpdate(shortFile, r);
    db::SeekEqual(longFile, {int16_t(2)});
    // 3 letters and 24 blanks make 27: the hidden "z!" is blanked too, otherwise the long view
    // would show the end of the old name.
    EXPECT_EQ(db::RecordRetrieve(longFile).Str("MEIS"), "NEW" + std::string(24, ' '));
    // Number 0 closes every open file. Without this the next round's TableDelete would meet an
    // open table and raise 55.
    db::FileClose(0);
  }
}

// Table, column, index and path names are created in one case and used in another; each lookup
// must still find the same thing.
TEST_F(EngineTest, NamesMatchWithoutRegardToCase) {
  db::TableOpen("C:\\SUI.DAT", "kanougendo", 11, db::kKanougendoLayout);
  db::IndexCreate(11, "noidx", true, {"no"});
  db::Record r(db::kKanougendoLayout);
  r.SetI16("NO", 3);
  db::RecordInsert(11, r);
  db::FileClose(11);
  // The layout's columns are in lower case as well, so matching it against the stored table has to
  // ignore case too.
  const db::RecordLayout lower{db::ColI16("no"), db::ColMoney("kano")};
  db::TableOpen("c:\\sui.dat", "KANOUGENDO", 4, lower);
  db::IndexSet(4, "NOIDX");
  EXPECT_EQ(db::IndexCurrent(4), "noidx") << "the name as created";
  db::SeekEqual(4, {int16_t(3)});
  // TableEof gives 0 while there is a current record and -1 at the end, so 0 means the seek found
  // the row.
  EXPECT_EQ(db::TableEof(4), 0);
  EXPECT_EQ(ErrorOf([] { db::IndexCreate(4, "NoIdx", false, {"NO"}); }), platform::kErrDuplicateDefinition);
}

TEST_F(EngineTest, LayoutsThatDoNotFitTheStoredTable) {
  // Stores the table with its regular layout, then frees the number; each case below tries to open
  // this stored table with an altered copy.
  db::TableOpen("C:\\TOU.DAT", "GENKIN", 1, db::kGenkinLayout);
  db::FileClose(1);
  using C = std::vector<db::Column>;
  C base(db::kGenkinLayout.columns().begin(), db::kGenkinLayout.columns().end());
  struct Case {
    const char* what;
    C cols;
    int error;
  };
  // Each copy departs from the base in one way only, so the error can be put down to that
  // difference.
  C missing = base, renamed = base, extra = base, wider = base, retyped = base, reordered = base;
  missing.pop_back();
  renamed[3].name = "TEKI";
  extra.push_back(db::ColI16("EXTRA"));
  wider[3] = db::ColStr("TEK", 30);
  retyped[0] = db::ColI32("NO");
  // Columns are matched by name rather than by place, so swapping two of them is accepted.
  std::swap(reordered[1], reordered[2]);
  const std::vector<Case> cases = {{"a column missing", missing, platform::kErrTableLayout},
                                   {"a column renamed", renamed, platform::kErrTableLayout},
                                   {"a column more", extra, platform::kErrTableLayout},
                                   {"a column of another type", retyped, platform::kErrTypeMismatch},
                                   {"a string of another width", wider, 0},
                                   {"the columns in another order", reordered, 0}};
  for (const Case& c : cases) {
    db::RecordLayout layout(c.cols);
    EXPECT_EQ(ErrorOf([&] { db::TableOpen("C:\\TOU.DAT", "GENKIN", 2, layout); }), c.error) << c.what;
    // The accepted layouts leave number 2 open; it must be closed or the next case would fail for
    // a number in use.
    if (db::TableIsOpen(2)) db::FileClose(2);
  }
  // A failed open leaves the number free.
  EXPECT_FALSE(db::TableIsOpen(2));
}

// The expected numbers are written as literals, not as the engine's constants, so changing a
// constant's value cannot slip through unnoticed.
TEST_F(EngineTest, ErrorNumbers) {
  db::TableOpen("C:\\TOU.DAT", "TROFE", 3, db::kTrofeLayout);
  db::IndexCreate(3, "NOIDX", true, {"NO"});
  db::Record r(db::kTrofeLayout);
  r.SetI16("NO", 1);
  db::RecordInsert(3, r);
  // Number 9 is held by a text file. Table calls on it must raise 54, unlike a number that is not
  // open at all, which raises 52.
  platform::Open("C:\\SEQ.TXT", platform::OpenMode::Output, 9);
  struct Case {
    const char* what;
    std::function<void()> f;
    int error;
  };
  // The cases run in order on one shared state: table TROFE stays open as 3 with a single row NO
  // 1, and a failing case must leave that as it was for the next.
  const std::vector<Case> cases = {
      {"IndexCreate of an index that exists", [] { db::IndexCreate(3, "noidx", false, {"SNO"}); }, 10},
      {"IndexSet of a missing index", [] { db::IndexSet(3, "KESIDX"); }, 83},
      {"IndexDrop of a missing index", [] { db::IndexDrop(3, "KESIDX"); }, 83},
      {"IndexCreate on an unknown column", [] { db::IndexCreate(3, "X", false, {"NOPE"}); }, 84},
      {"file number 0", [] { db::MoveFirst(0); }, 52},
      {"file number 25", [] { db::TableOpen("C:\\TOU.DAT", "TROFE", 25, db::kTrofeLayout); }, 52},
      {"a number not open", [] { db::MoveFirst(4); }, 52},
      {"a number of a sequential file", [] { db::MoveFirst(9); }, 54},
      {"a number in use", [] { db::TableOpen("C:\\TOU.DAT", "GENKIN", 3, db::kGenkinLayout); }, 55},
      {"a number in use by a sequential file", [] { db::TableOpen("C:\\TOU.DAT", "GENKIN", 9, db::kGenkinLayout); }, 55},
      {"TableDelete of an open table", [] { db::TableDelete("C:\\TOU.DAT", "TROFE"); }, 55},
      {"a duplicate in a unique index", [r] { db::RecordInsert(3, r); }, 86},
      {"a record of another length", [] { db::RecordInsert(3, std::string(11, '\0')); }, 13},
      {"a seek with too many keys", [] {
         // NOIDX has one column, so the second key has nothing to match.
         db::IndexSet(3, "NOIDX");
         db::SeekEqual(3, {int16_t(1), int16_t(2)});
       }, 5},
      {"a table name of the engine's own", [] { db::TableOpen("C:\\TOU.DAT", "_qev_tables", 5, db::kTrofeLayout); }, 5},
      {"a name with a quote", [] { db::TableOpen("C:\\TOU.DAT", "A\"B", 5, db::kTrofeLayout); }, 5},
      {"a missing directory", [] { db::TableOpen("C:\\NODIR\\TOU.DAT", "TROFE", 5, db::kTrofeLayout); }, 76},
      {"an unmapped drive", [] { db::TableOpen("K:\\TOU.DAT", "TROFE", 5, db::kTrofeLayout); }, 68},
      {"TableDelete in a missing file", [] { db::TableDelete("C:\\NONE.DAT", "TROFE"); }, 53},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.f), c.error) << c.what;
  // TOU.DAT exists and merely lacks the table, which passes; in the list above, a file that is
  // missing raises 53.
  EXPECT_EQ(ErrorOf([] { db::TableDelete("C:\\TOU.DAT", "NOSUCH"); }), 0) << "a missing table is no error";
}

// A unique-index violation changes nothing: no record, the same position.
TEST_F(EngineTest, DuplicateValueLeavesTableAndPosition) {
  db::TableOpen("C:\\TOU.DAT", "TROFE", 3, db::kTrofeLayout);
  db::IndexCreate(3, "NOIDX", true, {"NO"});
  for (int no : {1, 2}) {
    db::Record r(db::kTrofeLayout);
    r.SetI16("NO", int16_t(no));
    db::RecordInsert(3, r);
  }
  db::IndexSet(3, "NOIDX");
  // Puts the position on NO 2, so the failing update below has a current record to clash with NO
  // 1.
  db::SeekEqual(3, {int16_t(2)});
  db::Record r = db::RecordRetrieve(3);
  r.SetI16("NO", 1);
  EXPECT_EQ(ErrorOf([&] { db::RecordUpdate(3, r); }), db::kErrDuplicateValue);
  EXPECT_EQ(ErrorOf([&] { db::RecordInsert(3, r); }), db::kErrDuplicateValue);
  // Must come before the count, because MoveFirst gives up the position under test.
  EXPECT_EQ(db::RecordRetrieve(3).I16("NO"), 2);
  int n = 0;
  for (db::MoveFirst(3); !db::TableEof(3); db::MoveNext(3)) ++n;
  EXPECT_EQ(n, 2);
  // NO has to differ for NOIDX to take both rows, while SNO keeps the value of a new record,
  // giving the duplicates the next check needs.
  for (int no : {10, 11}) {
    db::Record dup(db::kTrofeLayout);
    dup.SetI16("NO", int16_t(no));
    db::RecordInsert(3, dup);  // SNO 0 twice
  }
  // Here the clash lies in rows already stored, so making the unique index itself must fail.
  EXPECT_EQ(ErrorOf([] { db::IndexCreate(3, "SNOIDX", true, {"SNO"}); }), db::kErrDuplicateValue);
  EXPECT_EQ(ErrorOf([] { db::IndexSet(3, "SNOIDX"); }), platform::kErrIndexNotFound) << "nothing left behind";
}

TEST_F(EngineTest, FaultInjectionFailsTheKthCall) {
  db::TableOpen("C:\\TOU.DAT", "TROFE", 3, db::kTrofeLayout);
  // Arms one failure for the second RecordInsert from here on: the first call passes, the second
  // raises the error, the third passes again.
  platform::FaultInject("RecordInsert", 2, platform::kErrDiskNotReady);
  // The table has no unique index, so the same record can be inserted repeatedly and only the
  // injected fault can fail.
  db::Record r(db::kTrofeLayout);
  EXPECT_EQ(ErrorOf([&] { db::RecordInsert(3, r); }), 0);
  EXPECT_EQ(ErrorOf([&] { db::RecordInsert(3, r); }), platform::kErrDiskNotReady);
  EXPECT_EQ(ErrorOf([&] { db::RecordInsert(3, r); }), 0);
  int n = 0;
  for (db::MoveFirst(3); !db::TableEof(3); db::MoveNext(3)) ++n;
  // Three calls, two rows: the failed insert stored nothing.
  EXPECT_EQ(n, 2);
  platform::FaultInject("TableOpen", 1, platform::kErrPermissionDenied);
  EXPECT_EQ(ErrorOf([] { db::TableOpen("C:\\TOU.DAT", "GENKIN", 1, db::kGenkinLayout); }), 70);
  EXPECT_FALSE(db::TableIsOpen(1));
  // Counting starts when the fault is armed. The loop above already called MoveNext twice, yet the
  // next call is the first. MoveFirst does not count towards it.
  platform::FaultInject("MoveNext", 1, platform::kErrDiskMedia);
  db::MoveFirst(3);
  EXPECT_EQ(ErrorOf([] { db::MoveNext(3); }), 72);
  EXPECT_EQ(db::TableEof(3), 0) << "the failed move did not move";
}

TEST_F(EngineTest, DamagedAndForeignFilesRaise88) {
  {
    // The inner block closes the stream, so all bytes are on disk before the engine opens the
    // file.
    std::ofstream f(Host("BAD.DAT"), std::ios::binary);
    f << std::string(4096, 'x');
  }
  EXPECT_EQ(ErrorOf([] { db::TableOpen("C:\\BAD.DAT", "T", 1, kStrLayout); }), platform::kErrDatabaseDamaged);
  sqlite3* c = nullptr;
  ASSERT_EQ(sqlite3_open(Host("OTHER.DAT").c_str(), &c), SQLITE_OK);
  // A sound SQLite file, but with a table the engine did not make. The statement is needed because
  // opening alone writes no database content.
  sqlite3_exec(c, "CREATE TABLE x(a)", nullptr, nullptr, nullptr);
  sqlite3_close(c);
  EXPECT_EQ(ErrorOf([] { db::TableOpen("C:\\OTHER.DAT", "T", 1, kStrLayout); }), platform::kErrDatabaseDamaged);
  EXPECT_FALSE(db::TableIsOpen(1));
  // Good files still open afterwards.
  EXPECT_EQ(ErrorOf([] { db::TableOpen("C:\\GOOD.DAT", "T", 1, kStrLayout); }), 0);
}

// Write protection is the file's permission bits, as the DOS layer has it,
// so that it holds for root too (CI runs as root): every write raises 70 and
// the file keeps its bytes.
TEST_F(EngineTest, WriteProtectedFileReadsButRaises70OnWrite) {
  db::TableOpen("C:\\T.DAT", "S", 1, kStrLayout);
  db::IndexCreate(1, "SIDX", false, {"S"});
  db::RecordInsert(1, Str("A", 1));
  db::FileClose(1);
  // Replaces all permission bits with read for the owner. The table was closed first, so the
  // reopening below meets the file already protected.
  std::filesystem::permissions(Host("T.DAT"), std::filesystem::perms::owner_read);
  const std::string before = qevtest::FileBytes(Host("T.DAT"));
  db::TableOpen("C:\\T.DAT", "S", 1, kStrLayout);
  // A freshly opened table stands on its first record, so it can be read without a move.
  EXPECT_EQ(db::RecordRetrieve(1).Text("S"), "A");
  struct Case {
    const char* what;
    std::function<void()> write;
  };
  const std::vector<Case> cases = {
      {"an insert", [] { db::RecordInsert(1, Str("B", 2)); }},
      {"an update", [] { db::RecordUpdate(1, Str("C", 3)); }},
      {"a delete", [] { db::RecordDelete(1); }},
      {"an index made", [] { db::IndexCreate(1, "NOIDX", false, {"NO"}); }},
      {"an index dropped", [] { db::IndexDrop(1, "SIDX"); }},
      {"a new table", [] { db::TableOpen("C:\\T.DAT", "NEW", 2, kStrLayout); }},
      {"a wider opener", [] { db::TableOpen("C:\\T.DAT", "S", 2, kWideStrLayout); }},
      {"a table deleted",
       [] {
         // An open table would be refused with 55 before the protection is tried, so number 1 is
         // closed first. The loop opens it again when needed.
         db::FileClose(1);
         db::TableDelete("C:\\T.DAT", "S");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!db::TableIsOpen(1)) db::TableOpen("C:\\T.DAT", "S", 1, kStrLayout);
    // Gives the update and the delete a current record, whatever the case before did to the
    // position.
    db::MoveFirst(1);
    EXPECT_EQ(ErrorOf(c.write), platform::kErrPermissionDenied);
    // A refused write must not leave a transaction that can no longer be ended.
    EXPECT_EQ(ErrorOf([] { db::Commit(); }), 0);
    EXPECT_FALSE(db::TableIsOpen(2));
  }
  if (!db::TableIsOpen(1)) db::TableOpen("C:\\T.DAT", "S", 1, kStrLayout);
  // Selecting SIDX also shows that the refused IndexDrop left it in place.
  db::IndexSet(1, "SIDX");
  db::MoveFirst(1);
  EXPECT_EQ(db::RecordRetrieve(1).Text("S"), "A") << "reads go on";
  // Shuts the engine down before the bytes are compared, so that nothing it still held could reach
  // the file afterwards.
  db::EngineReset();
  EXPECT_EQ(qevtest::FileBytes(Host("T.DAT")), before) << "nothing written";
  std::filesystem::permissions(Host("T.DAT"), std::filesystem::perms::owner_all);
}

// Books another process holds locked are in use (90), not write-protected
// (70): refused while the lock stands, taken once it is gone.
TEST_F(EngineTest, ALockOfAnotherProcessRaises90AndTheWriteGoesThroughAfterIt) {
  db::TableOpen("C:\\T.DAT", "S", 1, kStrLayout);
  db::RecordInsert(1, Str("A", 1));
  // Ends the engine's own transaction; while its insert was pending, the second connection could
  // not get the write lock.
  db::Commit();
  // A second SQLite connection plays the other process.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Host("T.DAT").c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once without writing anything, and still lets others
  // read.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  db::MoveFirst(1);  // a read first: the write then cannot wait for the lock
  EXPECT_EQ(ErrorOf([] { db::RecordInsert(1, Str("B", 2)); }), platform::kErrInUse);
  // Ends the transaction the read began, so the retry starts afresh instead of carrying on from
  // the refused attempt.
  db::Rollback();
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(ErrorOf([] { db::RecordInsert(1, Str("B", 2)); }), 0);
  db::Commit();
  sqlite3_close(other);
  // "A" and the retried "B" make 2; the refused insert must not turn up as a third row.
  EXPECT_EQ(CommittedCount("T.DAT", "S"), 2);
}

TEST_F(EngineTest, TableDeleteRemovesRowsAndIndexes) {
  db::TableOpen("C:\\SUI.DAT", "KANTAN2", 1, db::kKantan2Layout);
  db::IndexCreate(1, "NOIDX", true, {"NO"});
  // One row and one index go in, so that finding neither later proves the deletion and not an
  // empty start.
  db::RecordInsert(1, db::Record(db::kKantan2Layout));
  db::FileClose(1);
  db::TableDelete("C:\\SUI.DAT", "kantan2");
  db::TableOpen("C:\\SUI.DAT", "KANTAN2", 1, db::kGenkinLayout);  // any layout: a new table
  db::MoveFirst(1);
  // MoveFirst on an empty table raises nothing; it only leaves TableEof at -1.
  EXPECT_EQ(db::TableEof(1), -1);
  EXPECT_EQ(ErrorOf([] { db::IndexSet(1, "NOIDX"); }), platform::kErrIndexNotFound);
}

// The description is read back by path and table name, with no file number open.
TEST_F(EngineTest, StoredLayoutAndIndexesDescribeTheTable) {
  db::TableOpen("C:\\SUI.DAT", "GENKA", 1, db::kGenkaLayout);
  // Names given in lower case come back in the layout's spelling, as the column check below
  // expects.
  db::IndexCreate(1, "KESIDX", false, {"syur", "syutn", "syutt", "no"});
  db::TableOpen("C:\\SUI.DAT", "DORNUI", 2, db::kDornuiLayout);
  db::FileClose(0);
  db::RecordLayout stored = db::StoredLayout("C:\\SUI.DAT", "genka");
  EXPECT_EQ(stored.size(), 127u);
  std::vector<db::IndexDef> ix = db::StoredIndexes("C:\\SUI.DAT", "GENKA");
  ASSERT_EQ(ix.size(), 1u);
  EXPECT_EQ(ix[0].name, "KESIDX");
  EXPECT_EQ(ix[0].columns, (std::vector<std::string>{"SYUR", "SYUTN", "SYUTT", "NO"}));
  // Tables are listed in the order they were created, not by name: DORNUI would otherwise come
  // first.
  EXPECT_EQ(db::StoredTables("C:\\SUI.DAT"), (std::vector<std::string>{"GENKA", "DORNUI"}));
  // An unknown table gives a layout without columns instead of an error.
  EXPECT_TRUE(db::StoredLayout("C:\\SUI.DAT", "NONE").columns().empty());
}

}  // namespace
