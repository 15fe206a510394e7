// The field editor as the operator types into it: the text kept, whether it
// changed, the key that ended it, and what the row shows.
#include "graphics/field_edit.h"

#include "platform/text.h"
#include "testing/program_test.h"
#include "testing/screen.h"

namespace graphics {
namespace {

class FieldEditTest : public qevtest::ProgramTest {};

TEST_F(FieldEditTest, KeysMakeTheText) {
  struct Case {
    const char* what;
    std::string text;  // before (Shift-JIS)
    int length;
    const char8_t* script;
    std::string after;
    bool changed;
    std::string key;
  } const cases[] = {
      {"half-width kana and letters", "", 26, u8"text ｱｲa\n enter", "ｱｲa", true, key::Enter},
      {"a kanji that fits", "AB", 4, u8"text 春\n enter", "AB春", true, key::Enter},
      {"a kanji one byte short of room", "ABCD", 5, u8"text 春\n key E enter", "ABCDE", true, key::Enter},
      {"Backspace takes a whole kanji", "A春", 26, u8"bs enter", "A", true, key::Enter},
      {"Delete too, down to nothing", "春", 26, u8"del del enter", "", true, key::Enter},
      {"Backspace on nothing changes nothing", "", 26, u8"bs up", "", false, key::Up},
      {"no double quote", "A", 26, u8"key \" f10", "A", false, key::F(10)},
      {"a text longer than the field takes no more", "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", 26,
       u8"key x bs pgdn", "ABCDEFGHIJKLMNOPQRSTUVWXYZ123", true, key::PageDown},
      {"ESC keeps what was typed for the caller to drop", "NAME", 26, u8"key S esc", "NAMES", true, key::Esc},
      {"keys that are neither are ignored", "N", 26, u8"tab ins f1 home right", "N", false, key::Right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRestart();
    std::string text = c.text;
    int length = c.length;
    FieldEditResult r;
    Run([&] { r = FieldEdit(9, 20, length, text); }, reinterpret_cast<const char*>(c.script));
    EXPECT_EQ(text, c.after);
    EXPECT_EQ(r.changed, c.changed);
    EXPECT_EQ(r.key, c.key);
    EXPECT_EQ(length, c.length);
  }
}

TEST_F(FieldEditTest, TheRowShowsTheFieldAsTyped) {
  // Whatever stood in the field goes when typing starts on an empty text.
  platform::Locate(10, 65);
  platform::Print("OLDOLDD");
  std::string text;
  int length = 6;
  Run([&] { FieldEdit(10, 65, length, text); }, "key a key b enter");
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(qevtest::Cells(10, 65, 7), "ab    D");
  // A kanji taken off leaves blanks where it stood.
  text = "AB春";
  length = 26;
  platform::Locate(9, 20);
  platform::Print(text);
  Run([&] { FieldEdit(9, 20, length, text); }, "bs enter");
  EXPECT_EQ(qevtest::Cells(9, 20, 5), "AB   ");
  EXPECT_EQ(platform::CursorCol(), 22);
  // Near the right edge the field is as long as there is room.
  length = 14;
  text.clear();
  Run([&] { FieldEdit(3, 75, length, text); }, "text abcdefgh\n enter");
  EXPECT_EQ(length, 5);
  EXPECT_EQ(text, "abcde");
}

}  // namespace
}  // namespace graphics
