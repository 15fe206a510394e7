// The edit loop: the fields in the cursor's order and the columns they
// store, Enter without a change, the vertical direction, the purchase source
// typed by number or picked, numbers that cannot be stored, and names cut at
// a whole character.
#include <map>

#include "livestock/editing.h"
#include "livestock/services.h"
#include "livestock_fixture.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace {

using livestocktest::LivestockTest;
using platform::Sj;

const char8_t* const kOneCow = u8"table SUI.DAT DORNUI\n"
                               u8"row NO=1 NAM=\"はなこ\" GAM=\"繁殖和牛\" KNEN=7 KTUK=4 KMOT=200000 SIR=30000\n";

const char8_t* const kDescriptions = u8"table SUI.DAT TEKIYOU\n"
                                     u8"row NO=1 TEKI=\"自家産\"\n"
                                     u8"row NO=2 TEKI=\"山田牧場\"\n"
                                     u8"row NO=3 TEKI=\"北海道家畜市場組合\"\n"
                                     u8"row NO=4 TEKI=\"農協\"\n"
                                     u8"row NO=5 TEKI=\"佐藤畜産\"\n";

std::string Keys(const std::string& text, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += text;
  return s;
}

TEST_F(LivestockTest, EnterStoresEachFieldInTheCursorsOrder) {
  Build(u8"");
  const std::string script = U(u8"text はなこ\nenter\ntext 7\nenter\ntext 4\nenter\ntext 山田牧場\nenter\n") +
                             "text 7\nenter\ntext 2\nenter\ntext 8\nenter\ntext 3\nenter\n"
                             "text 1000\nenter\ntext 200000\nenter\ntext 5000\nenter\ntext 30000\nenter\n";
  ASSERT_EQ(Start(2, script).end, End::ScriptUsedUp);
  std::vector<std::string> rows = Rows("DORNUI", "NOIDX");
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0], U(u8"NO=1 NAM=\"はなこ\" KNEN=7 KTUK=4 KNYU=\"山田牧場\" SNEN=7 STUK=2 ONEN=8 OTUK=3 KSIR=1000 "
                       u8"KMOT=200000 MOT=5000 SIR=30000 GAM=\"繁殖和牛\""));
  // After field 12 the cursor is on the next animal's name.
  EXPECT_EQ(livestock::Editing().line, 8);
  EXPECT_EQ(livestock::Editing().field, 1);
  EXPECT_EQ(Cells(6, 1, 80), U(u8"  1はなこ") + std::string(8, ' ') +
                                 U(u8"7 年  4 月 7 2   1000 201000   5000  30000  35000 236000") + std::string(7, ' '));
  EXPECT_EQ(Cells(7, 1, 80), std::string(15, ' ') + U(u8"山田牧場     8 3 200000") + std::string(42, ' '));
  // Matured (ONEN 8): the whole cost is in the matured column of line 24.
  EXPECT_EQ(Cells(24, 39, 42), " 201000   5000  30000  35000 236000      0");
}

TEST_F(LivestockTest, EnterWithoutAChangeWritesNothingAndMovesOn) {
  Build(kOneCow);
  Start(2);
  const std::string before = Dump(Sui(), "DORNUI", "NOIDX");
  platform::FaultCountStart();
  Continue(Keys("enter\n", 13));
  const std::map<std::string, int> calls = platform::FaultCountTake();
  EXPECT_EQ(calls.count("RecordUpdate") + calls.count("RecordInsert"), 0u);
  EXPECT_EQ(Dump(Sui(), "DORNUI", "NOIDX"), before);
  EXPECT_EQ(livestock::Editing().line, 8);
  EXPECT_EQ(livestock::Editing().field, 2);
  EXPECT_EQ(Cells(6, 4, 12), U(u8"はなこ      "));
  EXPECT_EQ(Cells(6, 17, 11), U(u8" 7 年  4 月"));
}

TEST_F(LivestockTest, VerticalDirectionGoesDownAColumnAndAlongTheLastLine) {
  Build(u8"");
  Start(2, "grph\nkey h\nkey h\ndown\nenter\n");
  EXPECT_EQ(livestock::Editing().direction, 2);
  // Line 24 shows its totals again after the prompt.
  EXPECT_EQ(Cells(24, 10, 71), U(u8"小   計") + std::string(22, ' ') + "      0      0      0      0      0      0");
  Continue("text 1\nenter\n" + Keys("enter\n", 7));
  EXPECT_EQ(livestock::Editing().line, 22);
  EXPECT_EQ(livestock::Editing().field, 1);
  // On the last line Enter moves along the fields.
  Continue("enter\nenter\n");
  EXPECT_EQ(livestock::Editing().line, 22);
  EXPECT_EQ(livestock::Editing().field, 3);
  EXPECT_EQ(Rows("DORNUI", "NOIDX")[0], U(u8"NO=1 NAM=\"1\" GAM=\"繁殖和牛\""));
}

TEST_F(LivestockTest, LastFieldOfTheLastLineScrollsInBothDirections) {
  Build(u8"table SUI.DAT DORNUI\n"
        u8"row NO=1 NAM=\"一\" GAM=\"繁殖和牛\"\n"
        u8"row NO=2 NAM=\"二\" GAM=\"繁殖和牛\"\n");
  // Horizontal: field 12 of line 22 takes the page one animal down.
  Start(2, Keys("down\n", 8) + Keys("right\n", 11) + "enter\n");
  EXPECT_EQ(livestock::Editing().line, 22);
  EXPECT_EQ(livestock::Editing().field, 1);
  EXPECT_EQ(SlotNo(1), 2);
  EXPECT_EQ(SlotNo(9), 10);
}

TEST_F(LivestockTest, ThePurchaseSourceTypedAsANumberTakesThatDescription) {
  struct Case {
    const char* typed;
    const char8_t* stored;
  };
  const Case cases[] = {
      {"5", u8"佐藤畜産"},
      {"3", u8"北海道家畜市"},  // cut to 12 bytes
      {"0", u8"0"},
      {"201", u8"201"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Build(std::u8string(kOneCow) + kDescriptions);
    Start(2, "right\nright\nright\ntext " + std::string(c.typed) + "\nenter\n");
    const std::string want = Sj(c.stored);
    EXPECT_EQ(base::TrimRight(L().page[1].record.Str(db::dornui::KNYU)), want);
    EXPECT_NE(Rows("DORNUI", "NOIDX")[0].find("KNYU=\"" + U(c.stored) + "\""), std::string::npos);
    EXPECT_EQ(qevtest::SjisCells(7, 16, 12), base::FitField(want, 12));
    TearDown();
    SetUp();
  }
}

TEST_F(LivestockTest, NumbersThatCannotBeStoredBeepAndShowTheOldValue) {
  struct Case {
    const char* name;
    int rights;  // from the name to the field
    const char* typed;
    const char* shown;  // the field's cells afterwards
    int line, col;
  };
  const Case cases[] = {
      {"two signs", 8, "--5", "       ", 6, 32},
      {"a sign after a digit", 11, "5-", "  30000", 6, 53},
      {"two points", 9, "1.2.", " 200000", 7, 32},
      {"no digit", 11, "-", "  30000", 6, 53},
      {"a point alone", 1, ".", " 7", 6, 17},
      {"a negative year", 1, "-1", " 7", 6, 17},
      {"a month above 12", 2, "13", " 4", 6, 23},
      {"a negative month", 2, "-1", " 4", 6, 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(kOneCow);
    Start(2);
    const std::string before = Dump(Sui(), "DORNUI", "NOIDX");
    const uint32_t beeps = platform::BeepCount();
    Continue(Keys("right\n", c.rights) + "text " + c.typed + "\nenter\n");
    EXPECT_EQ(platform::BeepCount(), beeps + 1);
    EXPECT_EQ(Dump(Sui(), "DORNUI", "NOIDX"), before);
    EXPECT_EQ(Cells(c.line, c.col, int(std::string(c.shown).size())), c.shown);
    EXPECT_EQ(livestock::Editing().field, c.rights + 1);  // the cursor stays
    TearDown();
    SetUp();
  }
}

TEST_F(LivestockTest, ANumberTypedAndRubbedOutStoresZero) {
  Build(kOneCow);
  Start(2, Keys("right\n", 11) + "text 9\nbs\nenter\n");
  EXPECT_EQ(L().page[1].record.Amount(db::dornui::SIR), db::Money());
  EXPECT_EQ(Cells(6, 53, 14), std::string(14, ' '));
  EXPECT_EQ(Cells(24, 39, 42), " 200000      0      0      0      0 200000");
}

TEST_F(LivestockTest, TypingWithoutEnterLeavesTheStoredValueShown) {
  Build(kOneCow);
  Start(2, U(u8"text あいうえおかきくけこさし\n") + "esc\nright\ntext 99\nright\n");
  EXPECT_EQ(Cells(6, 4, 24), U(u8"はなこ") + std::string(8, ' ') + U(u8"7 年  4 月"));
  EXPECT_EQ(Rows("DORNUI", "NOIDX")[0].find(U(u8"あ")), std::string::npos);
}

TEST_F(LivestockTest, TextsAreCutAtAWholeCharacter) {
  Build(u8"");
  // "a" and twelve kanji are 25 bytes: the input takes the whole characters
  // that fit its 24 bytes; the name's two pieces split at a whole character.
  Start(2, U(u8"text aあいうえおかきくけこさし\nenter\nenter\nenter\ntext b山田牧場佐藤\nenter\n"));
  const std::string name = Sj(u8"aあいうえおかきくけこさ");
  EXPECT_EQ(L().page[1].record.Str(db::dornui::NAM), base::FitField(name, 26));
  EXPECT_EQ(L().page[1].record.Str(db::dornui::KNYU), base::FitField(Sj(u8"b山田牧場佐"), 12));
  // The pieces are 11 bytes and 12.
  EXPECT_EQ(qevtest::SjisCells(6, 4, 12), base::FitField(Sj(u8"aあいうえお"), 12));
  EXPECT_EQ(qevtest::SjisCells(7, 4, 12), Sj(u8"かきくけこさ"));
}

TEST_F(LivestockTest, APickIsWrittenOnlyOnThePurchaseSourceAndOnlyOnce) {
  Build(std::u8string(kOneCow) + kDescriptions);
  // On the purchase source of animal 1: the list, entry 2.
  Start(2, "right\nright\nright\nf5\ndown\nenter\n");
  EXPECT_EQ(base::TrimRight(L().page[1].record.Str(db::dornui::KNYU)), Sj(u8"山田牧場"));
  EXPECT_NE(Rows("DORNUI", "NOIDX")[0].find(U(u8"KNYU=\"山田牧場\"")), std::string::npos);
  EXPECT_EQ(Cells(7, 16, 13), U(u8"山田牧場     "));
  EXPECT_TRUE(livestock::PickedDescription().empty());

  // Then on animal 2, another menu choice (the kind dialog, left with Esc):
  // the earlier pick is not written there.
  Continue("down\nf1\nesc\n");
  EXPECT_TRUE(L().page[2].record.IsBlank(db::dornui::KNYU));

  // A pick with the cursor on the name writes nothing, and is gone when the
  // cursor reaches the purchase source.
  Continue("up\nleft\nleft\nleft\nf5\ndown\ndown\nenter\nright\nright\nright\nf1\nesc\n");
  EXPECT_EQ(livestock::Editing().field, 4);
  EXPECT_EQ(base::TrimRight(L().page[1].record.Str(db::dornui::KNYU)), Sj(u8"山田牧場"));
  EXPECT_EQ(base::TrimRight(L().page[1].record.Str(db::dornui::NAM)), Sj(u8"はなこ"));
}

}  // namespace
