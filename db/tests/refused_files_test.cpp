// Files and stored values the engine refuses: a file that is not one of this
// system's is refused by what its header says, before anything could change
// it; a stored value outside its column's type or range, or a catalogue
// entry outside what a layout can hold, makes the file damaged (88) at open
// or at read instead of reading as something else.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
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
namespace fs = std::filesystem;

using RefusedFileTest = qevtest::DriveTest;

const db::RecordLayout kLayout{db::ColI16("NO"), db::ColI32("N"), db::ColMoney("M"), db::ColStr("S", 4),
                               db::ColI16("A", 3)};

void WriteBytes(const std::string& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Every file of the directory with its bytes.
std::vector<std::pair<std::string, std::string>> Files(const fs::path& dir) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& e : fs::directory_iterator(dir)) out.emplace_back(e.path().filename(), qevtest::FileBytes(e.path()));
  std::sort(out.begin(), out.end());
  return out;
}

// Each file is refused with 88 and the directory holds afterwards exactly
// what it held: the same files with the same bytes, nothing beside them.
TEST_F(RefusedFileTest, AFileNotOfThisSystemIsRefusedUnchanged) {
  std::mt19937 rng(11);
  std::string noise(8192, '\0');
  for (char& c : noise) c = char(rng());
  db::TableOpen("C:\\OURS.DAT", "T", 1, kLayout);
  db::RecordInsert(1, db::Record(kLayout));
  db::FileClose(1);
  const std::string ours = qevtest::FileBytes(Host("OURS.DAT"));
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  const std::vector<Case> cases = {
      {"an empty file", [](const std::string& f) { WriteBytes(f, ""); }},
      {"one byte", [](const std::string& f) { WriteBytes(f, "x"); }},
      {"random bytes", [&](const std::string& f) { WriteBytes(f, noise); }},
      {"the first 60 bytes of one of ours", [&](const std::string& f) { WriteBytes(f, ours.substr(0, 60)); }},
      {"a foreign SQLite file",
       [](const std::string& f) { qevtest::ForeignSql(f, "CREATE TABLE T(a); INSERT INTO T VALUES(1);"); }},
      {"a foreign SQLite file in WAL mode",
       [](const std::string& f) {
         qevtest::ForeignSql(f, "PRAGMA journal_mode=WAL; CREATE TABLE T(a); INSERT INTO T VALUES(1);");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qevtest::TempDir dir("qevrefused");
    const std::string file = dir.Host("SUI.DAT");
    c.make(file);
    const auto before = Files(dir.path());
    platform::DriveMap('D', dir.path().string());
    EXPECT_EQ(ErrorOf([] { db::TableOpen("D:\\SUI.DAT", "T", 1, kLayout); }), platform::kErrDatabaseDamaged);
    EXPECT_EQ(ErrorOf([] { db::StoredTables("D:\\SUI.DAT"); }), platform::kErrDatabaseDamaged);
    EXPECT_FALSE(db::TableIsOpen(1));
    db::EngineReset();
    EXPECT_EQ(Files(dir.path()), before);
  }
}

// A file made anew is whole under its name at once, with nothing left beside
// it; it opens again as a file of this system.
TEST_F(RefusedFileTest, ANewFileIsMadeWhole) {
  db::TableOpen("C:\\NEW.DAT", "T", 1, kLayout);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"NEW.DAT"});
  db::FileClose(1);
  db::EngineReset();
  EXPECT_EQ(ErrorOf([] { db::TableOpen("C:\\NEW.DAT", "T", 1, kLayout); }), 0);
}

// Stored values changed behind the engine's back, each read as a whole
// record by RecordRetrieve.
TEST_F(RefusedFileTest, AValueOutsideItsColumnIsDamage) {
  struct Case {
    const char* what;
    std::string sql;  // on the stored row
  };
  const std::vector<Case> cases = {
      {"text in an integer column", "UPDATE T SET NO='twelve'"},
      {"a 16-bit column holding 70000", "UPDATE T SET NO=70000"},
      {"a 32-bit column holding 2^40", "UPDATE T SET N=1099511627776"},
      {"a real in an amount column", "UPDATE T SET M=1.5"},
      {"text in a string column", "UPDATE T SET S='ABCD'"},
      {"a string of another width", "UPDATE T SET S=x'41424344FF'"},
      {"an array of another size", "UPDATE T SET A=x'0100'"},
      {"a NULL", "UPDATE T SET M=NULL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db::TableOpen("C:\\V.DAT", "T", 1, kLayout);
    db::Record r(kLayout);
    r.SetI16("NO", 7);
    r.SetStr("S", "ok");
    db::RecordInsert(1, r);
    db::FileClose(1);
    db::EngineReset();
    // NOT NULL columns: the NULL goes in through a copy of the table without
    // the constraint.
    if (std::string(c.sql).find("NULL") != std::string::npos)
      qevtest::ForeignSql(Host("V.DAT"), "PRAGMA writable_schema=ON;"
                                         "UPDATE sqlite_master SET sql=replace(sql, 'NOT NULL', '') WHERE name='T';");
    qevtest::ForeignSql(Host("V.DAT"), c.sql);
    const std::string before = qevtest::FileBytes(Host("V.DAT"));
    db::TableOpen("C:\\V.DAT", "T", 1, kLayout);
    db::MoveFirst(1);
    EXPECT_EQ(ErrorOf([] { db::RecordRetrieve(1); }), platform::kErrDatabaseDamaged);
    db::FileClose(1);
    db::EngineReset();
    EXPECT_EQ(qevtest::FileBytes(Host("V.DAT")), before) << "nothing written back";
    fs::remove(Host("V.DAT"));
  }
}

// Catalogue entries outside what a layout can hold make the table damaged at
// its open, before any record buffer is sized from them.
TEST_F(RefusedFileTest, ACatalogueOutsideSaneLimitsIsDamage) {
  struct Case {
    const char* what;
    std::string sql;
  };
  const std::vector<Case> cases = {
      {"a string width of 2^31", "UPDATE _qev_columns SET width=2147483648 WHERE name='S'"},
      {"a string width of 0", "UPDATE _qev_columns SET width=0 WHERE name='S'"},
      {"a 16-bit column of 3 bytes", "UPDATE _qev_columns SET width=3 WHERE name='NO'"},
      {"an amount of 4 bytes", "UPDATE _qev_columns SET width=4 WHERE name='M'"},
      {"an array of no values", "UPDATE _qev_columns SET count=0 WHERE name='A'"},
      {"an array of 2^20 values", "UPDATE _qev_columns SET count=1048576 WHERE name='A'"},
      {"a string array", "UPDATE _qev_columns SET count=2 WHERE name='S'"},
      {"an unknown type", "UPDATE _qev_columns SET type=9 WHERE name='N'"},
      {"a width as text", "UPDATE _qev_columns SET width='eight' WHERE name='M'"},
      {"a position missing", "DELETE FROM _qev_columns WHERE name='N'"},
      {"a column named twice", "UPDATE _qev_columns SET name='NO' WHERE name='N'"},
      {"a column name with an escape", "UPDATE _qev_columns SET name=char(27)||'[2J' WHERE name='N'"},
      {"an index name with a quote", "UPDATE _qev_indexes SET name='NO\"IDX'"},
      {"a table name of another table", "UPDATE _qev_tables SET name='U'"},
      {"index columns not numbers", "UPDATE _qev_indexes SET cols='0x'"},
      {"index columns empty", "UPDATE _qev_indexes SET cols=''"},
      {"an index column out of range", "UPDATE _qev_indexes SET cols='0,5'"},
      {"a highest rid at the end of the integers", "UPDATE _qev_rids SET high=9223372036854775807"},
      {"a negative highest rid", "UPDATE _qev_rids SET high=-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db::TableOpen("C:\\V.DAT", "T", 1, kLayout);
    db::IndexCreate(1, "NOIDX", false, {"NO"});
    db::RecordInsert(1, db::Record(kLayout));
    db::FileClose(1);
    db::EngineReset();
    qevtest::ForeignSql(Host("V.DAT"), c.sql);
    EXPECT_EQ(ErrorOf([] { db::TableOpen("C:\\V.DAT", "T", 1, kLayout); }), platform::kErrDatabaseDamaged);
    EXPECT_FALSE(db::TableIsOpen(1));
    db::EngineReset();
    fs::remove(Host("V.DAT"));
  }
}

}  // namespace
