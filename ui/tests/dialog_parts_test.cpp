// The shared dialog patterns: the tick list over confirm and cancel, the
// field over a row of push buttons, and the push-button focus.
#include <vector>

#include "dialog_fixture.h"
#include "ui/button.h"
#include "ui/dialog_parts.h"

namespace dlgtest {
namespace {

// Three tick boxes (buttons 1-3) over "OK" (4) and "NO" (5) in window 1,
// interior rows 5-14, columns 10-40.
ui::TickList ThreeTicks() {
  ui::TickList d;
  d.row1 = 5, d.col1 = 10, d.row2 = 14, d.col2 = 40;
  d.title = "ticks";
  d.text = "choose", d.textRow = 1, d.textCol = 2;
  d.ticks = {"one", "two", "three"};
  d.tickRow = 2, d.tickCol = 3;
  d.confirm = "OK", d.confirmRow = 7, d.confirmCol = 3;
  d.cancel = "NO", d.cancelRow = 7, d.cancelCol = 13;
  return d;
}

struct TickCase {
  const char* name;
  bool escConfirms, sideKeysChoose;
  const char* keys;
  bool confirmed;
  std::vector<bool> ticked;
  int defaultLook;  // the push button shown as the default afterwards, 0 none
};

TEST_F(UiTest, TickListTicksConfirmsAndCancels) {
  const TickCase cases[] = {
      // Enter ticks and moves on; the confirm button after the last tick box.
      {"enter ticks and moves on", false, false, "enter enter down enter", true, {true, true, false}, 4},
      {"enter on the last tick reaches confirm", false, false, "down down enter enter", true, {false, false, true}, 4},
      {"cancel", false, false, "enter down down down enter", false, {true, false, false}, 5},
      {"up and down stop at the ends", false, false, "up up enter down down down down down down enter", false,
       {true, false, false}, 5},
      {"esc cancels", false, false, "enter esc", false, {true, false, false}, 0},
      {"esc confirms", true, false, "enter esc", true, {true, false, false}, 0},
      {"left and right ignored", false, false, "left right enter down enter down enter", false, {true, false, true},
       5},
      {"left chooses confirm", false, true, "enter left enter", true, {true, false, false}, 4},
      {"right chooses cancel", false, true, "enter right enter", false, {true, false, false}, 5},
      // A tick box pressed is focused and toggled; "OK" pressed confirms.
      {"mouse", false, false, "click 7 13 click 7 13 click 8 13 click 11 13", true, {false, false, true}, 0},
  };
  for (const TickCase& c : cases) {
    SCOPED_TRACE(c.name);
    ui::TickList d = ThreeTicks();
    d.escConfirms = c.escConfirms;
    d.sideKeysChoose = c.sideKeysChoose;
    Script(c.keys);
    std::vector<bool> ticked;
    EXPECT_EQ(ui::TickListRun(d, ticked), c.confirmed);
    EXPECT_TRUE(platform::ScriptDone());
    EXPECT_EQ(ticked, c.ticked);
    // The window stays for the caller, the default look on the focused
    // push button only.
    EXPECT_EQ(ui::WindowCurrent(), 1);
    EXPECT_EQ(ui::ButtonState(4), c.defaultLook == 4 ? 2 : 1);
    EXPECT_EQ(ui::ButtonState(5), c.defaultLook == 5 ? 2 : 1);
    EXPECT_EQ(Utf(5, 11, 6), "choose");
    ui::WindowClose(0);
  }
}

TEST_F(UiTest, TickListLeavesAPendingMenuChoiceToTheProgram) {
  ui::MenuItemSet(1, 0, 1, "File", 1);
  ui::MenuItemSet(1, 1, 1, "Open", 1);
  ui::ShortcutSet(1, 1, ui::ExtendedKey(ui::key::F1));
  ui::MenuBarFinish();
  Script("f1");
  std::vector<bool> ticked;
  EXPECT_FALSE(ui::TickListRun(ThreeTicks(), ticked));
  EXPECT_EQ(ui::MenuQuery(2), -1);
  ui::WindowClose(0);
}

TEST_F(UiTest, FieldOverButtonsAndThePushButtonFocus) {
  Open(1, 5, 10, 14, 40);
  ui::EditFieldOpen(1, "", 2, 3, 0, 7, 10, 10);
  ui::ButtonOpen(1, 1, "OK", 5, 3, 0, 0, ui::kButtonPush);
  ui::ButtonOpen(2, 1, "NO", 5, 13, 0, 0, ui::kButtonPush);
  ui::ButtonOpen(3, 1, "tick", 6, 3, 0, 0, ui::kButtonTick);

  ui::FieldFocus f;
  f.button = 2;
  ui::ButtonFocusMove(f.button, 2);
  EXPECT_EQ(ui::ButtonState(1), 1);
  EXPECT_EQ(ui::ButtonState(2), 2);
  // Down in the field leaves it for button 1, which takes the default look.
  Script("text 12\ndown");
  EXPECT_EQ(ui::FieldDialogStep(f), ui::event::Down);
  EXPECT_FALSE(f.inField);
  EXPECT_EQ(f.button, 1);
  EXPECT_EQ(ui::ButtonState(1), 2);
  EXPECT_EQ(ui::ButtonState(2), 1);
  EXPECT_EQ(ui::EditFieldText(1).substr(0, 2), "12");
  // On a button the other keys are the caller's.
  Script("up");
  EXPECT_EQ(ui::FieldDialogStep(f), ui::event::Up);
  EXPECT_FALSE(f.inField);
  // A press on the field enters it.
  Script("click 6 13");
  EXPECT_EQ(ui::FieldDialogStep(f), ui::event::EditField);
  EXPECT_TRUE(f.inField);
  // A tick box takes the focus without a change of its state; the push
  // button that had it goes back to its plain look.
  ui::ButtonFocusMove(f.button, 3);
  EXPECT_EQ(ui::ButtonState(1), 1);
  EXPECT_EQ(ui::ButtonState(3), 1);
  ui::ButtonFocusMove(f.button, 2);
  EXPECT_EQ(ui::ButtonState(3), 1);
  EXPECT_EQ(ui::ButtonState(2), 2);
}

}  // namespace
}  // namespace dlgtest
