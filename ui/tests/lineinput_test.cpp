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

}  // namespace
}  // namespace dlgtest
