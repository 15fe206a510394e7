// dbfixture run as a user runs it: exit statuses, what it prints and where,
// and the books it leaves. A build is all or nothing and never doubles the
// books of a directory that has them; stored names never reach the terminal
// raw; a character with no Shift-JIS form is refused with its line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/command.h"
#include "testing/golden.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using qevtest::Ran;

Ran Dbfixture(const std::vector<std::string>& args) { return qevtest::CommandRun(DBFIXTURE, args); }

class DbfixtureTest : public ::testing::Test {
 protected:
  std::string Fixture(const std::string& name, const std::string& text) {
    std::ofstream(dir_.Host(name), std::ios::binary) << text;
    return dir_.Host(name);
  }
  std::string Data() const { return dir_.Host("data"); }
  // The directory's entries with their bytes.
  std::vector<std::pair<std::string, std::string>> Books() const {
    std::vector<std::pair<std::string, std::string>> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Data(), ec))
      if (e.path().filename() != ".qev-lock")  // the session lock, not books
        out.emplace_back(e.path().filename(), fs::is_regular_file(e.path()) ? qevtest::FileBytes(e.path()) : "<dir>");
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string Dump(const std::string& file, const std::string& table) {
    Ran r = Dbfixture({"dump", Data(), file, table});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  }

  qevtest::TempDir dir_{"dbfixture"};
};

// Fixture texts are UTF-8 (narrow literals here are the machine's Shift-JIS).
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

const std::string kFarm = U8(u8"table SUI.DAT BUMON\n"
                             u8"row BUMONO=\" 1\" BUMONN=\"水稲\"\n"
                             u8"table TOU.DAT TROFE\n"
                             u8"row NO=6 SNO=1 MID=\"減価償\"\n");

TEST_F(DbfixtureTest, HelpGoesToStandardOutput) {
  for (const char* flag : {"--help", "-h"}) {
    SCOPED_TRACE(flag);
    Ran r = Dbfixture({flag});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("usage: dbfixture build [--replace] FIXTURE... DATADIR\n"), std::string::npos) << r.out;
  }
  Ran wrong = Dbfixture({"bulid"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_NE(wrong.err.find("usage:"), std::string::npos);
}

// A directory that holds books is refused, whichever file it holds, and
// keeps them byte for byte; --replace puts the new books in their place
// whole, the old journal with them gone.
TEST_F(DbfixtureTest, ABuildNeverDoublesTheBooks) {
  const std::string farm = Fixture("farm.fix", kFarm);
  ASSERT_EQ(Dbfixture({"build", farm, Data()}).status, 0);
  const auto built = Books();
  ASSERT_EQ(built.size(), 2u);
  EXPECT_EQ(built[0].first, "SUI.DAT");
  EXPECT_EQ(built[1].first, "TOU.DAT");

  struct Case {
    const char* what;
    std::string fixture;
  };
  const std::vector<Case> cases = {
      {"the same fixture again", farm},
      {"a fixture of TOU.DAT alone", Fixture("tou.fix", "table TOU.DAT TROFE\nrow NO=7\n")},
      {"a fixture of a third file only", Fixture("other.fix", "table OTHER.DAT TROFE\nrow NO=7\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ran r = Dbfixture({"build", c.fixture, Data()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("already holds books (SUI.DAT)"), std::string::npos) << r.err;
    EXPECT_EQ(Books(), built);
  }

  fs::rename(dir_.Host("data/SUI.DAT"), dir_.Host("data/sui.dat"));
  EXPECT_EQ(Dbfixture({"build", farm, Data()}).status, 1) << "DOS names ignore case";
  fs::rename(dir_.Host("data/sui.dat"), dir_.Host("data/SUI.DAT"));

  std::ofstream(dir_.Host("data/SUI.DAT-journal"), std::ios::binary) << std::string(512, 'j');
  Ran r = Dbfixture({"build", "--replace", Fixture("new.fix", "table SUI.DAT BUMON\nrow BUMONO=\" 2\"\n"), Data()});
  EXPECT_EQ(r.status, 0) << r.err;
  const auto replaced = Books();
  ASSERT_EQ(replaced.size(), 2u) << "no journal, no build directory left";
  EXPECT_EQ(replaced[1], built[1]) << "TOU.DAT, which the fixture does not build, stays";
  EXPECT_EQ(Dump("SUI.DAT", "BUMON"), "table SUI.DAT BUMON\nindex BUIDX BUMONO\nrow BUMONO=\" 2\"\n");
}

// Books a session has open are never replaced under it: its later commits
// would go into the file taken away.
TEST_F(DbfixtureTest, BooksInUseByASessionAreNotReplaced) {
  const std::string farm = Fixture("farm.fix", kFarm);
  ASSERT_EQ(Dbfixture({"build", farm, Data()}).status, 0);
  const auto built = Books();
  const int session = ::open(dir_.Host("data/.qev-lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(session, 0);
  ASSERT_EQ(flock(session, LOCK_EX | LOCK_NB), 0);
  Ran r = Dbfixture({"build", "--replace", Fixture("new.fix", "table SUI.DAT BUMON\nrow BUMONO=\" 2\"\n"), Data()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("in use by another session"), std::string::npos) << r.err;
  EXPECT_EQ(Books(), built);
  ::close(session);
  EXPECT_EQ(Dbfixture({"build", "--replace", dir_.Host("new.fix"), Data()}).status, 0) << "free again once it ends";
}

// A fixture that fails anywhere, in its second file included, leaves the
// directory as it was: new, or holding its books.
TEST_F(DbfixtureTest, AFailedBuildWritesNothing) {
  const std::string farm = Fixture("farm.fix", kFarm);
  const std::string bad = Fixture("bad.fix", "table SUI.DAT GENKA\nrow NO=1\nrow NO=x\n");
  Ran r = Dbfixture({"build", farm, bad, Data()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("bad.fix: line 3: "), std::string::npos) << r.err;
  EXPECT_TRUE(Books().empty());

  ASSERT_EQ(Dbfixture({"build", farm, Data()}).status, 0);
  const auto built = Books();
  EXPECT_EQ(Dbfixture({"build", "--replace", farm, bad, Data()}).status, 1);
  EXPECT_EQ(Books(), built);
}

TEST_F(DbfixtureTest, ACharacterWithoutAShiftJisFormIsRefusedWithItsLine) {
  struct Case {
    const char* what;
    std::string text;
    std::string character;
  };
  const std::vector<Case> cases = {
      {"an emoji", U8(u8"MEIS=\"牛🐄舎\""), U8(u8"🐄")},
      {"an accented letter", U8(u8"MEIS=\"café\""), U8(u8"é")},
      {"after an escape", U8(u8"MEIS=\"\\x41é\""), U8(u8"é")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Data());
    Ran r = Dbfixture({"build", Fixture("k.fix", "table SUI.DAT GENKA\nrow NO=1\nrow NO=2 " + c.text + "\n"), Data()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("k.fix: line 3: \"" + c.character + "\" has no Shift-JIS form"), std::string::npos) << r.err;
    EXPECT_TRUE(Books().empty());
  }
  EXPECT_EQ(
      Dbfixture({"build", Fixture("ok.fix", U8(u8"table SUI.DAT GENKA\nrow NO=1 MEIS=\"Ｑ？〜①\"\n")), Data()}).status,
      0)
      << "full-width forms, the wave dash and the NEC circled digits have one";
}

// Names stored by another tool come out quoted, their control bytes as
// escapes: an OSC title or a clear-screen in a name never reaches the
// terminal. A table whose catalogue holds such names is damaged, told
// without them.
TEST_F(DbfixtureTest, StoredNamesAreEscaped) {
  ASSERT_EQ(Dbfixture({"build", Fixture("farm.fix", kFarm), Data()}).status, 0);
  auto sql = [&](const char* text) { qevtest::ForeignSql(dir_.Host("data/SUI.DAT"), text); };
  sql("UPDATE _qev_tables SET name=char(27)||']0;pwned'||char(7)||char(27)||'[2J';");
  Ran tables = Dbfixture({"tables", Data(), "SUI.DAT"});
  EXPECT_EQ(tables.status, 0);
  EXPECT_EQ(tables.out, "\"\\x1B]0;pwned\\x07\\x1B[2J\"\n");
  for (const char* change :
       {"UPDATE _qev_tables SET name='BUMON'", "UPDATE _qev_indexes SET name='N'||char(13)||char(27)||'[1A'",
        "UPDATE _qev_columns SET name=char(27)||'[31m' WHERE tbl='BUMON' AND pos=1"}) {
    sql(change);
    Ran dump = Dbfixture({"dump", Data(), "SUI.DAT", "BUMON"});
    if (std::string(change).find("char(27)") == std::string::npos) {
      EXPECT_EQ(dump.status, 0) << dump.err;
      continue;
    }
    SCOPED_TRACE(change);
    EXPECT_EQ(dump.status, 1);
    EXPECT_EQ(dump.out, "");
    EXPECT_NE(dump.err.find("error 88: BUMON: damaged catalogue"), std::string::npos) << dump.err;
    EXPECT_EQ(dump.err.find('\x1B'), std::string::npos) << dump.err;
  }
}

}  // namespace
