#include "dialog_fixture.h"
#include "platform/fep.h"
#include "ui/lineinput.h"

namespace dlgtest {
namespace {

using platform::U8;

class LineInputTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ui::MenuItemSet(1, 0, 1, "File", 1);
    ui::MenuItemSet(1, 1, 1, "Open", 1);
    ui::ShortcutSet(1, 1, ui::ExtendedKey(ui::key::F1));
  }

  struct Result;
  // Forgets the hook, and takes a menu choice as the program would.
  static void Done(const Result& r);

  struct Result {
    std::string key, text;
    int changed = -1;
    std::string shownWhileTyping;  // the field at the last poll before the end
    std::string shownAfter;
  };

  Result Text(const std::string& keys, int row, int col, int width, int cells) {
    Result r;
    platform::IdleHookAdd([&] { r.shownWhileTyping = Sj(row, col, cells); });
    Script(keys);
    ui::TextInput(r.key, row, col, width, r.changed, r.text);
    EXPECT_TRUE(platform::ScriptDone()) << keys;
    r.shownAfter = Sj(row, col, cells);
    Done(r);
    return r;
  }

  Result Number(const std::string& keys, int row, int col, int width, int cells) {
    Result r;
    platform::Cls();
    platform::IdleHookAdd([&] { r.shownWhileTyping = Sj(row, col - cells + 1, cells); });
    Script(keys);
    ui::NumberInput(r.key, row, col, width, r.changed, r.text);
    EXPECT_TRUE(platform::ScriptDone()) << keys;
    r.shownAfter = Sj(row, col - cells + 1, cells);
    Done(r);
    return r;
  }
};

void LineInputTest::Done(const Result& r) {
  platform::SessionReset();
  if (r.key == "menu") ui::MenuQuery(0);
}

TEST_F(LineInputTest, TextInputStartsEmptyAndGivesTheOldCellsBack) {
  platform::Locate(5, 10);
  platform::Print("OLD VALUE");
  Result r = Text("enter", 5, 10, 8, 9);
  EXPECT_EQ(r.key, "\r");
  EXPECT_EQ(r.text, "");
  EXPECT_EQ(r.changed, 0);
  EXPECT_EQ(r.shownAfter, "OLD VALUE");

  r = Text("text xy\nenter", 5, 10, 8, 9);
  EXPECT_EQ(r.text, "xy");
  EXPECT_EQ(r.changed, 1);
  EXPECT_EQ(r.shownWhileTyping, "xy      E") << "the first key blanked the field";
  EXPECT_EQ(r.shownAfter, "OLD VALUE");

  r = Text("text xy\ndel\nesc", 5, 10, 8, 9);
  EXPECT_EQ(r.key, "\x1b");
  EXPECT_EQ(r.text, "");
  EXPECT_EQ(r.shownAfter, "        E") << "after Delete the field stays blank";
}

TEST_F(LineInputTest, TextInputTakesCharactersUpToTheWidth) {
  struct Case {
    const char8_t* keys;
    int col, width;
    std::string text;
  } cases[] = {
      {u8"text abcdefg\nenter", 75, 10, "abcde"},  // the width is cut to 80 - col
      {u8"text a b\nenter", 10, 8, "a b"},
      {u8"text a!b#\nenter", 10, 8, "ab"},         // signs below "0" are not taken
      {u8"text abc\nbs\nenter", 10, 8, "ab"},
      {u8"text 漢字\nenter", 10, 8, "漢字"},
      {u8"text ａｂ\nenter", 10, 8, "ａｂ"},
  };
  for (const Case& c : cases) {
    Result r = Text(U8(c.keys), 5, c.col, c.width, 1);
    EXPECT_EQ(r.text, c.text) << U8(c.keys);
  }
}

// A double-byte character is taken and removed whole: never half of one in
// the text, whatever its lead byte.
TEST_F(LineInputTest, TextInputKeepsDoubleByteCharactersWhole) {
  ASSERT_GE(uint8_t("熙"[0]), 0xE0);
  struct Case {
    const char8_t* keys;
    int width;
    std::string text;
    uint32_t beeps;
  } cases[] = {
      {u8"text 漢\nbs\ntext A\nenter", 8, "A", 0},
      {u8"text 漢\nbs\nenter", 8, "", 0},
      {u8"text a漢字\nbs\nenter", 8, "a漢", 0},
      {u8"text 熙\nenter", 8, "熙", 0},  // a lead byte of E0h-EFh
      {u8"text ab漢\nenter", 3, "ab", 1},       // no room for both bytes: a beep
      {u8"text ab漢c\nenter", 3, "abc", 1},
      {u8"text abc漢\nenter", 3, "abc", 1},     // a full field beeps too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.keys));
    const uint32_t before = platform::BeepCount();
    Result r = Text(U8(c.keys), 5, 10, c.width, 1);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(platform::BeepCount() - before, c.beeps);
  }
}

TEST_F(LineInputTest, TextInputEndsOnItsKeysAndOnMenuChoices) {
  const char* keys[] = {"esc", "up", "down", "left", "right", "end", "pgup", "pgdn"};
  const std::string codes[] = {"\x1b",
                               ui::ExtendedKey(ui::key::Up),
                               ui::ExtendedKey(ui::key::Down),
                               ui::ExtendedKey(ui::key::Left),
                               ui::ExtendedKey(ui::key::Right),
                               ui::ExtendedKey(ui::key::End),
                               ui::ExtendedKey(ui::key::PageUp),
                               ui::ExtendedKey(ui::key::PageDown)};
  for (size_t i = 0; i < std::size(keys); ++i) {
    Result r = Text(std::string("home\ntab\n") + keys[i], 5, 10, 8, 1);  // home and tab are ignored
    EXPECT_EQ(r.key, codes[i]) << keys[i];
    EXPECT_FALSE(platform::FepOn()) << "the front end is off after the input";
  }
  Result r = Text("text ab\nf1", 5, 10, 8, 8);
  EXPECT_EQ(r.key, "menu");
  EXPECT_EQ(r.text, "ab");
  EXPECT_EQ(r.shownAfter, "ab      ") << "a menu choice leaves the field as it is";
  EXPECT_TRUE(platform::FepOn());
}

TEST_F(LineInputTest, NumberInputGrowsToTheLeftOfItsLastColumn) {
  Result r = Number("text 123\nenter", 5, 40, 6, 6);
  EXPECT_EQ(r.shownWhileTyping, "   123");
  EXPECT_EQ(r.text, "123");
  EXPECT_EQ(r.changed, 1);
  r = Number("text 123\nbs\nenter", 5, 40, 6, 6);
  EXPECT_EQ(r.shownAfter, "    12");
  EXPECT_EQ(r.text, "12");
  r = Number("text 1\nbs\nbs\ntext 7\nenter", 5, 40, 6, 6);
  EXPECT_EQ(r.shownAfter, "     7");
  EXPECT_EQ(r.text, "7");
  EXPECT_EQ(platform::CursorCol(), 40);
}

TEST_F(LineInputTest, NumberInputTakesDigitsSignsAndPointsOnly) {
  struct Case {
    const char* keys;
    int width;
    std::string text, key;
    int changed;
  } cases[] = {
      {"text -1.5-\nenter", 6, "-1.5-", "\r", 1},  // not validated here
      {"text 1a2 3\nenter", 6, "123", "\r", 1},
      {"text 12345\nesc", 3, "123", "\x1b", 1},
      {"text 12\ndel\nup", 6, "", ui::ExtendedKey(ui::key::Up), 1},
      {"home\nenter", 6, "", "\r", 0},
      {"text 9\nf1", 6, "9", "menu", 1},
  };
  for (const Case& c : cases) {
    Result r = Number(c.keys, 5, 40, c.width, c.width);
    EXPECT_EQ(r.text, c.text) << c.keys;
    EXPECT_EQ(r.key, c.key) << c.keys;
    EXPECT_EQ(r.changed, c.changed) << c.keys;
  }
  Result r = Number("text 12\ndel\nenter", 5, 40, 6, 6);
  EXPECT_EQ(r.shownAfter, "      ");
}

// LineRead: where the prompt and the typed characters stand, and what
// Backspace leaves, also across the wrap at column 80 and a scroll at the
// bottom row.
TEST_F(LineInputTest, LineReadEchoesAfterThePromptAndTakesCharactersBackWhole) {
  struct Case {
    const char* name;
    int row, col;
    const char8_t* prompt;
    const char8_t* keys;
    std::u8string text;
    int firstRow;                       // rows shown, from here
    std::vector<const char8_t*> rows;   // as UTF-8, without trailing blanks
    int cursorRow, cursorCol;           // after the line end
  };
  const Case cases[] = {
      {"typed after the prompt", 15, 5, u8"パス名", u8"text C:\\DATA\\\nenter", u8"C:\\DATA\\", 15,
       {u8"    パス名C:\\DATA\\", u8""}, 16, 1},
      {"a kanji taken back whole", 3, 1, u8"？", u8"text 農業\nbs\ntext X\nenter", u8"農X", 3, {u8"？農X"}, 4, 1},
      {"backspace on an empty line", 3, 1, u8"p", u8"bs\ntext a\nenter", u8"a", 3, {u8"pa"}, 4, 1},
      {"keys that are no characters", 3, 1, u8"p", u8"text a\nesc\nleft\ntab\nf1\ntext b\nenter", u8"ab", 3,
       {u8"pab"}, 4, 1},
      // d fills column 80; e goes to the next row and back off it, so that f
      // lands there again.
      {"over the wrap at column 80", 10, 75, u8"ab", u8"text abcde\nbs\ntext f\nenter", u8"abcdf", 10,
       {u8"                                                                          ababcd", u8"f", u8""}, 12, 1},
      // 漢 finds no room in column 80 and starts the next row; taken back,
      // it leaves column 80 for c.
      {"a kanji that cannot start in column 80", 10, 77, u8"a", u8"text b漢\nbs\ntext c\nenter", u8"bc", 10,
       {u8"                                                                            abc", u8""}, 11, 1},
      // 6 scrolls the screen from the bottom row; taken back, 7 lands where
      // it stood; the line end scrolls once more.
      {"a scroll at the bottom row", 25, 75, u8"p", u8"text 123456\nbs\ntext 7\nenter", u8"123457", 23,
       {u8"                                                                          p12345", u8"7", u8""}, 25, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Cls();
    platform::Locate(c.row, c.col);
    Script(U8(c.keys));
    const std::string text = ui::LineRead(platform::Sj(c.prompt));
    EXPECT_TRUE(platform::ScriptDone());
    EXPECT_EQ(text, platform::Sj(c.text.c_str()));
    for (size_t i = 0; i < c.rows.size(); ++i) {
      std::string row = qevtest::Row(c.firstRow + int(i));
      row.erase(row.find_last_not_of(' ') + 1);
      EXPECT_EQ(row, U8(c.rows[i])) << "row " << c.firstRow + int(i);
    }
    EXPECT_EQ(platform::CursorRow(), c.cursorRow);
    EXPECT_EQ(platform::CursorCol(), c.cursorCol);
    platform::SessionReset();
  }
}

TEST_F(LineInputTest, LineReadTakesAtMost255BytesWithTheFrontEndOnMeanwhile) {
  bool onWhileTyping = false;
  platform::IdleHookAdd([&] { onWhileTyping = platform::FepOn(); });
  platform::Locate(2, 1);
  Script("text " + std::string(254, 'a') + U8(u8"\ntext 漢b\nenter"));
  const uint32_t beeps = platform::BeepCount();
  const std::string text = ui::LineRead("");
  EXPECT_EQ(text, std::string(254, 'a') + "b");  // no room for both bytes of 漢
  EXPECT_EQ(platform::BeepCount() - beeps, 1u);
  EXPECT_TRUE(onWhileTyping);
  EXPECT_FALSE(platform::FepOn());
}

}  // namespace
}  // namespace dlgtest
