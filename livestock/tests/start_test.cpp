// Start-up and leaving: the kind dialog that asks until a kind is chosen,
// the hand-overs of menu 1, and an engine error that ends the program.
#include <cstring>
#include <filesystem>

#include "livestock_fixture.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "ui/window.h"

namespace {

using livestocktest::LivestockTest;

TEST_F(LivestockTest, TheKindDialogAsksAgainUntilAKindIsChosen) {
  Build(u8"");
  // Esc, then a menu choice (the free space) while the dialog is open.
  const std::string asked = "esc\ngrph\nkey m\nkey a\n";
  Outcome o = ProgramTest::Run([] { livestock::LivestockLedgerStart(); }, asked);
  ASSERT_EQ(o.end, End::ScriptUsedUp);
  EXPECT_TRUE(qevtest::ScreenShows(u8"家畜の種類を選択"));
  EXPECT_FALSE(qevtest::ScreenShows(u8"空き容量"));
  EXPECT_TRUE(Rows("DORNUI").empty()) << "nothing is loaded before a kind is chosen";
  EXPECT_TRUE(base::IsBlank(L().kind));
  TearDown();
  SetUp();

  // Up from the first kind wraps to the last.
  Build(u8"");
  ProgramTest::Run([] { livestock::LivestockLedgerStart(); }, asked + "up\nenter\n");
  EXPECT_EQ(base::TrimRight(L().kind), platform::Sj(u8"種雄豚"));
  EXPECT_EQ(Rows("DORNUI").size(), 9u);
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_FALSE(qevtest::ScreenShows(u8"空き容量"));
}

TEST_F(LivestockTest, AnotherKindFromTheMenuLoadsItsPage) {
  Build(u8"table SUI.DAT DORNUI\n"
        u8"row NO=1 NAM=\"はな\" GAM=\"乳用牛\" KMOT=100\n"
        u8"row NO=2 NAM=\"もも\" GAM=\"繁殖和牛\" KMOT=200\n");
  Start(1, "f1\ndown\nenter\n");
  EXPECT_EQ(base::TrimRight(L().kind), platform::Sj(u8"繁殖和牛"));
  EXPECT_EQ(SlotNo(1), 2);
  EXPECT_EQ(Cells(6, 4, 4), U(u8"もも"));
  EXPECT_EQ(Cells(24, 39, 7), "    200");
  // Esc keeps the kind and its page.
  Continue("f1\nesc\n");
  EXPECT_EQ(SlotNo(1), 2);
}

TEST_F(LivestockTest, MenuOneHandsOverToTheOtherPrograms) {
  struct Case {
    const char* keys;
    const char* program;
    bool built;  // the package has the program (the main menu ends the session)
  };
  const Case cases[] = {
      {"grph\nkey m\nkey q\n", "QEV.EXE", true},
      {"grph\nkey m\nkey z\n", "TROFE.EXE", false},
      {"grph\nkey m\nkey g\n", "VARD2.EXE", true},
      {"grph\nkey m\nkey c\n", "FESTO.EXE", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    // Not there: the missing-file box, and back to the page on Esc.
    Build(u8"");
    EXPECT_EQ(Start(2, c.keys).end, End::ScriptUsedUp);
    EXPECT_TRUE(qevtest::ScreenShows(std::string(c.program) + U(u8" フアイル")));
    TearDown();
    SetUp();
    Build(u8"");
    Start(2, std::string(c.keys) + "esc\n");
    EXPECT_EQ(ui::WindowCount(), 0);
    EXPECT_TRUE(qevtest::ScreenShows(u8"育成家畜"));
    if (c.built) {
      // The programs of the package stand beside this test.
      const std::string bin = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
      ASSERT_LT(bin.size(), sizeof platform::M().dos.hostBinDir);
      std::strcpy(platform::M().dos.hostBinDir, bin.c_str());
      ProgramFile(c.program);
      Outcome chained = Continue(c.keys);
      EXPECT_EQ(chained.end, End::Chain);
      EXPECT_EQ(chained.chained, c.program);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(LivestockTest, AnEngineErrorEndsTheProgramWithItsNumber) {
  // DORNUI without its kind index.
  ProgramTest::Build(u8"table SUI.DAT DORNUI\nindex NOIDX NO\n"
                     u8"table SUI.DAT BUMON\ntable SUI.DAT KAMOKU\ntable SUI.DAT TEKIYOU\ntable SUI.DAT IBUMON\n",
                     livestocktest::kDataPath);
  Outcome o = Start(2);
  EXPECT_EQ(o.end, End::ProgramEnd);
  EXPECT_EQ(o.status, platform::kExitUntrappedError);
  EXPECT_EQ(platform::M().session.untrappedError, platform::kErrIndexNotFound);
}

}  // namespace
