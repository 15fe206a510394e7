// Deleting a row or a kind (and typing afterwards), renumbering, and the
// carry-over of the year's costs.
#include "base/format.h"
#include "livestock/maintenance.h"
#include "livestock_fixture.h"
#include "ui/window.h"

namespace {

using livestocktest::LivestockTest;
using livestocktest::U8;

// Drives the maintenance actions through scripted keys and checks the stored rows, the totals on
// screen and the page state afterwards. A test builds a small herd, starts the ledger on a kind,
// which fills the page's free slots with new stored rows, and sends one of these key sequences
// followed by its answers. Row counts and numbers expected below therefore include those nameless
// rows. Tests that loop over cases call TearDown and SetUp between them, so that no case sees the
// books of the one before.
const char* const kRowDeleteKeys = "f3\n";
const char* const kKindDeleteKeys = "grph\nkey m\nkey k\n";
const char* const kRenumberKeys = "grph\nkey n\nkey n\n";
const char* const kCarryOverKeys = "grph\nkey k\nkey k\n";

// The name repeats the original number, so a row can still be recognised after renumbering:
// Animal(7, ...) is 牛7 whatever NO it ends up with.
std::u8string Animal(int no, const char8_t* kind, const std::string& extra = "") {
  return u8"row NO=" + U8(std::to_string(no)) + u8" NAM=\"牛" + U8(std::to_string(no)) + u8"\" GAM=\"" + kind + u8"\" " +
         U8(extra) + u8"\n";
}

std::vector<std::string> Numbers(const std::vector<std::string>& rows) {
  std::vector<std::string> numbers;
  // Skips "NO=" and stops at the first space. A new row is just "NO=5" with no space; the length
  // then comes out huge and substr cuts it at the end, giving "5".
  for (const std::string& r : rows) numbers.push_back(r.substr(3, r.find(' ') - 3));
  return numbers;
}

TEST_F(LivestockTest, ARowDeletedOnThePageLeavesAnEmptyRowToTypeInto) {
  const std::u8string herd = u8"table SUI.DAT DORNUI\n" + Animal(1, u8"乳用牛", "KMOT=100") + Animal(2, u8"乳用牛", "KMOT=20");
  Build(herd);
  Start(1, std::string(kRowDeleteKeys) + "text 1\nenter\n");
  // The confirmation names the number in full width.
  EXPECT_TRUE(qevtest::ScreenShows(u8"Ｎ０ 　１"));
  // The first run stops at the confirmation, so the row must still be there; the second run below
  // sends the further Enter that confirms.
  EXPECT_NE(Rows("DORNUI", "NOIDX")[0].find("KMOT=100"), std::string::npos) << "nothing deleted before YES";
  TearDown();
  SetUp();
  Build(herd);
  Start(1, std::string(kRowDeleteKeys) + "text 1\nenter\nenter\n");
  std::vector<std::string> rows = Rows("DORNUI", "NOIDX");
  ASSERT_EQ(rows.size(), 9u);
  // The number is stored again as an empty row, which keeps the count at nine: rows 1 and 2 plus
  // seven new ones.
  EXPECT_EQ(rows[0], "NO=1");
  // 100 + 20 less the deleted 100.
  EXPECT_EQ(Cells(24, 39, 7), "     20");
  EXPECT_EQ(Cells(6, 1, 12), "  1         ");
  // The row typed into again is stored under the kind.
  Continue(U(u8"text 新しい牛\nenter\n"));
  EXPECT_EQ(Rows("DORNUI", "NOIDX")[0], U(u8"NO=1 NAM=\"新しい牛\" GAM=\"乳用牛\""));
}

TEST_F(LivestockTest, RowDeletesOffThePage) {
  // With 1000 on each of animals 1-3, E starts at 3000. Deleting number 2 takes it to 2000, while
  // the other cases must leave it alone. The table starts with 13 rows, twelve of this kind and
  // one of the other.
  struct Case {
    const char* name;
    int no;
    int64_t broughtForward;  // E1 afterwards
    size_t rows;
  };
  // Twelve animals of 乳用牛 (the page shows 4-12, 1-3 before it, 1 000 yen
  // each) and one of 種雌豚.
  const Case cases[] = {
      {"before the page", 2, 2000, 12},
      {"another kind", 20, 3000, 12},
      {"a number nobody holds", 50, 3000, 13},
      {"NO answered", -1, 3000, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::u8string herd = u8"table SUI.DAT DORNUI\n" + Animal(20, u8"種雌豚", "KMOT=5");
    for (int n = 1; n <= 12; ++n) herd += Animal(n, u8"乳用牛", "KMOT=1000");
    Build(herd);
    // For the refused case a row that does exist, number 3, is asked for, and Right moves to NO
    // before Enter; otherwise the unchanged result would prove nothing.
    const std::string answer = c.no < 0 ? "text 3\nenter\nright\nenter\n" : "text " + std::to_string(c.no) + "\nenter\nenter\n";
    Start(1, kRowDeleteKeys + answer);
    EXPECT_EQ(L().E[livestock::kCarried], db::Money::Yen(c.broughtForward));
    EXPECT_EQ(Cells(5, 39, 7), base::UsingField("#######", double(c.broughtForward)));
    // The nine animals on the page add 9000 to whatever is brought forward, so S has to fall
    // together with E.
    EXPECT_EQ(L().S[livestock::kCarried], db::Money::Yen(c.broughtForward + 9000));
    EXPECT_EQ(Rows("DORNUI").size(), c.rows);
    EXPECT_EQ(ui::WindowCount(), 0);
    TearDown();
    SetUp();
  }
}

TEST_F(LivestockTest, DeletingTheCurrentKindLoadsTheEmptyPageToTypeInto) {
  Build(u8"table SUI.DAT DORNUI\n" + Animal(1, u8"乳用牛", "KMOT=100") + Animal(2, u8"繁殖和牛", "KMOT=7") +
        Animal(3, u8"乳用牛", "KMOT=20"));
  Start(1, std::string(kKindDeleteKeys) + "enter\nenter\n");
  std::vector<std::string> rows = Rows("DORNUI", "NOIDX");
  // 繁殖和牛 stays; the page is nine new rows numbered after it.
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[0], U(u8"NO=2 NAM=\"牛2\" KMOT=7 GAM=\"繁殖和牛\""));
  EXPECT_EQ(SlotNo(1), 3);
  EXPECT_EQ(Cells(24, 39, 7), "      0");
  // Typing a name straight after the delete checks that the reloaded page still stores under the
  // deleted kind.
  Continue(U(u8"text 子牛\nenter\n"));
  EXPECT_EQ(Rows("DORNUI", "NOIDX")[1], U(u8"NO=3 NAM=\"子牛\" GAM=\"乳用牛\""));
}

TEST_F(LivestockTest, DeletingAnotherKindLeavesThePage) {
  Build(u8"table SUI.DAT DORNUI\n" + Animal(1, u8"乳用牛", "KMOT=100") + Animal(2, u8"繁殖和牛", "KMOT=7") +
        Animal(3, u8"繁殖和牛") + Animal(4, u8"種雄豚"));
  // The list: 繁殖和牛 is the second entry.
  Start(1, std::string(kKindDeleteKeys) + "down\nenter\nenter\n");
  std::vector<std::string> numbers = Numbers(Rows("DORNUI", "NOIDX"));
  // Numbers 2 and 3 are gone. Animal 1 fills one slot of the page, and its other eight rows were
  // numbered 5-12, after the highest number in the herd.
  EXPECT_EQ(numbers, (std::vector<std::string>{"1", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
  EXPECT_EQ(Cells(24, 39, 7), "    100");
  // 取消 deletes nothing.
  Continue(std::string(kKindDeleteKeys) + "down\ndown\ndown\nenter\nright\nenter\n");
  EXPECT_EQ(Rows("DORNUI").size(), 10u);
}

TEST_F(LivestockTest, RenumberingNumbersEveryRowInKindOrder) {
  struct Case {
    const char* name;
    std::u8string rows;
    std::vector<std::u8string> after;  // NO and name, GAMIDX order
    bool wrapped = false;              // the numbers of the page's new rows were freed ones
  };
  // The first case shows the order: 種雌豚 (7), 種雄豚 (2), 乳用牛 (3, then 5), 繁殖和牛 (9). In the second, a
  // name of spaces counts as nameless, and a cost of 50 does not save a nameless row. The last two
  // differ in whether the high-numbered row matches another one: 4999 equals row 3 and is dropped,
  // 4998 has no twin and is renumbered.
  const Case cases[] = {
      {"kinds in byte order, each in its own order",
       Animal(5, u8"乳用牛") + Animal(9, u8"繁殖和牛") + Animal(2, u8"種雄豚") + Animal(7, u8"種雌豚") +
           Animal(3, u8"乳用牛"),
       {u8"1 牛7", u8"2 牛2", u8"3 牛3", u8"4 牛5", u8"5 牛9"}},
      {"nameless rows go first",
       Animal(4, u8"乳用牛") + u8"row NO=1 GAM=\"乳用牛\" KMOT=50\nrow NO=2 NAM=\"   \" GAM=\"種雌豚\"\n",
       {u8"1 牛4"}},
      {"a copy an interrupted renumbering left is dropped",
       Animal(3, u8"乳用牛", "KMOT=10") + u8"row NO=4999 NAM=\"牛3\" GAM=\"乳用牛\" KMOT=10\n" + Animal(4, u8"乳用牛"),
       {u8"1 牛3", u8"2 牛4"},
       true},
      {"a leftover without its original stays",
       Animal(3, u8"乳用牛") + Animal(4998, u8"乳用牛", "KMOT=10") + Animal(2500, u8"繁殖和牛"),
       {u8"1 牛3", u8"2 牛4998", u8"3 牛2500"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(u8"table SUI.DAT DORNUI\n" + c.rows);
    // Where the page load had to reuse freed numbers, one more Enter goes ahead of the menu keys.
    Start(4, (c.wrapped ? "enter\n" : "") + std::string(kRenumberKeys) + "enter\n");
    std::vector<std::string> after;
    for (const std::string& r : Rows("DORNUI", "GAMIDX")) {
      if (r.find("NAM=") == std::string::npos) continue;  // the page's new rows
      const size_t q = r.find("NAM=\"") + 5;
      // A row starting NO=1 NAM="牛7" becomes "1 牛7", the new number beside the old one.
      after.push_back(r.substr(3, r.find(' ') - 3) + " " + r.substr(q, r.find('"', q) - q));
    }
    std::vector<std::string> want;
    for (const std::u8string& w : c.after) want.push_back(U(w.c_str()));
    EXPECT_EQ(after, want);
    EXPECT_EQ(ui::WindowCount(), 0);
    TearDown();
    SetUp();
  }
}

TEST_F(LivestockTest, RenumberingIsRefusedAboveTheLimitAndChangesNothing) {
  std::u8string herd = u8"table SUI.DAT DORNUI\n";
  // One named row more than the limit allows. Numbers start at 11, leaving 5 free for the nameless
  // row below, whose survival shows that the refusal comes before any removal.
  for (int n = 1; n <= livestock::kRenumberLimit + 1; ++n) herd += Animal(n + 10, u8"乳用牛");
  herd += u8"row NO=5 GAM=\"乳用牛\"\n";
  Build(herd);
  // The other kind's page is loaded first; its empty rows are what the
  // renumbering would have to remove.
  Start(4, "enter\n");
  // Taken after the page load, because loading itself adds rows to the table.
  const std::string before = Dump(Sui(), "DORNUI", "NOIDX");
  Continue(std::string(kRenumberKeys) + "enter\n");
  EXPECT_TRUE(qevtest::ScreenShows(u8"行数が１９９９を超えているため"));
  EXPECT_EQ(Dump(Sui(), "DORNUI", "NOIDX"), before);
}

TEST_F(LivestockTest, TheCarryOverFoldsEveryKindsCosts) {
  Build(u8"table SUI.DAT DORNUI\n"
        u8"row NO=1 NAM=\"育成中\" GAM=\"乳用牛\" KSIR=100 KMOT=1000 SIR=20 MOT=300\n"
        u8"row NO=2 NAM=\"成熟\" GAM=\"乳用牛\" KSIR=100 KMOT=1000 SIR=20 MOT=300 ONEN=8\n"
        u8"row NO=3 NAM=\"別の種類\" GAM=\"種雌豚\" KSIR=5.5 SIR=0.25 MOT=7\n"
        u8"row NO=4 NAM=\"月だけ\" GAM=\"繁殖和牛\" SIR=9 OTUK=4\n");
  // 中止 first: nothing changes.
  Start(1, std::string(kCarryOverKeys) + "enter\n");
  EXPECT_NE(Rows("DORNUI", "NOIDX")[0].find("SIR=20"), std::string::npos);
  Continue(std::string(kCarryOverKeys) + "right\nenter\n");
  std::vector<std::string> rows = Rows("DORNUI", "NOIDX");
  // SIR goes into KSIR (100 + 20) and MOT into KMOT (1000 + 300), and both yearly columns end up
  // empty.
  EXPECT_EQ(rows[0], U(u8"NO=1 NAM=\"育成中\" KSIR=120 KMOT=1300 GAM=\"乳用牛\""));
  // With a maturity year set, all four costs are cleared instead of carried.
  EXPECT_EQ(rows[1], U(u8"NO=2 NAM=\"成熟\" ONEN=8 GAM=\"乳用牛\""));
  // Fractions survive the sum, 5.5 + 0.25, and the fold reaches a kind that is not on the page.
  EXPECT_EQ(rows[2], U(u8"NO=3 NAM=\"別の種類\" KSIR=5.75 KMOT=7 GAM=\"種雌豚\""));
  // A maturity month without a year does not count as matured, so the 9 is carried.
  EXPECT_EQ(rows[3], U(u8"NO=4 NAM=\"月だけ\" OTUK=4 KSIR=9 GAM=\"繁殖和牛\""));
  // The page is loaded again: carried 1 420, nothing this year.
  EXPECT_EQ(Cells(24, 39, 42), "   1420      0      0      0      0   1420");
}

}  // namespace
