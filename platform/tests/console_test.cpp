/*
 * Checks console output and input against the emulated machine. Output tests send bytes through
 * ConsoleWrite and read back the text cells, attributes and cursor. Input tests queue keys
 * directly or have a script type them at poll points, then compare what the different input calls
 * return and how often the Ctrl-C handler runs. Handlers that throw stand in for the end of the
 * program, so the test process survives it.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <time.h>

#include <functional>

#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "platform/text.h"
#include "testing/machine_test.h"
#include "testing/screen.h"

namespace platform {
namespace {

class Console : public qevtest::MachineTest {
 protected:
  static std::string Row(int r) {
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
    // empty string.
    std::string s = qevtest::Row(r);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
};

constexpr uint8_t kWhite = 0xE1;

TEST_F(Console, OutputBytesAsTheConsoleShowsThem) {
  // Columns count from 1 and a kanji fills two: after "A" the tab goes from column 2 to 9, so B
  // lands there and the cursor ends at 10. The literal after \x7F is split because the hex escape
  // would otherwise take the A as another digit.
  struct Case {
    const char* name;
    std::string bytes;
    const char8_t* row1;
    const char8_t* row2;
    int row, col;  // the cursor after
    uint8_t attr1 = kWhite;  // attribute of cell (1,1)
  } const cases[] = {
      {"CR LF", "AB\r\nCD", u8"AB", u8"CD", 2, 3},
      {"CR alone returns", "AB\rX", u8"XB", u8"", 1, 2},
      {"LF keeps the column", "AB\nC", u8"AB", u8"  C", 2, 4},
      {"BS moves left, erases nothing", "ABC\b\bZ", u8"AZC", u8"", 1, 3},
      {"BS stops at column 1", "\b\bQ", u8"Q", u8"", 1, 2},
      {"TAB to the next stop", "A\tB", u8"A       B", u8"", 1, 10},
      {"control bytes dropped", "\x01\x1A\x7F" "A\x0C", u8"A", u8"", 1, 2},
      {"colour", "\x1b[31mR", u8"R", u8"", 1, 2, 0x41},
      {"reverse green", "\x1b[7;32mG", u8"G", u8"", 1, 2, 0x85},
      {"underline blink", "\x1b[4;5mU", u8"U", u8"", 1, 2, 0xEB},
      {"highlight changes nothing", "\x1b[1mH", u8"H", u8"", 1, 2, kWhite},
      {"0 resets", "\x1b[35;7m\x1b[0mW", u8"W", u8"", 1, 2, kWhite},
      {"no parameter resets", "\x1b[36m\x1b[mW", u8"W", u8"", 1, 2, kWhite},
      {"other numbers ignored", "\x1b[44;2;8mW", u8"W", u8"", 1, 2, kWhite},
      {"cursor position swallowed", "\x1b[10;20HX", u8"X", u8"", 1, 2},
      {"a two-byte sequence swallowed", "\x1b*X", u8"X", u8"", 1, 2},
      {"a private sequence swallowed", "\x1b[>1hX", u8"X", u8"", 1, 2},
      {"a control byte ends a sequence", "AB\x1b[3\rX", u8"XB", u8"", 1, 2},
      {"erase to the end of the row", "ABCDE\rAB\x1b[K", u8"AB", u8"", 1, 3},
      {"clear the screen", "AB\r\nCD\x1b[2JX", u8"X", u8"", 1, 2},
      {"kanji", "\x8A\xBF!", u8"漢!", u8"", 1, 4},
      {"wrap at column 80", std::string(81, 'w'), nullptr, u8"w", 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Colour, cursor and screen carry over between writes, so each case needs its own reset.
    qevtest::ResetAll();
    ConsoleWrite(c.bytes);
    // The wrap case leaves row1 null; its 81st character on row 2 and the cursor at column 2 prove
    // the wrap.
    if (c.row1) {
      EXPECT_EQ(Row(1), reinterpret_cast<const char*>(c.row1));
    }
    EXPECT_EQ(Row(2), reinterpret_cast<const char*>(c.row2));
    EXPECT_EQ(CursorRow(), c.row);
    EXPECT_EQ(CursorCol(), c.col);
    EXPECT_EQ(TextAttr(1, 1), c.attr1);
  }
}

TEST_F(Console, LeadAndTrailInTwoWritesMakeOneCharacter) {
  ConsoleWrite("\x8A");
  // A lone lead byte is held back: the cursor stays put until the next byte decides what it is.
  EXPECT_EQ(CursorCol(), 1);
  ConsoleWrite("\xBF");
  EXPECT_EQ(Row(1), reinterpret_cast<const char*>(u8"漢"));
  EXPECT_EQ(CursorCol(), 3);
  // A lead byte followed by no trail byte is a single-byte code of its own.
  ConsoleWrite("\x8A\r\n");
  // The CR shows that no trail byte follows, so 8Ah goes to column 3 by itself, and CR and LF
  // still take effect afterwards.
  EXPECT_EQ(TextCharWord(1, 3), 0x008A);
  EXPECT_EQ(CursorRow(), 2);
  EXPECT_EQ(CursorCol(), 1);
}

TEST_F(Console, BellBeepsAndWritesNothing) {
  uint32_t before = BeepCount();
  ConsoleWrite("\x07");
  EXPECT_EQ(BeepCount(), before + 1);
  EXPECT_EQ(CursorCol(), 1);
}

TEST_F(Console, CursorSequencesHideAndShowTheCursor) {
  // The sense is the reverse of what the letters suggest: h hides the cursor and l shows it.
  ConsoleWrite("\x1b[>5h");
  EXPECT_EQ(M().text.cursorVisible, 0);
  ConsoleWrite("\x1b[>5l");
  EXPECT_EQ(M().text.cursorVisible, 1);
}

TEST_F(Console, LineFeedAtRow25ScrollsTheWholeScreenWhateverViewPrintSays) {
  Locate(1, 1);
  Print("TOP");
  // A window of rows 5 to 10 would keep row 1 in place if the console obeyed it.
  ViewPrint(5, 10);
  Locate(25, 1);
  ConsoleWrite("LAST\n");
  EXPECT_EQ(Row(1), "");  // "TOP" scrolled away
  EXPECT_EQ(Row(24), "LAST");
  EXPECT_EQ(CursorRow(), 25);
  // The line feed keeps the column: four letters from column 1 leave it at 5.
  EXPECT_EQ(CursorCol(), 5);
}

TEST_F(Console, ClearUsesTheCurrentAttribute) {
  ConsoleWrite("\x1b[33m\x1b[2J");
  // The far corner was never written to, so its colour can only come from the clear.
  EXPECT_EQ(TextAttr(25, 80), 0xC1);
  EXPECT_EQ(TextCharWord(25, 80), 0x20);
}

// A headless machine whose script types the given events.
void Script(const char8_t* text) {
  ScriptClear();
  ScriptLoad(reinterpret_cast<const char*>(text));
}

TEST_F(Console, StatusChecksSeeAKeyTypedBeforeThemAndDropKeysWithoutACharacter) {
  EXPECT_EQ(ConsoleDirectInput(), -1);
  EXPECT_FALSE(ConsoleStatus());
  Script(u8"up key a");
  EXPECT_EQ(ConsoleDirectInput(), -1);  // the arrow arrived and was dropped
  EXPECT_TRUE(ConsoleStatus());         // the "a" arrived at this check
  EXPECT_EQ(ConsoleDirectInput(), 'a');
  EXPECT_EQ(ConsoleDirectInput(), -1);
}

TEST_F(Console, WaitingInputTakesKeysInTurnAndFlushEmptiesTheBuffer) {
  KeyPushText("xy");
  KeyPushExtended(0x48);
  KeyPushText("\x03z");
  EXPECT_EQ(ConsoleRawInput(), 'x');
  EXPECT_EQ(ConsoleRawInput(), 'y');
  // The extended key queued before it has no character and is skipped; the z stays behind for the
  // flush to remove.
  EXPECT_EQ(ConsoleRawInput(), 0x03);  // no Ctrl-C check
  ConsoleKeyFlush();
  EXPECT_EQ(ConsoleDirectInput(), -1);
  Script(u8"key q");
  EXPECT_EQ(ConsoleInput(), 'q');  // waits through poll points
}

TEST_F(Console, CtrlCRunsTheHandlerInInputAndStatusButNotInDirectInput) {
  int calls = 0;
  CtrlCHandlerSet([&] { ++calls; });
  KeyPushText("\x03y");
  // Once the handler returns, the input call carries on to the next key instead of giving back the
  // Ctrl-C.
  EXPECT_EQ(ConsoleInput(), 'y');
  EXPECT_EQ(calls, 1);
  KeyPushText("\x03");
  // The Ctrl-C is used up by the check, which leaves no character to report.
  EXPECT_FALSE(ConsoleStatus());
  EXPECT_EQ(calls, 2);
  KeyPushText("\x03\x03k");
  // One check runs the handler for both queued Ctrl-Cs before it reaches the k, taking the count
  // from 2 to 4.
  EXPECT_TRUE(ConsoleStatus());
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(ConsoleDirectInput(), 'k');
  KeyPushText("\x03");
  EXPECT_EQ(ConsoleDirectInput(), 0x03);
  EXPECT_EQ(calls, 4);
}

TEST_F(Console, TheDefaultHandlerEndsTheProgramWithStatus0) {
  ProgramEndHandlerSet([](int status) { throw ProgramEnded{status}; });
  // Gives the status the program ended with, or -1 when f returns normally, so an expected 0
  // cannot come from a call that ended nothing.
  auto ended = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const ProgramEnded& e) {
      return e.status;
    }
    return -1;
  };
  KeyPushText("\x03");
  EXPECT_EQ(ended([] { ConsoleStatus(); }), 0);
  // A handler put back to the default ends it again.
  CtrlCHandlerSet([] {});
  CtrlCHandlerSet(nullptr);
  KeyPushText("\x03");
  EXPECT_EQ(ended([] { ConsoleInput(); }), 0);
}

TEST_F(Console, TheBreakFlagIsKept) {
  EXPECT_EQ(BreakFlag(), 0);
  BreakFlagSet(1);
  EXPECT_EQ(BreakFlag(), 1);
  BreakFlagSet(0);
  EXPECT_EQ(BreakFlag(), 0);
}

TEST_F(Console, AStatusCheckNeverSleeps) {
  // Idle sleeps 2 ms at a time once a front end has been quiet for a few
  // polls; 500 status checks that slept would take a second at least.
  M().session.frontEnd = FrontEndKind::Terminal;
  // The monotonic clock keeps a change of the system time from distorting the measured span.
  auto nowMs = [] {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
  };
  double start = nowMs();
  for (int i = 0; i < 500; ++i) ConsoleStatus();
  EXPECT_LT(nowMs() - start, 500.0);
}

}  // namespace
}  // namespace platform
