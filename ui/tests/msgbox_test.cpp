#include "dialog_fixture.h"
#include "ui/msgbox.h"

namespace dlgtest {
namespace {

using ui::BoxChar;

class MessageBoxTest : public UiTest {
 protected:
  // The box at rows 10 to 16, columns 20 to 60, on a script.
  int Box(const std::string& keys, const std::string& b1, const std::string& b2 = "",
          const std::string& b3 = "", const std::string& text = "question") {
    Script(keys);
    int result = ui::MessageBox(1, text, 10, 20, 16, 60, b1, b2, b3);
    EXPECT_TRUE(platform::ScriptDone()) << keys;
    return result;
  }
};

TEST_F(MessageBoxTest, ButtonsAreSpreadEvenlyOnTheLastRow) {
  struct Case {
    std::string b1, b2, b3;
    std::vector<std::pair<int, std::string>> shown;  // column, look on row 16
  } cases[] = {
      {"", "", "", {{36, "< 確認 >"}}},  // no texts: the single default button
      {"実行", "中止", "", {{28, "< 実行 >"}, {44, "< 中止 >"}}},
      {"A", "BB", "CCC", {{25, "< A >"}, {35, "< BB >"}, {46, "< CCC >"}}},
      {"A", "", "CCC", {{38, "< A >"}}},  // no second button: no third either
  };
  for (const Case& c : cases) {
    std::vector<std::string> seen;
    platform::IdleHookAdd([&] { seen.push_back(platform::TextRowSjis(16)); });
    Script("esc");
    ui::MessageBox(1, "text", 10, 20, 16, 60, c.b1, c.b2, c.b3);
    platform::SessionReset();
    ASSERT_FALSE(seen.empty());
    for (const auto& [col, look] : c.shown) EXPECT_EQ(seen.back().substr(col - 1, look.size()), look) << c.b1;
    EXPECT_EQ(seen.back().substr(18, 1), BoxChar(4));  // the frame
  }
}

TEST_F(MessageBoxTest, ABoxThatCannotOpenDrawsNothingAndReturnsZero) {
  Background();
  const std::string before = Vram();
  struct Case {
    int row1, col1, row2, col2;
    std::string b1, b2, b3;
  } cases[] = {
      {10, 20, 16, 40, "一番目", "二番目", "三番目"},  // the buttons need 42 columns
      {10, 20, 11, 60, "", "", ""},                 // fewer than 3 rows
      {2, 20, 8, 60, "", "", ""},                   // the frame would cover the menu bar
      {10, 1, 16, 60, "", "", ""},
      {10, 20, 16, 80, "", "", ""},
      {10, 20, 25, 60, "", "", ""},
  };
  for (const Case& c : cases) {
    Script("enter");  // left unread: nothing waits for a key
    EXPECT_EQ(ui::MessageBox(1, "text", c.row1, c.col1, c.row2, c.col2, c.b1, c.b2, c.b3), 0);
    EXPECT_FALSE(platform::ScriptDone());
    EXPECT_EQ(Vram(), before);
    platform::ScriptClear();
  }
}

TEST_F(MessageBoxTest, KeysMoveTheFocusAndChoose) {
  struct Case {
    std::string keys, b1, b2, b3;
    int result;
  } cases[] = {
      {"enter", "", "", "", 1},
      {"space", "A", "BB", "CCC", 1},
      {"tab\nenter", "A", "BB", "CCC", 2},
      {"tab\ntab\ntab\nenter", "A", "BB", "CCC", 1},  // Tab from 3 wraps to 1
      {"left\nenter", "A", "BB", "CCC", 3},           // left from 1 goes to 3
      {"right\nright\nright\nright\nenter", "A", "BB", "CCC", 2},
      {"shift-tab\nenter", "A", "BB", "CCC", 3},
      {"shift-down\ntab\nshift-up\nenter", "A", "BB", "CCC", 3},
      {"esc", "", "", "", 0},
      {"esc", "実行", "CANCEL", "", 2},
      {"esc", "cancel", "x", "Cancel", 3},
      {"click 16 36", "A", "BB", "CCC", 2},
      {"move 16 37\npress\nwait 5\nmove 12 30\nwait 5\nrelease\nenter", "A", "BB", "CCC", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Box(c.keys, c.b1, c.b2, c.b3), c.result) << c.keys << " " << c.b1;
}

TEST_F(MessageBoxTest, TheBoxClosesAndTheScreenComesBack) {
  Background();
  const std::string before = Vram();
  EXPECT_EQ(Box("enter", "OK"), 1);
  EXPECT_EQ(Vram(), before);
  EXPECT_EQ(ui::WindowCurrent(), 0);
}

TEST_F(MessageBoxTest, LinesSplitAtBarsThatAreCharactersOfTheirOwn) {
  // ポ is 83h 7Ch: its trail byte is the code of "|".
  EXPECT_EQ(ui::MessageLines("ポンプ|ポ"), (std::vector<std::string>{"ポンプ", "ポ"}));
  EXPECT_EQ(ui::MessageLines("a||b|"), (std::vector<std::string>{"a", "", "b", ""}));
  std::vector<std::string> rows;
  platform::IdleHookAdd([&] {
    if (rows.empty()) rows = {Sj(10, 20, 8), Sj(11, 20, 8)};
  });
  Box("enter", "", "", "", "ポンプ|ポ");
  EXPECT_EQ(rows[0], "ポンプ  ");
  EXPECT_EQ(rows[1], "ポ      ");
}

class ListPickTest : public UiTest {
 protected:
  static std::vector<std::string> Items(int n) {
    std::vector<std::string> items(1);
    for (int i = 1; i <= n; ++i) items.push_back("item" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    return items;
  }
  // With 14-byte entries the window is rows 4 to 20, columns 26 to 54: the
  // entries from row 5, column 33; the scroll bar in column 49.
  static std::string Line(int row) { return Sj(row, 33, 6); }
};

TEST_F(ListPickTest, PagesThroughThirtyEntries) {
  std::vector<std::string> seen;
  platform::IdleHookAdd([&] { seen.push_back(Line(5) + Line(16) + Attrs(16, 33, 1)); });
  Script("pgdn\nwait 1\npgdn\nwait 1\nenter");
  EXPECT_EQ(ui::ListPick(Items(30), 30, "list"), 30);
  EXPECT_NE(std::find(seen.begin(), seen.end(), "item13item24W"), seen.end());
  EXPECT_EQ(seen.back(), "item19item30w") << "the last entry selected";
}

TEST_F(ListPickTest, KeysMoveWithinFiveEntries) {
  struct Case {
    std::string keys;
    int result;
  } cases[] = {
      {"enter", 1},
      {"down\ndown\ndown\ndown\ndown\ndown\nenter", 5},  // down from line 5 stays
      {"end\nup\nenter", 4},
      {"end\nhome\nenter", 1},
      {"pgdn\nspace", 5},
      {"tab\nenter", 1},       // focus on the confirm button
      {"tab\ntab\nenter", 0},  // focus on the cancel button
      {"shift-tab\nenter", 0},
      {"tab\ntab\nleft\nenter", 1},
      {"down\nesc", 0},
      {"click 19 40", 0},      // the cancel button
      {"down\nclick 19 33", 2},  // the confirm button
  };
  for (const Case& c : cases) {
    Script(c.keys);
    EXPECT_EQ(ui::ListPick(Items(5), 5, "list"), c.result) << c.keys;
    EXPECT_TRUE(platform::ScriptDone()) << c.keys;
  }
}

TEST_F(ListPickTest, TheThumbFollowsTheChosenEntry) {
  std::string thumbColumn;
  platform::IdleHookAdd([&] {
    thumbColumn.clear();
    for (int row = 6; row <= 15; ++row) thumbColumn += Sj(row, 49, 1) == BoxChar(16) ? "#" : ".";
  });
  Script("end\nwait 1\nenter");
  EXPECT_EQ(ui::ListPick(Items(5), 5, "list"), 5);
  EXPECT_EQ(thumbColumn, ".........#");
  Script("click 10 49\nwait 1\nenter");  // track cell 5 of 10: entry 15 of 30
  EXPECT_EQ(ui::ListPick(Items(30), 30, "list"), 15);
  EXPECT_EQ(thumbColumn, "....#.....");
}

TEST_F(ListPickTest, TheMouseSelectsAndAHeldPressChooses) {
  Script("click 7 35\nwait 1\nenter");  // line 3
  EXPECT_EQ(ui::ListPick(Items(5), 5, "list"), 3);
  Script("move 8 35\npress\nwait 50\nrelease");  // line 4, held
  EXPECT_EQ(ui::ListPick(Items(5), 5, "list"), 4);
  platform::ScriptClear();
  platform::MouseButton(0, false);
  Script("click 17 35\nwait 1\nclick 17 35\nwait 1\nenter");  // the box's bottom edge: line down
  EXPECT_EQ(ui::ListPick(Items(30), 30, "list"), 3);
  Script("click 12 35\nwait 1\nenter");  // below the last of 5 entries: the last one
  EXPECT_EQ(ui::ListPick(Items(5), 5, "list"), 5);
}

TEST_F(ListPickTest, AnEmptyListOnlyConfirmsOrCancelsWithZero) {
  for (const char* keys : {"down\npgdn\nend\nclick 7 35\nclick 6 49\nenter", "esc", "click 19 33"}) {
    Script(keys);
    EXPECT_EQ(ui::ListPick(std::vector<std::string>(1), 0, "empty"), 0) << keys;
    EXPECT_TRUE(platform::ScriptDone()) << keys;
  }
  // More entries asked for than the array holds: only those it holds.
  Script("end\nenter");
  EXPECT_EQ(ui::ListPick(Items(3), 7, "list"), 3);
}

TEST_F(ListPickTest, TheWidthFollowsTheLongestEntryWithinLimits) {
  std::vector<std::string> seen;
  platform::IdleHookAdd([&] { seen.push_back(Sj(3, 1, 80)); });
  Script("esc");
  ui::ListPick(Items(3), 3, "");
  EXPECT_EQ(seen.back().substr(24, 1), BoxChar(1));  // columns 26 to 54: frame from 25
  EXPECT_EQ(seen.back().substr(54, 1), BoxChar(3));
  seen.clear();
  std::vector<std::string> wide = Items(3);
  wide[0] = std::string(70, 'x');  // every entry counts, index 0 too
  Script("esc");
  ui::ListPick(wide, 3, "");
  EXPECT_EQ(seen.back().substr(4, 1), BoxChar(1));  // w = 55: columns 6 to 75
  EXPECT_EQ(seen.back().substr(75, 1), BoxChar(3));
}

}  // namespace
}  // namespace dlgtest
