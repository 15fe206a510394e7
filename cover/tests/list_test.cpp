// The list's keys: where the cursor and the view end up, and the marks, as
// the screen shows them.
#include "cover_fixture.h"
#include <cstdio>

#include "platform/text.h"

namespace {

using covertest::CoverTest;
using covertest::U;

std::string Times(int n, const std::string& key) {
  std::string s;
  // Each key ends its own script line, so results join directly; a key used without Times needs
  // its newline added.
  for (int i = 0; i < n; ++i) s += key + "\n";
  return s;
}

// The screen row of entry k with its mark as UTF-8 (blank for an unmarked
// one never toggled), name field included.
std::string ShownEntry(int k, const std::string& mark) {
  // The padding counts the name's Shift-JIS bytes, one for each screen cell; its UTF-8 length
  // would pad too little.
  const std::string sjisName = cover::CoverLedgerList()[k];
  char number[8];
  std::snprintf(number, sizeof number, "No%2d", k);
  return number + U(u8" ［") + mark + U(u8"］ ") + platform::SjisToUtf8(sjisName) +
         std::string(cover::kCoverNameWidth - sjisName.size(), ' ');
}

struct KeyCase {
  const char* name;
  std::string keys;
  // The expected end state; offset plus row is the entry under the cursor.
  int offset, row;
  std::vector<std::pair<int, std::string>> marks;  // entries and how their marks show (UTF-8)
};

TEST_F(CoverTest, KeysMoveTheCursorAndTheViewAndToggleMarks) {
  const std::string down = "down", up = "up", rollUp = "pgdn", rollDown = "pgup", cr = "enter";
  // From the top, 19 downs bring the cursor to row 20 and further ones scroll, so 69 give offset
  // 50 and 79 give 60. After 25 downs the offset is 6; of the 20 ups, 19 reach row 1 and the last
  // scrolls back to 5.
  const KeyCase cases[] = {
      {"79 downs reach the last entry", Times(79, down), 60, 20, {}},
      {"an 80th down changes nothing", Times(80, down), 60, 20, {}},
      {"up at the top changes nothing", Times(2, up), 0, 1, {}},
      {"up at the first row scrolls back", Times(25, down) + Times(20, up), 5, 1, {}},
      {"ROLL UP from 50 stops at 60", Times(69, down) + rollUp + "\n", 60, 20, {}},
      {"ROLL UP keeps the cursor row", Times(3, down) + rollUp + "\n", 20, 4, {}},
      {"ROLL DOWN from 10 stops at 0", Times(29, down) + rollDown + "\n", 0, 20, {}},
      {"CR marks and moves down", cr + "\n", 0, 2, {{1, U(u8"☆")}, {2, "  "}}},
      {"CR on a marked entry clears it", cr + "\n" + up + "\n" + cr + "\n", 0, 2, {{1, U(u8"　")}}},
      {"CR on entry 80 at offset 60 stays there", Times(79, down) + cr + "\n", 60, 20, {{80, U(u8"☆")}}},
      {"entries 69 to 80 can be marked",
       Times(68, down) + cr + "\n" + Times(10, down) + cr + "\n",
       60,
       20,
       {{69, U(u8"☆")}, {80, U(u8"☆")}, {70, "  "}}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.keys);
    // Four cells hold just "No" and the number, so this checks the view's offset whatever the
    // entry's mark is.
    EXPECT_EQ(qevtest::Cells(4, 18, 4), ShownEntry(c.offset + 1, "  ").substr(0, 4));
    EXPECT_EQ(qevtest::Cells(23, 18, 4), ShownEntry(c.offset + 20, "  ").substr(0, 4));
    EXPECT_EQ(platform::CursorRow(), c.row + 3);
    EXPECT_EQ(platform::CursorCol(), 25);
    for (const auto& [entry, mark] : c.marks) {
      // An entry outside the final view has no screen row to compare, so such a case ends the
      // test.
      ASSERT_GT(entry, c.offset);
      ASSERT_LE(entry, c.offset + 20);
      // The 54 cells are 12 for number, brackets, mark and blanks, then 42 for the name field.
      EXPECT_EQ(qevtest::Cells(entry - c.offset + 3, 18, 54), ShownEntry(entry, mark)) << "entry " << entry;
    }
  }
}

}  // namespace
