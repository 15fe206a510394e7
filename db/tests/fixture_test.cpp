// Data sets as text: a fixture builds tables, a dump gives them back in the
// same form, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "db/engine.h"
#include "db/fixture.h"
#include "db/tables.h"
#include "platform/dos.h"
#include "testing/temp_dir.h"

namespace {

// Checks the text form of data sets both ways: FixtureBuild turns text into tables and FixtureDump
// turns a table back into text. Before each test the shared fixture builds sample.fix on drive C:,
// so TOU.DAT and SUI.DAT start out filled. The tests then compare dumps with literal text, read
// records through the engine, or build a dump again and compare the results. The helper here turns
// u8 literals into the plain strings such comparisons need.
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// Looks in the fixtures folder beside this source file, so the source tree must be present at run
// time. Reading is binary to keep line ends unchanged; a file that cannot be opened gives an empty
// string, not an error.
std::string FixtureFile(const std::string& name) {
  std::filesystem::path p = std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class FixtureTest : public qevtest::DriveTest {
 protected:
  // The base set-up goes first because the build writes to the C: drive it provides.
  void SetUp() override {
    DriveTest::SetUp();
    db::FixtureBuild(FixtureFile("sample.fix"), "C:\\");
  }
};

TEST_F(FixtureTest, DumpsInIndexOrderAndInTheTablesOwnOrder) {
  // With an index named, rows follow it: NO 6 before NO 12. BUM appears only in the row that has a
  // value for it.
  EXPECT_EQ(db::FixtureDump("C:\\TOU.DAT", "GENKIN", "NOIDX"),
            U8(u8"table TOU.DAT GENKIN\n"
               u8"index NOIDX NO\n"
               u8"row NO=6 TUK=12 HIN=31 TEK=\"2年分減価償却費\" KAM=\"790\" KAN=\"減価償却費\" SYU=1001 BIK=\"\\x00\\x00\" "
               u8"GAM=\"整理記入\"\n"
               u8"row NO=12 TUK=4 HIN=1 TEK=\"肥料代\" BUM=1 KAM=\"660\" KAN=\"飼料費\" SYU=12000 GAM=\"現金出納簿\"\n"));
  // Without an index the table's own order holds, "02" before "01". Quotes and backslashes inside
  // a value are escaped.
  EXPECT_EQ(db::FixtureDump("C:\\SUI.DAT", "BUMON"),
            U8(u8"table SUI.DAT BUMON\n"
               u8"index BUIDX BUMONO\n"
               u8"row BUMONO=\"02\" BUMONN=\"水稲\" NO=\"01\"\n"
               u8"row BUMONO=\"01\" BUMONN=\"酪農 \\\"A\\\" \\\\ 部\" NO=\"02\"\n"));
  // WORK spells out its columns in the heading. Zero fields are left out, as are zeros at the end
  // of an array (KIN=1,2 of three), but leading zeros stay to keep the place: 0,0,5.
  EXPECT_EQ(db::FixtureDump("C:\\SUI.DAT", "WORK"),
            "table SUI.DAT WORK columns NO:i16 NAME:s4 TOTAL:i32 KIN:money[3]\n"
            "index none\n"
            "row NO=1 NAME=\"AB\" TOTAL=-70000 KIN=1,2\n"
            "row NAME=\"\" KIN=0,0,5\n");
}

TEST_F(FixtureTest, BuildsTheRecordsItDescribes) {
  db::TableOpen("C:\\TOU.DAT", "BUNSEKISOUKATU", 1, db::kBunsekisoukatuLayout);
  db::IndexSet(1, "NOIDX");
  db::SeekEqual(1, {int16_t(85)});
  db::Record r = db::RecordRetrieve(1);
  EXPECT_EQ(r.Text("KAMOKU"), "変動費");
  EXPECT_EQ(r.Amount("KIN", 0), db::Money{});
  EXPECT_EQ(r.Amount("KIN", 1), db::Money::Raw(15002500));
  EXPECT_EQ(r.Amount("KIN", 2), db::Money::Yen(-3));
  // Array elements the text does not give are zero.
  EXPECT_EQ(r.Amount("KIN", 7), db::Money{});
  db::TableOpen("C:\\SUI.DAT", "GENKA", 2, db::kGenkaLayout);
  db::Record a = db::RecordRetrieve(2);
  // Two kinds of empty string stay apart: HAIN is five blanks, BIKOU thirty zero bytes.
  EXPECT_EQ(a.Str("HAIN"), "     ");
  EXPECT_EQ(a.Str("BIKOU"), std::string(30, '\0'));
  EXPECT_EQ(a.Amount("SYUT"), db::Money::Yen(1000000));
}

// Every table dumped, built again elsewhere and dumped again is the same.
TEST_F(FixtureTest, DumpBuildDumpIsTheSame) {
  std::string all;
  for (const char* file : {"TOU.DAT", "SUI.DAT"})
    for (const std::string& t : db::StoredTables(std::string("C:\\") + file))
      all += db::FixtureDump(std::string("C:\\") + file, t) + "\n";
  // A folder beside the test's own, not inside it, so it has to be removed separately at the end.
  std::filesystem::path other = dir_.string() + ".copy";
  std::filesystem::create_directories(other);
  platform::DriveMap('D', other.string());
  // One text may hold many tables. Their headings name the file without a drive, so the second
  // argument alone decides where they are built.
  db::FixtureBuild(all, "D:\\");
  std::string again;
  for (const char* file : {"TOU.DAT", "SUI.DAT"})
    for (const std::string& t : db::StoredTables(std::string("D:\\") + file))
      again += db::FixtureDump(std::string("D:\\") + file, t) + "\n";
  EXPECT_EQ(all, again);
  std::filesystem::remove_all(other);
}

// Any bytes survive a dump and a build: what has no readable form is
// written as an escape.
TEST_F(FixtureTest, EveryByteSurvivesDumpAndBuild) {
  const db::RecordLayout layout{db::ColI16("NO"), db::ColStr("S", 256)};
  db::TableOpen("C:\\SUI.DAT", "RAW", 1, layout);
  std::vector<std::string> values;
  std::string all;
  for (int b = 0; b < 256; ++b) all += char(b);
  values.push_back(all);
  values.push_back("\x81\x7F\x82\xA0\x9F\xFD\xFC\x40\xE0");  // lead bytes with good and bad trail bytes
  // The length is given because the zero bytes would otherwise end the string after "ab".
  values.push_back(std::string("ab\0\0  ", 6));
  for (size_t i = 0; i < values.size(); ++i) {
    db::Record r(layout);
    r.SetI16("NO", int16_t(i));
    r.SetStr("S", values[i]);
    db::RecordInsert(1, r);
  }
  // The table must be closed here, or the TableDelete below would be refused.
  db::FileClose(1);
  std::string dump = db::FixtureDump("C:\\SUI.DAT", "RAW");
  EXPECT_NE(dump.find("\\x00\\x01"), std::string::npos) << dump;
  EXPECT_EQ(dump.find('\x1B'), std::string::npos) << "control bytes are escaped";
  // Removes the original, so the rows read afterwards can only come from the dump.
  db::TableDelete("C:\\SUI.DAT", "RAW");
  db::FixtureBuild(dump, "C:\\");
  db::TableOpen("C:\\SUI.DAT", "RAW", 1, layout);
  // No index is set, so rows come in insertion order and i matches the value. Short values are
  // stored filled to 256 bytes, hence the padding before comparing.
  for (size_t i = 0; i < values.size(); ++i, db::MoveNext(1))
    EXPECT_EQ(db::RecordRetrieve(1).Str("S"), db::PadBlanks(values[i], 256)) << i;
}

TEST_F(FixtureTest, ErrorsNameTheirLine) {
  struct Case {
    const char* text;
    int line;
  };
  for (const Case& c : std::vector<Case>{{"table TOU.DAT GENKIN\n\nrow NOPE=1\n", 3},
                                         {"row NO=1\n", 1},
                                         {"table TOU.DAT NOSUCH\n", 1},
                                         {"table TOU.DAT TROFE\nrow MID=\"1234567\"\n", 2},
                                         {"table TOU.DAT TROFE\nrow NO=40000\n", 2},
                                         {"table TOU.DAT TROFE\nrow NO=\"6\"\n", 2},
                                         {"table TOU.DAT TROFE\nrow MID=\"open\n", 2},
                                         {"table TOU.DAT TROFE\nrow NO=1\nindex X NO\n", 3},
                                         {"# fine\nfrobnicate\n", 2}}) {
    try {
      db::FixtureBuild(c.text, "C:\\");
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const db::FixtureError& e) {
      EXPECT_EQ(e.line(), c.line) << c.text << ": " << e.what();
    }
    // Several cases fail only after their table line was accepted, so the build must also close
    // what it had opened by then.
    for (int n = 1; n <= db::kFileNoMax; ++n) EXPECT_FALSE(db::TableIsOpen(n)) << "left open: " << n;
  }
}

}  // namespace
