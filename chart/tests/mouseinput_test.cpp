// The mouse-aware line inputs: keys to the text, the cells and the cursor's
// column; the mouse and menu returns; the text input's width and ends.
#include "chart/mouseinput.h"

#include <gtest/gtest.h>

#include "platform/fep.h"
#include "platform/mouse.h"
#include "platform/session.h"
#include "platform/text.h"
#include "testing/machine_test.h"
#include "testing/screen.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace {

class MouseInputTest : public qevtest::LibraryTest {
 protected:
  // Menu 1 gets a single item, "Open", with F10 as its shortcut. The f10 case further down depends
  // on it: without the shortcut that key would have no menu item to lead to.
  void SetUp() override {
    LibraryTest::SetUp();
    ui::MenuItemSet(1, 0, 1, "File", 1);
    ui::MenuItemSet(1, 1, 1, "Open", 1);
    ui::ShortcutSet(1, 1, ui::ExtendedKey(ui::key::F10));
  }

  // changed and the mouse values start at -1, so a check for 0 passes only when the input itself
  // has written them.
  struct Result {
    std::string key, text;
    int changed = -1;
    chart::MouseValues mouse{-1, -1, -1};
    int cursorWhileTyping = 0;  // the cursor's column at the last poll
    std::string shown;          // the field's cells at the end
  };

  // Runs one number input on scripted keys and collects what it returned, where the cursor stood
  // and what the field shows.
  static Result Number(const std::string& keys, int row, int col, int width) {
    Result r;
    // Each idle poll overwrites the column, so the value kept is that of the last poll before the
    // input ended. The hook holds r by reference and has to be removed before r is returned.
    const int hook = platform::IdleHookAdd([&] { r.cursorWhileTyping = platform::CursorCol(); });
    platform::ScriptLoad(keys);
    platform::ScriptWatchdog(true);
    chart::NumberInputMouse(r.key, row, col, width, r.changed, r.text, r.mouse);
    // An input that ends on an earlier key than expected leaves script behind and fails here.
    EXPECT_TRUE(platform::ScriptDone()) << keys;
    platform::IdleHookRemove(hook);
    platform::ScriptWatchdog(false);
    // The field is right-aligned on col: column 40 and width 6 read columns 35 to 40. Near the
    // left edge both ends are clamped: column 2 and width 8 would start at -5, so two cells from
    // column 1 are read.
    r.shown = qevtest::SjisCells(row, std::max(1, col - width + 1), std::min(width, col));
    if (r.key == "menu") ui::MenuQuery(0);
    return r;
  }
};

// The cursor column is col less the characters accepted: "123" at column 40 leaves it at 37, and
// "-1.x5" loses its x and leaves it at 36. With column 2 there is room for two digits, and the
// cursor stops at 1 instead of going to 0.
TEST_F(MouseInputTest, NumbersGrowToTheLeftWithTheCursorWhereTheNextOneGoes) {
  struct Case {
    const char* name;
    const char* keys;
    int col, width;
    std::string text, shown;
    int cursor;
  } const cases[] = {
      {"three digits", "text 123\nenter", 40, 6, "123", "   123", 37},
      {"Backspace", "text 123\nbs\nenter", 40, 6, "12", "    12", 38},
      {"a full field", "text 1234\nenter", 40, 3, "123", "123", 37},
      {"signs and points, not letters", "text -1.x5\nenter", 40, 6, "-1.5", "  -1.5", 36},
      {"Delete", "text 12\ndel\nenter", 40, 6, "", "      ", 40},
      {"never left of column 1", "text 12345\nenter", 2, 8, "12", "12", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Digits left by the case before would otherwise show up in this case's field.
    platform::Cls();
    const Result r = Number(c.keys, 5, c.col, c.width);
    EXPECT_EQ(r.key, "\r");
    EXPECT_EQ(r.text, c.text);
    // Delete counts as a change too, although its text ends up empty like an untouched field.
    EXPECT_EQ(r.changed, 1);
    EXPECT_EQ(r.shown, c.shown);
    EXPECT_EQ(r.cursorWhileTyping, c.cursor);
  }
}

TEST_F(MouseInputTest, TheKeysThatEndANumber) {
  const std::pair<const char*, std::string> ends[] = {
      {"esc", "\x1b"},
      {"tab", "\t"},
      {"up", ui::ExtendedKey(ui::key::Up)},
      {"down", ui::ExtendedKey(ui::key::Down)},
      {"left", ui::ExtendedKey(ui::key::Left)},
      {"right", ui::ExtendedKey(ui::key::Right)},
      {"end", ui::ExtendedKey(ui::key::End)},
      {"pgup", ui::ExtendedKey(ui::key::PageUp)},
      {"pgdn", ui::ExtendedKey(ui::key::PageDown)},
      {"f1", ui::ExtendedKey(ui::key::F1)},
      {"f5", ui::ExtendedKey(ui::key::F5)},
  };
  for (const auto& [keys, key] : ends) {
    SCOPED_TRACE(keys);
    // Home and f6 do nothing.
    const Result r = Number(std::string("home\nf6\n") + keys, 5, 40, 3);
    EXPECT_EQ(r.key, key);
    EXPECT_EQ(r.changed, 0);
    EXPECT_EQ(r.mouse.left, 0) << "the mouse values start at 0";
  }
  // Leaving through the menu shortcut keeps what was typed, here "9".
  const Result menu = Number("text 9\nf10", 5, 40, 3);
  EXPECT_EQ(menu.key, "menu");
  EXPECT_EQ(menu.text, "9");
}

// The script holds no ending key, so the press alone has to return, with an empty key and the
// position it was made at.
TEST_F(MouseInputTest, TheLeftButtonEndsANumberAtOnce) {
  Result r = Number("move 10 20\npress", 5, 40, 3);
  EXPECT_EQ(r.key, "");
  EXPECT_EQ(r.changed, 0);
  EXPECT_EQ(r.mouse.row, 10);
  EXPECT_EQ(r.mouse.column, 20);
  EXPECT_EQ(r.mouse.left, -1);
}

TEST_F(MouseInputTest, WithoutAMouseItsValuesStayZero) {
  // ResetAll comes first, so the library tables are allocated anew, and the mouse is detached
  // before ProgramStart so that the program starts without one.
  qevtest::ResetAll();
  ui::LibraryTablesAllocate();
  platform::MouseAttach(false);
  ui::ProgramStart();
  const Result r = Number("text 5\nenter", 5, 40, 3);
  EXPECT_EQ(r.mouse.row, 0);
  EXPECT_EQ(r.mouse.column, 0);
  EXPECT_EQ(r.mouse.left, 0);
}

// Ten characters from column 75 would run past column 80. The expected text is five long, filling
// columns 75 to 79. Tab and Home neither end the input nor alter "ab".
TEST_F(MouseInputTest, TextInputMouseCutsItsWidthAndEndsOnItsKeys) {
  // "OLD" is printed once, before the loop, so each case also relies on the one before having put
  // the cells back.
  platform::Locate(5, 75);
  platform::Print("OLD");
  struct Case {
    const char* keys;
    std::string key, text;
  } const cases[] = {
      {"text abcdefgh\nenter", "\r", "abcde"},
      {"text ab\ntab\nf3", ui::ExtendedKey(ui::key::F3), "ab"},
      {"text ab\nhome\npgdn", ui::ExtendedKey(ui::key::PageDown), "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    std::string key, text;
    int changed = 0;
    bool fepOnWhileTyping = false;
    // One poll that finds the FEP on is enough, hence the or with the earlier result.
    const int hook = platform::IdleHookAdd([&] { fepOnWhileTyping = fepOnWhileTyping || platform::FepOn(); });
    platform::ScriptLoad(c.keys);
    platform::ScriptWatchdog(true);
    chart::TextInputMouse(key, 5, 75, 10, changed, text);
    platform::IdleHookRemove(hook);
    platform::ScriptWatchdog(false);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(text, c.text);
    EXPECT_TRUE(fepOnWhileTyping);
    EXPECT_FALSE(platform::FepOn());
    EXPECT_EQ(qevtest::SjisCells(5, 75, 3), "OLD") << "the old cells come back";
  }
}

}  // namespace
