/*
 * Opens buttons, scroll bars and edit fields in real windows and checks them in two ways: through
 * the library's queries and record tables, and through the characters and attributes read back
 * from the text screen. Control positions count from 1 inside the window, while the read-back uses
 * screen positions, so each expectation adds the window's origin. Calls that must end the program
 * go through a helper that catches the thrown end and returns the screen row holding the message.
 */
#include "dialog_fixture.h"
#include "ui/button.h"

namespace dlgtest {
namespace {

using ui::BoxChar;

class ButtonTest : public UiTest {
 protected:
  // Window 1: interior rows 5..14, columns 10..49; text 0 on 7 (reversed
  // white), frame 0 on 7, highlight 14 (reversed yellow with flags 1).
  void SetUp() override {
    // The base set-up has to come first, as the window is opened on the fresh machine it prepares.
    UiTest::SetUp();
    Open(1, 5, 10, 14, 49);
  }

  // Runs a call that must end the program with a fatal interface message.
  static std::string FatalMessage(const std::function<void()>& call) {
    // Puts the cursor where the message is expected, so the row read at the end is the one the
    // call printed on.
    platform::Locate(20, 1);
    // Stays 0 when the call returns normally, and the status check below then fails.
    int status = 0;
    try {
      call();
    } catch (const ui::ProgramEnded& e) {
      status = e.status;
    }
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(status, ui::kFatalInterfaceStatus);
    return platform::TextRowSjis(20);
  }
};

TEST_F(ButtonTest, TypesDrawTheirLooks) {
  struct Case {
    int type, state;
    std::string shown, attrs;
  } cases[] = {
      {1, 1, "< OK >", "WWWWWW"},
      {1, 2, "< OK >", "YWWWWY"},  // the angle brackets in the highlight colour
      {1, 3, "< OK >", "wwwwww"},  // pressed: the text colours swapped
      {2, 1, "[ ] OK", "WWWWWW"},
      {2, 2, "[X] OK", "WWWWWW"},
      {3, 1, "( ) OK", "WWWWWW"},
      {3, 2, "(*) OK", "WWWWWW"},
  };
  for (const Case& c : cases) {
    // Row 2, column 3 of a window whose interior starts at 5, 10 is screen row 5+2-1 = 6 and
    // column 10+3-1 = 12.
    ui::ButtonOpen(1, c.state, "OK", 2, 3, 0, 0, c.type);
    EXPECT_EQ(Sj(6, 12, 6), c.shown) << c.type << "/" << c.state;
    EXPECT_EQ(Attrs(6, 12, 6), c.attrs) << c.type << "/" << c.state;
    ui::ButtonClose(1);
    // Closing blanks the cells, so the next case cannot pass on what this one left behind.
    EXPECT_EQ(Sj(6, 12, 6), "      ");
  }
}

TEST_F(ButtonTest, ScrollBarsDrawArrowsTrackAndThumb) {
  // A taller window is needed: the vertical bar ends in row 13 and the horizontal one lies in row
  // 17, beyond the ten rows of the set-up window.
  ui::WindowClose(1);
  Open(1, 3, 10, 20, 49);
  // Rows 2 to 13 give ten track cells; state 10 puts the thumb in row 12.
  ui::ButtonOpen(1, 10, "", 2, 5, 13, 5, ui::kButtonScrollVertical);
  EXPECT_EQ(ui::ScrollBarLength(1), 10);
  std::string column;
  // Window rows 2 to 13 are screen rows 4 to 15: an arrow at each end and ten track cells between
  // them.
  for (int row = 4; row <= 15; ++row) column += Sj(row, 14, 1);
  std::string expected = BoxChar(17);
  for (int k = 1; k <= 10; ++k) expected += BoxChar(k == 10 ? 16 : 4);
  expected += BoxChar(18);
  EXPECT_EQ(column, expected);

  // Columns 3 to 10 are eight cells, and without the two arrows six track cells remain. They start
  // at screen column 13, so state 4 below puts the thumb in column 16.
  ui::ButtonOpen(2, 0, "", 17, 3, 17, 10, ui::kButtonScrollHorizontal);
  EXPECT_EQ(ui::ButtonState(2), 1) << "state 0 is clamped to the first track cell";
  std::string row = BoxChar(20) + BoxChar(16);
  for (int k = 2; k <= 6; ++k) row += BoxChar(2);
  row += BoxChar(19);
  EXPECT_EQ(Sj(19, 12, 8), row);
  ui::ButtonStateSet(2, 4);
  EXPECT_EQ(Sj(19, 16, 1), BoxChar(16));
}

TEST_F(ButtonTest, StatesAreKeptByType) {
  ui::ButtonOpen(1, 3, "Push", 1, 1, 0, 0, ui::kButtonPush);
  ui::ButtonToggle(1);
  EXPECT_EQ(ui::ButtonState(1), 3) << "a pressed push button stays pressed";
  // A state the type does not have is ignored, not clamped as for the scroll bar: push buttons
  // take 1 to 3, and the tick box below refuses 3.
  ui::ButtonStateSet(1, 4);
  EXPECT_EQ(ui::ButtonState(1), 3);
  ui::ButtonStateSet(1, 2);
  ui::ButtonToggle(1);
  EXPECT_EQ(ui::ButtonState(1), 1);

  ui::ButtonOpen(2, 1, "Tick", 2, 1, 0, 0, ui::kButtonTick);
  ui::ButtonStateSet(2, 3);
  EXPECT_EQ(ui::ButtonState(2), 1);
  ui::ButtonToggle(2);
  EXPECT_EQ(ui::ButtonState(2), 2);

  ui::ButtonOpen(3, 1, "", 3, 1, 3, 5, ui::kButtonAreaPress);
  ui::ButtonStateSet(3, 7);
  EXPECT_EQ(ui::ButtonState(3), 1);
  // No button 9 is open, and asking for its state gives 0.
  EXPECT_EQ(ui::ButtonState(9), 0);
}

TEST_F(ButtonTest, HandlesNameButtonsWithinTheirWindow) {
  ui::ButtonOpen(3, 1, "A", 1, 1, 0, 0, ui::kButtonPush);
  ui::ButtonOpen(3, 1, "B", 2, 1, 0, 0, ui::kButtonPush);
  EXPECT_EQ(ui::ButtonCount(), 1);
  EXPECT_EQ(Sj(5, 10, 5), "     ") << "the replaced button was blanked";
  Open(2, 16, 10, 20, 40);
  ui::ButtonOpen(3, 1, "C", 1, 1, 0, 0, ui::kButtonPush);
  EXPECT_EQ(ui::ButtonCount(), 2);
  // The same handle gives record 2 here and record 1 once window 1 is active, because the search
  // looks in the current window.
  EXPECT_EQ(ui::ButtonFind(3), 2);
  ui::WindowActivate(1);
  EXPECT_EQ(ui::ButtonFind(3), 1);
  ui::WindowClose(1);  // closes its own controls only
  EXPECT_EQ(ui::ButtonCount(), 1);
  // The records count from 1, and C has moved down from 2 into the place of the closed button.
  EXPECT_EQ(ui::ButtonTable()[1].window, 2);
}

TEST_F(ButtonTest, ClosingAFieldMovesTheLaterRecordsDownWhole) {
  // Every number differs between the fields, so a member left behind when the records move shows
  // up below.
  ui::EditFieldOpen(1, "one", 1, 1, 1, 2, 10, 20);
  ui::EditFieldOpen(2, "two", 2, 1, 3, 4, 11, 21);
  ui::EditFieldOpen(3, "three", 3, 1, 5, 6, 12, 22);
  ui::EditFieldClose(1);
  ASSERT_EQ(ui::EditFieldCount(), 2);
  const ui::EditFieldRecord& a = ui::EditFieldTable()[1];
  const ui::EditFieldRecord& b = ui::EditFieldTable()[2];
  EXPECT_EQ(a.handle, 2);
  // Packs three members into one number: 3*1000 + 4*100 + 11 = 3411 for the second field, and
  // likewise 5612 for the third.
  EXPECT_EQ(a.fg * 1000 + a.bg * 100 + a.visibleLength, 3411);
  EXPECT_EQ(a.maxLength, 21);
  EXPECT_EQ(b.handle, 3);
  EXPECT_EQ(b.fg * 1000 + b.bg * 100 + b.visibleLength, 5612);
  EXPECT_EQ(ui::EditFieldText(3), "three");
  EXPECT_EQ(Sj(5, 10, 10), std::string(10, ' '));
}

TEST_F(ButtonTest, FieldTextIsStoredTrimmedAndAtMost255Bytes) {
  ui::EditFieldOpen(1, "abc   ", 1, 1, 0, 0, 5, 10);
  EXPECT_EQ(ui::EditFieldText(1), "abc");
  EXPECT_EQ(Attrs(5, 10, 5), "WWWWW") << "colours 0 and 0 take the frame colours";
  // The length 5 is given because a plain literal would already end at the zero byte. The field
  // text stops there too.
  ui::EditFieldOpen(1, std::string("ab\0cd", 5), 1, 1, 0, 0, 5, 10);
  EXPECT_EQ(ui::EditFieldText(1), "ab");
  // The maximum length of 10 does not shorten the opening text; only the 255-byte limit does.
  ui::EditFieldOpen(1, std::string(300, 'x'), 1, 1, 0, 0, 5, 10);
  EXPECT_EQ(ui::EditFieldText(1), std::string(255, 'x'));
  // A kanji across byte 255 goes whole: 254 bytes and the zero byte.
  const std::string kanjis = "xx" + [] {
    std::string k;
    for (int i = 0; i < 150; ++i) k += "漢";
    return k;
  }();
  // After the two letters the kanji take bytes 3-4, 5-6 and so on, so one falls on 255-256 and is
  // dropped. The record still holds 255 bytes, the last being zero, while EditFieldText returns
  // the 254 before it.
  ui::EditFieldOpen(1, kanjis, 1, 1, 0, 0, 5, 300);
  EXPECT_EQ(ui::EditFieldText(1), kanjis.substr(0, 254));
  EXPECT_EQ(ui::EditFieldTable()[ui::EditFieldFind(1)].text.size(), 255u);
  // The visible part never shows half a kanji.
  ui::EditFieldOpen(2, "ab漢字", 2, 1, 0, 0, 3, 10);
  EXPECT_EQ(Sj(6, 10, 4), "ab  ");
  EXPECT_EQ(ui::EditFieldText(9), "");
}

TEST_F(ButtonTest, ResizableWindowsTakeOnlyScrollBars) {
  // Apart from handle and position, this differs from the fixture's Open in one argument, -1 where
  // Open passes 0, which makes the window resizable.
  ui::WindowOpen(2, 16, 10, 22, 40, 0, 7, 0, 7, 14, 0, 0, -1, -1, 1, "");
  ui::ButtonOpen(1, 1, "Push", 1, 1, 0, 0, ui::kButtonPush);
  EXPECT_EQ(ui::ButtonFind(1), 0) << "silently not created";
  ui::ButtonOpen(2, 1, "", 1, 5, 5, 5, ui::kButtonScrollVertical);
  EXPECT_NE(ui::ButtonFind(2), 0);
  // Unlike the push button, which is skipped silently, an edit field in such a window ends the
  // program.
  std::string row = FatalMessage([] { ui::EditFieldOpen(1, "x", 2, 2, 0, 0, 5, 5); });
  EXPECT_EQ(row.substr(0, 38), "エラー：編集領域をオープンできません．");
}

TEST_F(ButtonTest, InvalidButtonsEndTheProgram) {
  std::string row = FatalMessage([] { ui::ButtonOpen(1, 4, "Push", 1, 1, 0, 0, ui::kButtonPush); });
  // Lengths are in bytes, two for each full-width character: 23 characters make 46.
  EXPECT_EQ(row.substr(0, 46), "エラー：ボタンをオープンすることができません。");
  row = FatalMessage([] { ui::ButtonOpen(1, 1, "X", 1, 1, 0, 0, 8); });
  EXPECT_EQ(row.substr(0, 46), "エラー：ボタンをオープンすることができません。");
  ui::ButtonOpen(1, 1, "Push", 1, 1, 0, 0, ui::kButtonPush);
  // Written straight into the record, past the checks of ButtonOpen, so that the type check in
  // ButtonShow is reached.
  ui::ButtonTable()[1].type = 9;
  row = FatalMessage([] { ui::ButtonShow(1); });
  EXPECT_EQ(row.substr(0, 32), "エラー：ボタンタイプが異常です．");
}

TEST_F(ButtonTest, AFiftyFirstButtonCannotOpen) {
  // Only the handles differ; sharing one cell is no obstacle, so the table limit is what the test
  // meets.
  for (int h = 1; h <= 50; ++h) ui::ButtonOpen(h, 1, "", 1, 1, 1, 1, ui::kButtonAreaPress);
  EXPECT_EQ(ui::ButtonCount(), 50);
  ui::ButtonOpen(50, 1, "", 1, 1, 1, 1, ui::kButtonAreaPress);  // a replacement still fits
  std::string row = FatalMessage([] { ui::ButtonOpen(51, 1, "", 1, 1, 1, 1, ui::kButtonAreaPress); });
  EXPECT_EQ(row.substr(0, 46), "エラー：ボタンをオープンすることができません。");
  // The refused open has left the fifty records in place.
  EXPECT_EQ(ui::ButtonCount(), 50);
}

}  // namespace
}  // namespace dlgtest
