// Where both tools take their data directory from: QEV.DER's items as the
// file holds them, the typed path when it is missing or names no books, and
// the DataPath the tools hand on.
#include "vendosk_fixture.h"

namespace vendosktest {
namespace {

const char8_t* const kJournal = u8"table TOU.DAT GENKIN\nrow NO=5 TUK=4 HIN=1 KAM=\"640\" GAM=\"現金出納簿\"\n";

class DerTest : public VendoskTest {
 protected:
  void SetUp() override {
    VendoskTest::SetUp();
    Build(std::u8string(kFirstVersion));
    platform::SetDataPath("C:\\MENU\\");  // what the main menu had
  }
  // Fresh books for the next case.
  void Rebuild() {
    db::EngineReset();
    for (const char* f : {"SUI.DAT", "TOU.DAT"}) std::filesystem::remove(dir_ / "DATA" / f);
    Build(std::u8string(kFirstVersion));
  }
  bool Showed(int row, const std::string& text) const {
    for (const auto& screen : waits_)
      if (screen[size_t(row - 1)].find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(DerTest, TheRepairTakesLineOneAndHandsOnLineFour) {
  struct Case {
    const char* name;
    const char* der;  // nullptr: no file
    bool refused, asked;
    const char* dataPath;  // after the hand-over
  } const cases[] = {
      {"no file", nullptr, false, true, "C:\\MENU\\"},
      {"lines 1 and 4", "C:\\DATA\\\r\n\r\n\r\nC:\\BOOKS\\\r\n", false, false, "C:\\BOOKS\\"},
      {"an empty file", "", true, true, "C:\\MENU\\"},
      {"line 1 alone", "C:\\DATA\\\r\n", false, false, "C:\\MENU\\"},
      {"commas end the items", "C:\\DATA\\,C:\\X\\\r\nA,B\r\n\r\nC:\\BOOKS\\,1\r\n", false, false, "C:\\BOOKS\\"},
      {"blanks and quotes around", "  \"C:\\DATA\\\" \r\n\r\n\r\n \"C:\\BOOKS\\\"\r\n", false, false, "C:\\BOOKS\\"},
      {"a Ctrl-Z ends the file", "C:\\DATA\\\r\n\x1a\r\n\r\nC:\\BOOKS\\\r\n", false, false, "C:\\MENU\\"},
      {"a blank line 4", "C:\\DATA\\\r\n\r\n\r\n   \r\n", false, false, "C:\\MENU\\"},
      // TableOpen would make a TOU.DAT there and the repair would report
      // success on books it never looked at.
      {"line 1 without TOU.DAT", "C:\\NONE\\\r\n\r\n\r\nC:\\BOOKS\\\r\n", true, true, "C:\\BOOKS\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir_ / "QEV.DER");
    if (c.der) Der(c.der);
    waits_.clear();
    WatchWaits();
    std::string script = "enter\n";
    if (c.refused) script += "enter\n";
    if (c.asked) script += "text C:\\DATA\\\nenter\n";
    script += "enter\n";
    const Outcome o = Repair(script);
    EXPECT_EQ(o.end, End::Chain);
    EXPECT_EQ(o.chained, "QEV.EXE");
    EXPECT_EQ(platform::DataPath(), c.dataPath);
    EXPECT_EQ(Showed(16, U(u8"TOU.DAT のあるフルパスを入れて下さい")), c.asked);
    EXPECT_EQ(Showed(18, U(u8"間違いです再度フルパスの入力（ディレクトリーでは最後に \\マークを）")), c.refused);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "NONE"));
    EXPECT_FALSE(AnyFileOpen());
    ProgramRestart();
    platform::SetDataPath("C:\\MENU\\");
  }
}

TEST_F(DerTest, TheUpgradeShowsLineOneForAConfirmationAndHandsItOn) {
  struct Case {
    const char* name;
    const char* der;    // line 1 of QEV.DER; nullptr: no file
    std::string keys;  // after "run"
    bool asked, refused;
  } const cases[] = {
      {"confirmed", "C:\\DATA\\", "key 1\n", false, false},
      {"any key but 2 confirms", "C:\\DATA\\", "key x\n", false, false},
      {"2 asks", "C:\\NONE\\", "key 2\ntext C:\\DATA\\\nenter\n", true, false},
      {"no file", nullptr, "text C:\\DATA\\\nenter\n", true, false},
      {"no SUI.DAT there", "C:\\NONE\\", "key 1\nkey 1\ntext C:\\DATA\\\nenter\n", true, true},
      {"no final backslash", nullptr, "text C:\\DATA\nenter\nkey 1\ntext C:\\DATA\\\nenter\n", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    std::filesystem::remove(dir_ / "QEV.DER");
    if (c.der) Der(std::string(c.der) + "\r\n");
    waits_.clear();
    WatchWaits();
    const Outcome o = Upgrade("key 1\n" + c.keys + "enter\nenter\n");
    EXPECT_EQ(o.end, End::Chain);
    EXPECT_EQ(platform::DataPath(), kData);
    if (c.der) {
      EXPECT_TRUE(Showed(10, U(u8"   『SUI.DAT』のあるパス名は") + c.der));
    }
    EXPECT_EQ(Showed(15, U(u8"    パス名")), c.asked);
    EXPECT_EQ(Showed(23, U(u8"に『SUI.DAT』がありません。やり直し！")), c.refused);
    EXPECT_EQ(db::StoredIndexes(Sui(), "giskenosi").size(), 4u);  // it ran on C:\DATA\.
    ProgramRestart();
    platform::SetDataPath("C:\\MENU\\");
  }
}

TEST_F(DerTest, StoppingAtTheRefusalEndsWithNothingMade) {
  Der("C:\\NONE\\\r\n");
  const std::string before = Books();
  // The repair: Esc at the refusal; the upgrade: 2 at the run-or-stop question.
  Outcome o = Repair("enter\nesc\n");
  EXPECT_EQ(o.end, End::ProgramEnd);
  EXPECT_EQ(o.status, 0);
  ProgramRestart();
  o = Upgrade("key 1\nkey 1\nkey 2\n");
  EXPECT_EQ(o.end, End::ProgramEnd);
  EXPECT_EQ(o.status, 0);
  EXPECT_FALSE(AnyFileOpen());
  EXPECT_EQ(Books(), before);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "NONE"));
  EXPECT_EQ(platform::DataPath(), "C:\\MENU\\");
}

}  // namespace
}  // namespace vendosktest
