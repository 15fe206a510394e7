#include "dialog_fixture.h"
#include "ui/button.h"

namespace dlgtest {
namespace {

using platform::U8;

class DialogTest : public UiTest {
 protected:
  // Window 1: interior rows 5..14, columns 10..49.
  void OpenMain(int modal = -1, int movable = 0, int closeBox = 0, int resizable = 0) {
    ui::WindowOpen(1, 5, 10, 14, 49, 0, 7, 0, 7, 14, movable, closeBox, resizable, modal, 1, "main");
  }

  // One run of the dialog on a script; returns the event.
  static int RunOn(const std::string& script, int focusButton = 0, int focusField = 0) {
    Script(script);
    ui::DialogRun(focusButton, focusField);
    EXPECT_TRUE(platform::ScriptDone()) << "the run ended before its script: " << script;
    return ui::DialogQuery(0);
  }
};

struct FieldCase {
  const char8_t* initial;
  int visible, maximum;
  const char8_t* keys;
  const char8_t* text;
  const char8_t* shown;
  int cursor;  // cell of the cursor within the field, from 0
};

TEST_F(DialogTest, TheFieldEditorKeepsDoubleByteCharactersWhole) {
  const FieldCase cases[] = {
      {u8"", 10, 20, u8"text abc", u8"abc", u8"abc       ", 3},
      // 15 bytes in 10 cells: bytes 7 to 15 shown, the cursor after the last.
      {u8"ABCDEFGHIJKLMNO", 10, 20, u8"", u8"ABCDEFGHIJKLMNO", u8"GHIJKLMNO ", 9},
      {u8"", 10, 20, u8"text 漢字", u8"漢字", u8"漢字      ", 4},
      {u8"漢字", 10, 20, u8"bs", u8"漢", u8"漢        ", 2},
      {u8"", 10, 20, u8"text a b", u8"a b", u8"a b       ", 3},
      // Typing past the visible length scrolls.
      {u8"", 5, 20, u8"text abcdefg", u8"abcdefg", u8"defg ", 4},
      {u8"", 5, 20, u8"text ab漢c", u8"ab漢c", u8"b漢c ", 4},
      // A character cut by either edge shows as "<".
      {u8"a漢字bc", 4, 20, u8"home", u8"a漢字bc", u8"a漢<", 0},
      {u8"a漢字bc", 4, 20, u8"", u8"a漢字bc", u8"<bc ", 3},
      // A double-byte character never starts in the last visible cell.
      {u8"ab漢字", 4, 20, u8"home\nright\nright\nright", u8"ab漢字", u8"漢字", 2},
      // Overwrite mode.
      {u8"abcdef", 10, 20, u8"home\nins\ntext XY", u8"XYcdef", u8"XYcdef    ", 2},
      {u8"abcdef", 10, 20, u8"home\nins\ntext 漢", u8"漢cdef", u8"漢cdef    ", 2},
      {u8"漢字", 10, 20, u8"home\nins\ntext x", u8"x 字", u8"x 字      ", 1},
      {u8"a漢b", 10, 20, u8"home\nins\ntext 字", u8"字 b", u8"字 b      ", 2},
      {u8"abc", 10, 20, u8"left\nins\ntext 漢", u8"ab漢", u8"ab漢      ", 4},
      {u8"ab", 10, 20, u8"ins\ntext 漢", u8"ab漢", u8"ab漢      ", 4},
      // Full fields take nothing more.
      {u8"", 10, 3, u8"text abcd", u8"abc", u8"abc       ", 3},
      {u8"ab", 10, 3, u8"text 漢", u8"ab", u8"ab        ", 2},
      // Delete, Ctrl+End, Backspace and Left at the left edge of the view.
      {u8"abc", 10, 20, u8"home\ndel", u8"bc", u8"bc        ", 0},
      {u8"漢字", 10, 20, u8"home\ndel", u8"字", u8"字        ", 0},
      {u8"abcdef", 10, 20, u8"home\nright\nright\nctrl-end", u8"ab", u8"ab        ", 2},
      {u8"abcdefghij", 5, 20, u8"bs\nbs\nbs\nbs", u8"abcdef", u8"f    ", 1},
      {u8"abcdefghij", 5, 20, u8"left\nleft\nleft\nleft\nleft", u8"abcdefghij", u8"fghij", 0},
      // End after the text became shorter than the scrolled view.
      {u8"abcdefg", 5, 20, u8"left\nleft\nleft\nleft\nctrl-end\nend", u8"abc", u8"abc  ", 3},
  };
  for (const FieldCase& c : cases) {
    ui::WindowInit();
    platform::Cls();
    OpenMain();
    ui::EditFieldOpen(1, platform::Sj(c.initial), 2, 3, 0, 0, c.visible, c.maximum);
    const uint32_t beeps = platform::BeepCount();
    std::string script = U8(c.keys) + "\nenter";
    EXPECT_EQ(RunOn(script, 0, 1), ui::event::Enter) << U8(c.keys);
    EXPECT_EQ(ui::EditFieldText(1), platform::Sj(c.text)) << U8(c.initial) << " / " << U8(c.keys);
    EXPECT_EQ(Utf(6, 12, c.visible), U8(c.shown)) << U8(c.initial) << " / " << U8(c.keys);
    EXPECT_EQ(platform::CursorCol() - 12, c.cursor) << U8(c.initial) << " / " << U8(c.keys);
    if (c.maximum == 3) {
      EXPECT_EQ(platform::BeepCount() - beeps, 1u) << U8(c.keys);
    }
  }
}

TEST_F(DialogTest, FieldModeEndsOnTheKeysOfItsTable) {
  struct Case {
    const char* keys;
    int event;
  } cases[] = {
      {"enter", 6}, {"tab", 7}, {"shift-tab", 8}, {"shift-down\ntab", 8}, {"esc", 9},
      {"up", 10},   {"down", 11}, {"pgup", 18},   {"pgdn", 19},
  };
  for (const Case& c : cases) {
    ui::WindowInit();
    OpenMain();
    ui::EditFieldOpen(1, "x", 2, 3, 0, 0, 5, 5);
    EXPECT_EQ(RunOn(c.keys, 0, 1), c.event) << c.keys;
    platform::ShiftSet(platform::kShiftShift, false);
  }
}

TEST_F(DialogTest, ButtonModeReportsKeysAsEvents) {
  struct Case {
    const char* keys;
    int event;
  } cases[] = {
      {"enter", 6}, {"tab", 7},   {"shift-tab", 8}, {"esc", 9},   {"up", 10},
      {"down", 11}, {"left", 12}, {"right", 13},    {"space", 14}, {"home", 16},
      {"end", 17},  {"pgup", 18}, {"pgdn", 19},     {"key a\nins\nenter", 6},
  };
  OpenMain();
  ui::ButtonOpen(1, 1, "OK", 3, 5, 0, 0, ui::kButtonPush);
  for (const Case& c : cases) EXPECT_EQ(RunOn(c.keys, 1), c.event) << c.keys;
}

TEST_F(DialogTest, OnlyNonModalWindowsSeeMenuChoices) {
  ui::MenuItemSet(1, 0, 1, "File", 1);
  ui::MenuItemSet(1, 1, 1, "Open", 1);
  ui::MenuLayout();
  ui::ShortcutSet(1, 1, ui::ExtendedKey(ui::key::F1));
  OpenMain(0);
  EXPECT_EQ(RunOn("f1"), ui::event::Menu);
  EXPECT_EQ(ui::MenuQuery(0), 1);
  ui::WindowClose(0);
  OpenMain(-1);
  EXPECT_EQ(RunOn("f1\nesc"), ui::event::Esc);
}

TEST_F(DialogTest, EveryRunWaitsForANewEvent) {
  OpenMain();
  EXPECT_EQ(RunOn("enter"), ui::event::Enter);
  EXPECT_EQ(RunOn("tab"), ui::event::Tab);
}

TEST_F(DialogTest, QueryZeroLatchesOnceAndKeepsTheEvent) {
  OpenMain();
  ui::ButtonOpen(4, 1, "", 2, 2, 4, 10, ui::kButtonAreaPress);
  EXPECT_EQ(RunOn("click 7 14"), ui::event::Button);
  EXPECT_EQ(ui::DialogQuery(ui::query::Button), 4);
  EXPECT_EQ(ui::DialogQuery(ui::query::AreaRow), 2);
  EXPECT_EQ(ui::DialogQuery(ui::query::AreaColumn), 4);
  EXPECT_EQ(ui::DialogQuery(99), 0);
  EXPECT_EQ(ui::DialogQuery(0), ui::event::Button);
  EXPECT_EQ(ui::DialogQuery(ui::query::Button), 0);
  EXPECT_EQ(ui::DialogQuery(ui::query::AreaRow), 0);
}

TEST_F(DialogTest, PushButtonsReportOnReleaseOverThem) {
  OpenMain();
  ui::ButtonOpen(1, 2, "OK", 3, 5, 0, 0, ui::kButtonPush);  // "< OK >" at row 7, columns 14 to 19
  std::vector<std::string> looks;
  platform::IdleHookAdd([&] { looks.push_back(Attrs(7, 14, 6)); });

  EXPECT_EQ(RunOn("move 7 16\npress\nwait 5\nrelease"), ui::event::Button);
  EXPECT_EQ(ui::DialogQuery(ui::query::Button), 1);
  EXPECT_NE(std::find(looks.begin(), looks.end(), "wwwwww"), looks.end()) << "shown pressed while held";
  EXPECT_EQ(Attrs(7, 14, 6), "YWWWWY") << "its default look is back";
  EXPECT_EQ(ui::ButtonState(1), 2);

  looks.clear();
  EXPECT_EQ(RunOn("move 7 16\npress\nwait 5\nmove 12 30\nwait 5\nrelease\nesc", 1), ui::event::Esc);
  EXPECT_NE(std::find(looks.begin(), looks.end(), "wwwwww"), looks.end());
  EXPECT_EQ(Attrs(7, 14, 6), "YWWWWY");
  EXPECT_EQ(ui::ButtonState(1), 2);
}

TEST_F(DialogTest, ScrollBarsReportOnPressWithTheirValue) {
  OpenMain();
  ui::ButtonOpen(1, 1, "", 1, 40, 10, 40, ui::kButtonScrollVertical);   // column 49, rows 5 to 14
  ui::ButtonOpen(2, 1, "", 10, 2, 10, 12, ui::kButtonScrollHorizontal);  // row 14, columns 11 to 21
  struct Case {
    int row, col, button, value;
  } cases[] = {
      {5, 49, 1, -1}, {14, 49, 1, -2}, {6, 49, 1, 1}, {13, 49, 1, 8},
      {14, 11, 2, -1}, {14, 21, 2, -2}, {14, 15, 2, 4},
  };
  for (const Case& c : cases) {
    // No release: a scroll bar reports at once while the button is held.
    std::string script = "move " + std::to_string(c.row) + " " + std::to_string(c.col) + "\npress";
    EXPECT_EQ(RunOn(script), ui::event::Button);
    EXPECT_EQ(ui::DialogQuery(ui::query::Button), c.button);
    EXPECT_EQ(ui::DialogQuery(ui::query::ScrollValue), c.value) << c.row << "," << c.col;
    Script("release");
    while (!platform::ScriptDone()) platform::Idle();
  }
}

TEST_F(DialogTest, OtherWindowClicksCountOnlyInNonModalWindows) {
  ui::WindowOpen(2, 16, 10, 20, 40, 0, 7, 0, 7, 14, 0, 0, 0, -1, 1, "");
  ui::WindowActivate(2);
  for (int modal : {0, -1}) {
    ui::WindowTable()[2].type = modal ? -8 : 8;
    OpenMain(modal);
    ui::WindowActivate(1);  // window 1 on top of window 2, not overlapping
    ui::WindowActivate(2);
    if (modal) {
      EXPECT_EQ(RunOn("click 8 20\nesc"), ui::event::Esc);
    } else {
      EXPECT_EQ(RunOn("click 8 20"), ui::event::OtherWindow);
      EXPECT_EQ(ui::DialogQuery(ui::query::Window), 1);
    }
    ui::WindowClose(1);
  }
}

TEST_F(DialogTest, TheCloseBoxReportsOnRelease) {
  OpenMain(0, 0, -1);
  EXPECT_EQ(RunOn("click 4 9"), ui::event::CloseBox);
  EXPECT_EQ(ui::DialogClosedWindow(), 1);
}

TEST_F(DialogTest, DraggingTheBarMovesTheWindowAndItsScreen) {
  Background();
  const std::string empty = Vram();
  OpenMain(-1, -1);
  ui::WindowPrint(1, "moved text");
  ui::ButtonOpen(1, 1, "OK", 3, 5, 0, 0, ui::kButtonPush);
  EXPECT_EQ(RunOn("move 4 20\npress\nwait 2\nmove 6 25\nwait 2\nmove 8 30\nwait 2\nrelease"),
            ui::event::Moved);
  const ui::WindowRecord& w = ui::WindowTable()[1];
  EXPECT_EQ(w.row1, 9);
  EXPECT_EQ(w.col1, 20);
  EXPECT_EQ(w.row2, 18);
  EXPECT_EQ(w.col2, 59);
  EXPECT_EQ(Sj(9, 20, 10), "moved text");
  EXPECT_EQ(Sj(11, 24, 6), "< OK >");
  // The button goes with its window: a click at its new place reports it.
  EXPECT_EQ(RunOn("click 11 26"), ui::event::Button);
  ui::WindowClose(1);
  EXPECT_EQ(Vram(), empty);
}

TEST_F(DialogTest, ResizingByTheCornerClosesTheButtons) {
  Background();
  const std::string empty = Vram();
  OpenMain(-1, 0, 0, -1);
  ui::ButtonOpen(1, 1, "", 1, 40, 10, 40, ui::kButtonScrollVertical);
  EXPECT_EQ(RunOn("move 15 50\npress\nwait 2\nmove 20 60\nwait 2\nrelease"), ui::event::Resized);
  const ui::WindowRecord& w = ui::WindowTable()[1];
  EXPECT_EQ(w.row2, 19);
  EXPECT_EQ(w.col2, 59);
  EXPECT_EQ(ui::ButtonCount(), 0);
  EXPECT_EQ(Sj(20, 60, 1), ui::BoxChar(14));
  // Not smaller than 3 rows by 6 columns.
  EXPECT_EQ(RunOn("move 20 60\npress\nwait 2\nmove 3 3\nwait 2\nrelease"), ui::event::Resized);
  EXPECT_EQ(w.row2 - w.row1 + 1, 3);
  EXPECT_EQ(w.col2 - w.col1 + 1, 6);
  ui::WindowClose(1);
  EXPECT_EQ(Vram(), empty);
}

TEST_F(DialogTest, AWindowFullOfControlsIsHitEverywhere) {
  ui::WindowOpen(1, 3, 2, 24, 79, 0, 7, 0, 7, 14, 0, 0, 0, -1, 1, "");
  for (int h = 1; h <= 50; ++h) {
    int row = 1 + (h - 1) / 10, col = 1 + ((h - 1) % 10) * 7;
    ui::ButtonOpen(h, 1, "", row, col, row, col + 4, ui::kButtonAreaPress);
  }
  for (int h = 1; h <= 50; ++h) ui::EditFieldOpen(h, "", 8 + (h - 1) / 5, 1 + ((h - 1) % 5) * 12, 0, 0, 10, 10);
  // Field 50, the hundredth area: screen row 19, columns 50 to 60.
  EXPECT_EQ(RunOn("click 19 51"), ui::event::EditField);
  EXPECT_EQ(ui::DialogQuery(ui::query::EditField), 50);
  EXPECT_EQ(RunOn("click 7 65"), ui::event::Button);
  EXPECT_EQ(ui::DialogQuery(ui::query::Button), 50);
}

}  // namespace
}  // namespace dlgtest
