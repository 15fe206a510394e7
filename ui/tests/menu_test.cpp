#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/dump.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "platform/text.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace {

using platform::Sj;

struct Choice {
  int menu = 0, item = 0;
  bool operator==(const Choice&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Choice& c) { return os << "(" << c.menu << "," << c.item << ")"; }

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::MachineCreatePrivate();
    platform::MouseAttach(true);
    ui::ScreenModuleReset();
    ui::MenuModuleReset();
    ui::ProgramEndHandlerSet([](int status) { throw ui::ProgramEnded{status}; });
    ui::LibraryTablesAllocate();
    ui::ProgramStart();
  }
  void TearDown() override { ui::ProgramEndHandlerSet(nullptr); }

  // Title 1 holds every kind of item; title 3 has none.
  static void DefineMenus() {
    ui::MenuItemSet(1, 0, 1, Sj(u8"表示(V)"), 6);
    ui::MenuItemSet(1, 1, 1, Sj(u8"一覧表(L)"), 8);
    ui::MenuItemSet(1, 2, 1, Sj(u8"集計表(T)"), 8);
    ui::MenuItemSet(1, 3, 1, "-", 0);
    ui::MenuItemSet(1, 4, 0, Sj(u8"グラフ(G)"), 8);
    ui::MenuItemSet(1, 5, 2, Sj(u8"明細付き(D)"), 10);
    ui::MenuItemSet(2, 0, 1, Sj(u8"移動(M)"), 6);
    ui::MenuItemSet(2, 1, 1, Sj(u8"再起動(R)"), 8);
    ui::MenuItemSet(2, 2, 1, Sj(u8"他へ(B)"), 6);
    ui::MenuItemSet(3, 0, 1, Sj(u8"空(E)"), 4);
    ui::MenuItemSet(4, 0, 1, Sj(u8"終了(Q)"), 6);
    ui::MenuItemSet(4, 1, 1, Sj(u8"終了する(Q)"), 10);
    ui::ShortcutSet(1, 1, ui::ExtendedKey(ui::key::F1));
    ui::ShortcutSet(1, 2, ui::ExtendedKey(ui::key::F2));
    ui::ShortcutSet(1, 5, ui::ExtendedKey(ui::key::F3));
    ui::ShortcutSet(1, 4, ui::ExtendedKey(ui::key::F4));
    ui::MenuBarFinish();
  }

  // Keys through MenuKey until a choice or the end of the script.
  static Choice Run(const std::string& script, std::vector<std::string>* keys = nullptr) {
    platform::ScriptLoad(script);
    platform::ScriptWatchdog(true);
    try {
      for (;;) {
        const std::string k = ui::MenuKey();
        if (k == "menu") {
          Choice c;
          c.menu = ui::MenuQuery(0);
          c.item = ui::MenuQuery(1);
          return c;
        }
        if (keys && !k.empty()) keys->push_back(k);
      }
    } catch (const platform::SessionEnd&) {
      return {};
    }
  }

  static std::string Frame(int left, int mid, int right, int inner) {
    return ui::BoxChar(left) + std::string(static_cast<size_t>(inner), ui::BoxChar(mid)[0]) + ui::BoxChar(right);
  }
  static std::string Pad(const std::string& s, size_t n = 80) { return s + std::string(n - s.size(), ' '); }
};

TEST_F(MenuTest, LayoutPlacesTitlesAndPullDowns) {
  DefineMenus();
  struct Expect {
    int menu, state, start, end, left, right, bottom, width;
  };
  const Expect expected[] = {
      {1, 1, 2, 10, 1, 18, 9, 11},     // five items, the widest 11 bytes
      {2, 1, 11, 19, 10, 27, 6, 9},
      {3, 0, 20, 26, 19, 0, 4, 0},     // no items: shown disabled
      {4, 1, 27, 35, 26, 43, 5, 11},
      {5, -1, 0, 0, 0, 0, 0, 0},
  };
  for (const Expect& e : expected) {
    const ui::MenuTitleRecord& t = ui::MenuTitle(e.menu);
    EXPECT_EQ(t.state, e.state) << e.menu;
    EXPECT_EQ(t.titleStart, e.start) << e.menu;
    EXPECT_EQ(t.titleEnd, e.end) << e.menu;
    EXPECT_EQ(t.pullDownLeft, e.left) << e.menu;
    EXPECT_EQ(t.pullDownRight, e.right) << e.menu;
    EXPECT_EQ(t.pullDownBottom, e.bottom) << e.menu;
    EXPECT_EQ(t.itemWidth, e.width) << e.menu;
  }
  for (int c = 1; c <= 80; ++c) {
    const int owner = c >= 2 && c <= 10 ? 1 : c >= 11 && c <= 19 ? 2 : c >= 20 && c <= 26 ? 3 : c >= 27 && c <= 35 ? 4 : 0;
    EXPECT_EQ(ui::MenuColumnOwner(c), owner) << c;
  }
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(ui::MenuItem(1, i).row, i + 2);
    EXPECT_EQ(ui::MenuItem(1, i).itemInRow, i);
  }
  EXPECT_EQ(ui::MenuItem(1, 6).itemInRow, 0);

  // Unused items leave no gap in the pull-down; re-laying out clears old rows.
  ui::MenuItemSet(1, 2, -1, "", 0);
  ui::MenuLayout();
  EXPECT_EQ(ui::MenuItem(1, 1).itemInRow, 1);
  EXPECT_EQ(ui::MenuItem(1, 2).itemInRow, 3);
  EXPECT_EQ(ui::MenuItem(1, 4).itemInRow, 5);
  EXPECT_EQ(ui::MenuItem(1, 5).itemInRow, 0);
  EXPECT_EQ(ui::MenuItem(1, 5).row, 6);
  EXPECT_EQ(ui::MenuTitle(1).pullDownBottom, 8);
}

TEST_F(MenuTest, WidePullDownsNearTheRightEdgeMoveLeft) {
  ui::MenuItemSet(1, 0, 1, "A", 1);
  ui::MenuItemSet(1, 1, 1, "x", 1);
  ui::MenuItemSet(2, 0, 1, std::string(15, 'B'), 1);
  ui::MenuItemSet(3, 0, 1, std::string(15, 'C'), 1);
  ui::MenuItemSet(4, 0, 1, std::string(15, 'D'), 1);
  ui::MenuItemSet(5, 0, 1, std::string(15, 'E'), 1);
  ui::MenuItemSet(5, 1, 1, std::string(30, 'e'), 1);
  ui::MenuLayout();
  const ui::MenuTitleRecord& t = ui::MenuTitle(5);
  EXPECT_EQ(t.titleStart, 56);
  EXPECT_EQ(t.titleEnd, 72);
  EXPECT_EQ(t.pullDownRight, 78);
  EXPECT_EQ(t.pullDownLeft, 78 - 33);
  EXPECT_EQ(ui::MenuTitle(1).pullDownRight, 18);
}

TEST_F(MenuTest, BarWiderThanTheScreenEndsTheProgram) {
  for (int m = 1; m <= 10; ++m) ui::MenuItemSet(m, 0, 1, "T", 1);
  ui::MenuLayout();
  EXPECT_EQ(ui::MenuTitle(10).titleEnd, 31);  // ten one-letter titles need 30 columns

  for (int m = 1; m <= 9; ++m) ui::MenuItemSet(m, 0, 1, "TTTTTT", 1);
  ui::MenuItemSet(10, 0, 1, "TTTTTT", 1);
  const uint32_t beeps = platform::BeepCount();
  int status = 0;
  try {
    ui::MenuLayout();  // the tenth title would end in column 81
  } catch (const ui::ProgramEnded& e) {
    status = e.status;
  }
  EXPECT_EQ(status, ui::kFatalInterfaceStatus);
  EXPECT_EQ(platform::BeepCount(), beeps + 1);
  EXPECT_EQ(platform::TextRowSjis(1), Pad(ui::kMenuBarTooWide));
  for (int r = 2; r <= 25; ++r) EXPECT_EQ(platform::TextRowSjis(r), Pad("")) << r;

  platform::MachineCreatePrivate();
  for (int m = 1; m <= 9; ++m) ui::MenuItemSet(m, 0, 1, "TTTTTT", 1);
  ui::MenuItemSet(10, 0, 1, "TTTTT", 1);  // ends in column 80
  ui::MenuLayout();
  EXPECT_EQ(ui::MenuTitle(10).titleEnd, 80);
}

TEST_F(MenuTest, ItemSetCutsTextsAndChecksStatesAndAccessLetters) {
  ui::MenuItemSet(1, 0, 1, "ABC", 9);
  EXPECT_EQ(ui::MenuTitle(1).accessPosition, 3);  // lowered to the text's length
  ui::MenuItemSet(1, 0, 1, Sj(u8"表示V"), 2);
  EXPECT_EQ(ui::MenuTitle(1).accessPosition, 0);  // on a trail byte
  ui::MenuItemSet(1, 0, 1, Sj(u8"表示V"), 5);
  EXPECT_EQ(ui::MenuTitle(1).accessPosition, 5);
  ui::MenuItemSet(1, 0, 1, "ABCDEFGHIJKLMN" + Sj(u8"漢"), 1);  // the kanji would be cut in half
  EXPECT_EQ(ui::MenuTitle(1).title, "ABCDEFGHIJKLMN ");
  ui::MenuItemSet(1, 1, 1, std::string(40, 'x'), 1);
  EXPECT_EQ(ui::MenuItem(1, 1).text, std::string(30, 'x'));

  const uint32_t beeps = platform::BeepCount();
  ui::MenuItemSet(1, 0, 2, "BAD", 1);   // a title has no tick
  ui::MenuItemSet(1, 1, 3, "BAD", 1);
  ui::MenuItemSet(11, 1, 1, "BAD", 1);  // out of range: silently nothing
  ui::MenuItemSet(1, 21, 1, "BAD", 1);
  EXPECT_EQ(platform::BeepCount(), beeps + 2);
  EXPECT_EQ(ui::MenuTitle(1).title.substr(0, 3), "ABC");
  EXPECT_EQ(ui::MenuItem(1, 1).state, 1);

  ui::MenuItemToggle(1, 1);
  EXPECT_EQ(ui::MenuItem(1, 1).state, 2);
  ui::MenuItemToggle(1, 1);
  EXPECT_EQ(ui::MenuItem(1, 1).state, 1);
  ui::MenuItemStateSet(1, 1, 0);
  ui::MenuItemToggle(1, 1);   // disabled: beep
  ui::MenuItemToggle(1, 0);   // a title: beep
  ui::MenuItemStateSet(1, 2, 1);  // unused item: beep
  ui::MenuItemStateSet(1, 0, 2);  // bad title state: beep
  EXPECT_EQ(ui::MenuItem(1, 1).state, 0);
  EXPECT_EQ(ui::MenuItem(1, 2).state, -1);
  EXPECT_EQ(platform::BeepCount(), beeps + 6);
}

TEST_F(MenuTest, ShowDrawsTheBarInItsColours) {
  DefineMenus();
  EXPECT_EQ(platform::TextRowSjis(1), Pad(Sj(u8"  表示(V)  移動(M)  空(E)  終了(Q)")));
  // Enabled titles in (14, 12): reversed yellow; the empty title in (8, 12): the pair (0, 0).
  EXPECT_EQ(platform::TextRowAttrs(1), std::string(20, 'Y') + std::string(5, 'k') + std::string(55, 'Y'));
  EXPECT_EQ(platform::ColorFg(), 7);  // the program's colour stays
  EXPECT_EQ(platform::ColorBg(), 0);
}

TEST_F(MenuTest, OpenPullDownShowsFramesMarksAccessLettersAndShadow) {
  DefineMenus();
  EXPECT_EQ(Run("grph down"), Choice{});  // the script ends with the menu open
  EXPECT_EQ(platform::TextRowSjis(1), Pad(Sj(u8"  表示(V)  移動(M)  空(E)  終了(Q)")));
  EXPECT_EQ(platform::TextRowAttrs(1), "Y" + std::string(9, 'M') + std::string(10, 'Y') + std::string(5, 'k') +
                                           std::string(55, 'Y'));
  const std::string bar = ui::BoxChar(4), edge = ui::BoxChar(6);
  const std::vector<std::string> text = {
      Frame(1, 2, 3, 13),
      bar + " " + Sj(u8"一覧表(L)") + "   " + edge,
      bar + " " + Sj(u8"集計表(T)") + "   " + edge,
      Frame(10, 11, 12, 13),
      bar + " " + Sj(u8"グラフ(G)") + "   " + edge,
      bar + "*" + Sj(u8"明細付き(D)") + " " + edge,
      Frame(7, 8, 9, 13),
  };
  for (size_t i = 0; i < text.size(); ++i) EXPECT_EQ(platform::TextRowSjis(int(i) + 2), Pad(text[i])) << i + 2;
  const std::string y = "Y", w = std::string(63, 'w'), shadow = "BB";
  const std::vector<std::string> attrs = {
      std::string(15, 'Y') + "ww" + w,
      y + std::string(8, 'M') + "G" + std::string(4, 'M') + y + shadow + w,  // item 1 highlighted
      y + std::string(8, 'Y') + "G" + std::string(4, 'Y') + y + shadow + w,
      std::string(15, 'Y') + shadow + w,
      y + std::string(13, 'k') + y + shadow + w,  // disabled: no access letter
      y + std::string(10, 'Y') + "G" + std::string(2, 'Y') + y + shadow + w,
      std::string(15, 'Y') + shadow + w,
      "ww" + std::string(15, 'B') + w,
  };
  for (size_t i = 0; i < attrs.size(); ++i) EXPECT_EQ(platform::TextRowAttrs(int(i) + 2), attrs[i]) << i + 2;
}

struct NavCase {
  const char* name;
  const char* script;
  Choice choice;
  int beeps;
};

void PrintTo(const NavCase& c, std::ostream* os) { *os << c.name; }

class MenuNavigationTest : public MenuTest, public ::testing::WithParamInterface<NavCase> {};

TEST_P(MenuNavigationTest, ChoosesAndLeavesTheScreenAsItWas) {
  DefineMenus();
  platform::Locate(12, 5);
  platform::Print(Sj(u8"画面の内容"));
  platform::Locate(3, 2);
  platform::Print(Sj(u8"漢字"));  // under the pull-down
  platform::Color(2, 0);
  platform::Locate(20, 40);
  const std::string before = platform::TextScreenDump(true);
  const uint32_t beeps = platform::BeepCount();
  const NavCase& c = GetParam();
  EXPECT_EQ(Run(c.script), c.choice);
  EXPECT_EQ(platform::BeepCount() - beeps, uint32_t(c.beeps));
  EXPECT_EQ(platform::TextScreenDump(true), before);
  EXPECT_EQ(ui::MenuQuery(2), 0);
  EXPECT_EQ(platform::CursorRow(), 20);  // the program's print position and colour stay
  EXPECT_EQ(platform::CursorCol(), 40);
  EXPECT_EQ(platform::ColorFg(), 2);
}

const NavCase kNavCases[] = {
    {"GrphDownEnter", "grph down enter", {1, 1}, 0},
    {"GrphTwiceClosesWithoutChoice", "grph grph", {}, 0},
    {"GrphThenEscape", "grph esc", {}, 0},
    {"AltLetterOpensTitleLetterChoosesItem", "alt v key l", {1, 1}, 0},
    {"AltLettersForTitleAndItem", "alt v alt d", {1, 5}, 0},
    {"TitleLetterWithoutGrph", "grph key m key b", {2, 2}, 0},
    {"RightMovesToNextTitle", "grph right down enter", {2, 1}, 0},
    {"RightSkipsTheEmptyTitle", "grph right right enter enter", {4, 1}, 0},
    {"LeftWrapsToTheLastTitle", "grph left down enter", {4, 1}, 0},
    {"RightInPullDownOpensTheNext", "grph down right down enter", {2, 2}, 0},
    {"DownSkipsSeparatorNotDisabled", "grph down down down enter esc", {}, 1},
    {"DownToTheTickedItem", "grph down down down down enter", {1, 5}, 0},
    {"UpWrapsFromTheFirstItem", "grph down up enter", {1, 5}, 0},
    {"DownWrapsFromTheLastItem", "grph down up down enter", {1, 1}, 0},
    {"EnterOnBarOpens", "grph enter enter", {1, 1}, 0},
    {"BlankAndUnknownLettersIgnored", "grph space key x down key z space enter", {1, 1}, 0},
    {"LetterOfDisabledItemIgnored", "grph down key g esc", {}, 0},
    {"GrphInPullDownBackToBar", "grph down grph right enter enter", {2, 1}, 0},
    {"ClickOnTitleThenEnter", "click 1 12 enter", {2, 1}, 0},
    {"DragToAnItem", "move 1 3 press move 4 3 release", {1, 2}, 0},
    {"DragToTheSeparator", "move 1 3 press move 5 3 release", {}, 0},
    {"DragToTheDisabledItemStays", "move 1 3 press move 6 3 release esc", {}, 1},
    {"DragAcrossTitles", "move 1 3 press move 1 30 move 3 30 release", {4, 1}, 0},
    {"DragOffTheMenuChoosesTheLastItem", "move 1 3 press move 3 3 move 15 60 release", {1, 1}, 0},
    {"ClickOnTheGapOfTheBar", "click 1 60", {}, 0},
    {"ClickOnTheEmptyTitle", "click 1 22", {}, 0},
    {"ClickBelowWhileOpenByKeys", "grph click 15 40", {}, 0},
    {"ClickOnItemWhileOpenByKeys", "grph down click 4 5", {1, 2}, 0},
    {"ShortcutF1", "f1", {1, 1}, 0},
    {"ShortcutOfTickedItem", "f3", {1, 5}, 0},
    {"ShortcutOfDisabledItemDoesNothing", "f4", {}, 0},
};

INSTANTIATE_TEST_SUITE_P(Scripts, MenuNavigationTest, ::testing::ValuesIn(kNavCases),
                         [](const ::testing::TestParamInfo<NavCase>& info) { return info.param.name; });

TEST_F(MenuTest, KeyPassesOtherKeysAndReportsChoicesOnce) {
  DefineMenus();
  std::vector<std::string> keys;
  EXPECT_EQ(Run("key a up f5 f2", &keys), (Choice{1, 2}));
  EXPECT_EQ(keys, (std::vector<std::string>{"a", ui::ExtendedKey(ui::key::Up), ui::ExtendedKey(ui::key::F5)}));
  EXPECT_EQ(ui::MenuQuery(1), 2);  // the latched item stays
  EXPECT_EQ(ui::MenuQuery(0), 0);
  EXPECT_EQ(ui::MenuQuery(1), 0);
  EXPECT_EQ(ui::MenuQuery(7), 0);
}

TEST_F(MenuTest, PendingChoiceWaitsForQuery) {
  DefineMenus();
  ui::ShortcutCheck(ui::ExtendedKey(ui::key::F2));
  EXPECT_EQ(ui::MenuQuery(2), -1);
  EXPECT_EQ(ui::MenuKey(), "menu");
  EXPECT_EQ(ui::MenuKey(), "menu");
  EXPECT_EQ(ui::MenuQuery(0), 1);
  EXPECT_EQ(ui::MenuQuery(2), 0);
  EXPECT_EQ(ui::MenuQuery(1), 2);
}

TEST_F(MenuTest, DisabledMenusIgnoreGrphMouseAndShortcuts) {
  DefineMenus();
  ui::MenuDisable();
  std::vector<std::string> keys;
  EXPECT_EQ(Run("grph click 1 3 f1 alt v", &keys), Choice{});
  EXPECT_EQ(keys, (std::vector<std::string>{ui::ExtendedKey(ui::key::F1), "V"}));
  EXPECT_EQ(platform::TextRowAttrs(1), std::string(20, 'Y') + std::string(5, 'k') + std::string(55, 'Y'));
  ui::MenuEnable();
  EXPECT_EQ(Run("f1"), (Choice{1, 1}));
}

TEST_F(MenuTest, GrphHeldOpensTheMenuOnce) {
  DefineMenus();
  // GRPH stays down after the choice: the menu does not open again until it
  // has been released.
  std::vector<std::string> keys;
  EXPECT_EQ(Run("grph-down key v key l", &keys), (Choice{1, 1}));
  EXPECT_EQ(Run("key a grph-up key b", &keys), Choice{});
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b"}));
}

TEST_F(MenuTest, ShortcutTableKeepsTwentyFiveEntriesNewestFirst) {
  auto entry = [](int e) { return ui::ShortcutTableBytes().substr(static_cast<size_t>(e) * 4, 4); };
  auto bytes = [](int menu, int item, const std::string& k) {
    return std::string{char(item), char(menu)} + k;
  };
  EXPECT_EQ(ui::ShortcutTableBytes(), std::string(100, '\0'));
  for (int n = 0; n < 26; ++n) ui::ShortcutSet(1 + n / 20, 1 + n % 20, std::string(1, char('a' + n)));
  EXPECT_EQ(entry(0), bytes(2, 6, std::string("z\0", 2)));
  EXPECT_EQ(entry(24), bytes(1, 2, std::string("b\0", 2)));  // the oldest, (1, 1), fell off
  for (int e = 0; e < 25; ++e) EXPECT_NE(entry(e).substr(0, 2), bytes(1, 1, "")) << e;

  ui::ShortcutSet(1, 5, ui::ExtendedKey(ui::key::F1));  // moves to the front with its new key
  EXPECT_EQ(entry(0), bytes(1, 5, ui::ExtendedKey(ui::key::F1)));
  EXPECT_EQ(entry(1), bytes(2, 6, std::string("z\0", 2)));
  EXPECT_EQ(entry(24), bytes(1, 2, std::string("b\0", 2)));

  ui::ShortcutDelete(2, 6);
  EXPECT_EQ(entry(1), bytes(2, 5, std::string("y\0", 2)));
  EXPECT_EQ(entry(23), bytes(1, 2, std::string("b\0", 2)));
  EXPECT_EQ(entry(24), std::string(4, '\0'));

  ui::ShortcutSet(1, 2, "abc");  // not a key: only deletes
  EXPECT_EQ(entry(22), bytes(1, 3, std::string("c\0", 2)));
  EXPECT_EQ(entry(23), std::string(4, '\0'));
  ui::ShortcutDelete(9, 9);  // absent: nothing moves
  EXPECT_EQ(entry(22), bytes(1, 3, std::string("c\0", 2)));
}

TEST_F(MenuTest, ShortcutMatchesTheNewestEntryOfAKey) {
  DefineMenus();
  ui::ShortcutSet(2, 1, ui::ExtendedKey(ui::key::F1));  // f1 now for (2, 1), set after (1, 1)
  ui::ShortcutCheck(std::string(1, '\0') + char(ui::key::F1));
  EXPECT_EQ(ui::MenuQuery(0), 2);
  EXPECT_EQ(ui::MenuQuery(1), 1);
  ui::ShortcutSet(1, 1, "q");
  ui::ShortcutCheck("q");
  EXPECT_EQ(ui::MenuQuery(0), 1);
  ui::ShortcutCheck("");
  ui::ShortcutCheck("qq");
  EXPECT_EQ(ui::MenuQuery(2), 0);
  // The title's state is not looked at.
  ui::MenuItemStateSet(1, 0, 0);
  ui::ShortcutCheck("q");
  EXPECT_EQ(ui::MenuQuery(2), -1);
}

}  // namespace
