// The era and year dialog: where each key and click takes the input, the
// input front end with it, that nothing but the button closes it, and what
// it keeps.
#include "cover_fixture.h"
#include "platform/fep.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace {

using covertest::CoverTest;
using covertest::U;

// The fields on the screen: the era at row 12, columns 47-52, the year at
// columns 55-59; "確認" at row 15 from column 52.
std::string EraShown() { return qevtest::Cells(12, 47, 6); }
std::string YearShown() { return qevtest::Cells(12, 55, 5); }

struct DialogCase {
  const char* name;
  std::string keys;  // after the dialog opened; "key 7" follows (typed where the input is)
  bool open;         // the dialog still open
  std::string era, year;  // UTF-8: the fields shown, or what the dialog kept once closed
  bool frontEndOn;
};

TEST_F(CoverTest, YearDialogMovesTheInputAndClosesOnlyByItsButton) {
  ProgramFile("QEV.EXE");  // a menu choice that got through would hand over
  const DialogCase cases[] = {
      {"the input starts in the era field", "", true, U(u8"平成7 "), "8    ", true},
      {"Esc leaves it open", "esc\n", true, U(u8"平成7 "), "8    ", true},
      {"Tab leaves it open", "tab\nshift-tab\n", true, U(u8"平成7 "), "8    ", true},
      {"GRPH opens no menu", "grph\n", true, U(u8"平成7 "), "8    ", true},
      {"on the button a menu choice goes nowhere", "enter\nenter\n" + covertest::MenuKeys('a', 'q'), true,
       U(u8"平成  "), "8    ", false},
      {"Enter in the era field goes to the year", "enter\n", true, U(u8"平成  "), "87   ", false},
      {"Enter in the year field goes to the button", "enter\nenter\n", true, U(u8"平成  "), "8    ", false},
      {"Enter on the button accepts", "enter\nenter\nenter\n", false, U(u8"平成"), "8", false},
      {"up in the era field stays there", "up\n", true, U(u8"平成7 "), "8    ", true},
      {"up from the year field to the era", "enter\nup\n", true, U(u8"平成7 "), "8    ", true},
      {"up from the button to the year", "enter\nenter\nup\n", true, U(u8"平成  "), "87   ", false},
      {"down from the era field to the year", "down\n", true, U(u8"平成  "), "87   ", false},
      {"down from the year field to the button", "down\ndown\n", true, U(u8"平成  "), "8    ", false},
      {"down on the button stays there", "down\ndown\ndown\nenter\n", false, U(u8"平成"), "8", false},
      {"a click on the year field moves there", "click 12 56\n", true, U(u8"平成  "), "87   ", false},
      {"a click on the era field from the year", "down\nclick 12 48\n", true, U(u8"平成7 "), "8    ", true},
      {"a click on the button from the era field accepts", "key 9\nclick 15 54\n", false, U(u8"平成9"), "8", false},
  };
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = Start(covertest::kYearKeys + c.keys + "key 7\n");
    EXPECT_EQ(o.end, End::ScriptUsedUp);
    EXPECT_EQ(ui::WindowCount(), c.open ? 1 : 0);
    if (c.open) {
      EXPECT_TRUE(qevtest::ScreenShows(U(u8"会計年度入力")));
      EXPECT_EQ(EraShown(), c.era);
      EXPECT_EQ(YearShown(), c.year);
    } else {
      EXPECT_FALSE(qevtest::ScreenShows(U(u8"会計年度入力")));
      EXPECT_EQ(platform::SjisToUtf8(C().eraText), c.era);
      EXPECT_EQ(platform::SjisToUtf8(C().yearText), c.year);
    }
    EXPECT_EQ(platform::FepOn(), c.frontEndOn);
  }
}

TEST_F(CoverTest, YearDialogTextsAreTakenAsTypedAndTheHandOverBlockKeepsItsOwn) {
  Start(covertest::kYearKeys + U(u8"bs\nbs\ntext 昭和\nenter\nbs\ntext 6x3\nenter\nenter\n"));
  EXPECT_EQ(C().eraText, covertest::Sj(u8"昭和"));
  EXPECT_EQ(C().yearText, "6x3");
  EXPECT_EQ(ui::EraName(), covertest::Sj(u8"平成"));
  EXPECT_EQ(ui::FiscalYear(), 8);
  // Back on the list, which the dialog's window gave back.
  EXPECT_EQ(qevtest::CellsLike(12, 18, U(u8"No 9 ［  ］ （青申）")), U(u8"No 9 ［  ］ （青申）"));
}

}  // namespace
