// Data sets as text: a fixture builds tables, a dump gives them back in the
// same form, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "db/engine.h"
#include "db/fixture.h"
#include "db/tables.h"
#include "db_test_util.h"

namespace {

std::string FixtureFile(const std::string& name) {
  std::filesystem::path p = std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class FixtureTest : public dbtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db::FixtureBuild(FixtureFile("sample.fix"), "C:\\");
  }
};

TEST_F(FixtureTest, DumpsInIndexOrderAndInTheTablesOwnOrder) {
  EXPECT_EQ(db::FixtureDump("C:\\TOU.DAT", "GENKIN", "NOIDX"),
            "table TOU.DAT GENKIN\n"
            "index NOIDX NO\n"
            "row NO=6 TUK=12 HIN=31 TEK=\"2年分減価償却費\" KAM=\"790\" KAN=\"減価償却費\" SYU=1001 BIK=\"\\x00\\x00\" "
            "GAM=\"整理記入\"\n"
            "row NO=12 TUK=4 HIN=1 TEK=\"肥料代\" BUM=1 KAM=\"660\" KAN=\"飼料費\" SYU=12000 GAM=\"現金出納簿\"\n");
  EXPECT_EQ(db::FixtureDump("C:\\SUI.DAT", "BUMON"),
            "table SUI.DAT BUMON\n"
            "index BUIDX BUMONO\n"
            "row BUMONO=\"02\" BUMONN=\"水稲\" NO=\"01\"\n"
            "row BUMONO=\"01\" BUMONN=\"酪農 \\\"A\\\" \\\\ 部\" NO=\"02\"\n");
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
  EXPECT_EQ(r.Amount("KIN", 7), db::Money{});
  db::TableOpen("C:\\SUI.DAT", "GENKA", 2, db::kGenkaLayout);
  db::Record a = db::RecordRetrieve(2);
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
  std::filesystem::path other = dir_.string() + ".copy";
  std::filesystem::create_directories(other);
  platform::DriveMap('D', other.string());
  db::FixtureBuild(all, "D:\\");
  std::string again;
  for (const char* file : {"TOU.DAT", "SUI.DAT"})
    for (const std::string& t : db::StoredTables(std::string("D:\\") + file))
      again += db::FixtureDump(std::string("D:\\") + file, t) + "\n";
  EXPECT_EQ(all, again);
  std::filesystem::remove_all(other);
}

TEST_F(FixtureTest, BytesWithoutAReadableFormAreEscaped) {
  db::FixtureBuild("table SUI.DAT RAW columns S:s6\nrow S=\"\\x81\\x7F\\x1Bｱ\"\n", "C:\\");
  std::string dump = db::FixtureDump("C:\\SUI.DAT", "RAW");
  EXPECT_NE(dump.find("row S=\"\\x81\\x7F\\x1Bｱ\""), std::string::npos) << dump;
  db::TableOpen("C:\\SUI.DAT", "RAW", 1, db::StoredLayout("C:\\SUI.DAT", "RAW"));
  EXPECT_EQ(db::RecordRetrieve(1).Str("S"), "\x81\x7F\x1B\xB1  ");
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
    EXPECT_FALSE(db::TableIsOpen(1));
  }
}

}  // namespace
