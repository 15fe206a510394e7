// The item selection list by its keys: choosing and freeing, the slots the
// comparison takes, the sixteenth choice, scrolling and the roll keys in
// lists of 29 and 18 rows, the buttons.
#include "base/text.h"
#include "bumnzovi_fixture.h"

namespace {

using bumnzovitest::BumnzoviTest;
using bumnzovitest::kFarm;

const char* const kChosen = "alt a\nkey d\n";    // 29 rows
const char* const kPerUnit = "alt a\nkey f\n";   // 18 rows

std::string Repeat(const std::string& key, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + "\n";
  return s;
}

class SelectionTest : public BumnzoviTest {
 protected:
  void SetUp() override {
    BumnzoviTest::SetUp();
    Build(kFarm);
  }
  // The title of the list row shown on screen row r (6 to 23).
  static std::string Title(int r) { return base::TrimRight(Cells(r, 36, 19)); }
  static std::string Number(int r) { return Cells(r, 29, 4); }
  // Screen rows whose title cells are reversed (the cursor row).
  static std::vector<int> CursorRows() {
    std::vector<int> rows;
    for (int r = 6; r <= 23; ++r)
      if (qevtest::AttrCells(r, 36, 1) == "W") rows.push_back(r);
    return rows;
  }
};

TEST_F(SelectionTest, TheListShowsTheItemsAndItsButtons) {
  Start(kChosen);
  EXPECT_EQ(Cells(1, 33, 18), U(u8"部門比較の項目選択"));
  EXPECT_EQ(Cells(5, 29, 17), U(u8"選択 コード　科目"));
  EXPECT_EQ(Cells(24, 35, 16), U(u8"<確認>    <中止>"));
  EXPECT_EQ(Title(6), U(u8"売上高"));
  EXPECT_EQ(Title(12), U(u8"実支出固定費"));
  EXPECT_EQ(Title(22), U(u8"家族労働報酬"));  // list row 17
  EXPECT_EQ(Title(23), "");                   // row 18: the summary has no row 80
  EXPECT_EQ(Number(6), "    ");
  EXPECT_EQ(CursorRows(), std::vector<int>{6});
}

TEST_F(SelectionTest, FreeingAChoiceLeavesItsSlotEmptyAndTheComparisonStopsThere) {
  // 3, 7 and 9 chosen, then 7 again.
  const std::string keys = Repeat("down", 2) + "enter\n" + Repeat("down", 3) + "enter\ndown\nenter\n" +
                           Repeat("up", 3) + "enter\n";
  Start(kChosen + keys);
  EXPECT_EQ(Number(8), "   1");
  EXPECT_EQ(Number(12), "    ");
  EXPECT_EQ(Number(14), "   3");
  EXPECT_EQ(CursorRows(), std::vector<int>{13});  // moved down after the Return
  const bumnzovi::ItemList& l = bumnzovi::Items();
  EXPECT_EQ(l.slots[1], 3);
  EXPECT_EQ(l.slots[2], 0);
  EXPECT_EQ(l.slots[3], 9);
  // Confirmed: only item 3 reaches the table.
  ProgramRestart();
  Start(kChosen + keys + "tab\nenter\n");
  EXPECT_EQ(Cells(4, 30, 10), U(u8"部門比較表"));
  EXPECT_EQ(base::TrimRight(Cells(8, 1, 20)), U(u8"粗収益"));
  EXPECT_EQ(base::TrimRight(Cells(9, 1, 20)), "");
  // Another choice fills the free slot 2.
  ProgramRestart();
  Start(kChosen + keys + "enter\n");
  EXPECT_EQ(Number(13), "   2");
}

TEST_F(SelectionTest, ASixteenthChoiceOnlyMovesTheCursor) {
  Start(kChosen + Repeat("enter", 16));
  for (int r = 6; r <= 20; ++r) EXPECT_EQ(Number(r), base::AlignRight(std::to_string(r - 5), 4)) << r;
  EXPECT_EQ(Number(21), "    ");
  EXPECT_EQ(CursorRows(), std::vector<int>{22});
}

TEST_F(SelectionTest, TwentyNineRowsScrollOverTopsOneToTwelve) {
  struct Case {
    const char* name;
    std::string keys;
    const char8_t* top;     // screen row 6
    const char8_t* bottom;  // screen row 23 (list row 18 never filled)
    int cursor;
  };
  const Case cases[] = {
      {"down to the end", Repeat("down", 40), u8"家族労働費", u8"利益率", 23},  // top 12
      {"up again", Repeat("down", 40) + Repeat("up", 40), u8"売上高", u8"", 6},
      {"roll up", "pgdn\n", u8"家族労働費", u8"利益率", 6},
      {"roll up, roll down", "pgdn\npgup\n", u8"売上高", u8"", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRestart();
    Start(kChosen + c.keys);
    EXPECT_EQ(Title(6), U(c.top));
    EXPECT_EQ(Title(23), U(c.bottom));
    EXPECT_EQ(CursorRows(), std::vector<int>{c.cursor});
  }
}

TEST_F(SelectionTest, EighteenRowsNeverScroll) {
  for (const std::string& keys : {Repeat("down", 30), std::string("pgdn\n"), std::string("pgdn\npgup\n")}) {
    SCOPED_TRACE(keys.substr(0, 10));
    ProgramRestart();
    Start(kPerUnit + keys);
    EXPECT_EQ(Title(6), U(u8"売上高"));
    EXPECT_EQ(Title(21), U(u8"農企業利潤"));   // list row 16: work row 16
    EXPECT_EQ(Title(22), U(u8"家族労働時間"));  // list rows 17 and 18: work rows 24 and 25
    EXPECT_EQ(Title(23), U(u8"農業労働時間"));
  }
}

TEST_F(SelectionTest, TheButtons) {
  // Up on the buttons goes back to the list's last row; Down there does nothing.
  Start(std::string(kChosen) + "tab\ndown\nup\n");
  EXPECT_EQ(CursorRows(), std::vector<int>{23});
  // Tab, Right: "<中止>" cancels back to the main screen.
  ProgramRestart();
  Start(std::string(kChosen) + "enter\ntab\nright\nenter\n");
  EXPECT_TRUE(Shows(u8"部門分析表グラフ"));
  // Right then Left is "<確認>" again; Esc anywhere confirms too.
  ProgramRestart();
  Start(std::string(kChosen) + "enter\ntab\nright\nleft\nenter\n");
  EXPECT_EQ(base::TrimRight(Cells(8, 1, 20)), U(u8"売上高"));
  ProgramRestart();
  Start(std::string(kChosen) + "enter\nesc\n");
  EXPECT_EQ(base::TrimRight(Cells(8, 1, 20)), U(u8"売上高"));
}

}  // namespace
