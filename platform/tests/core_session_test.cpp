/*
 * Runs sessions from a script: its text becomes a queue of events, polls apply them, and the tests
 * watch the keys, clock, exit codes and screen that result. ScriptLoad fills the queue, empty
 * keyboard reads, sleeps and Idle serve as poll points, and RunProgram turns the end of a program
 * into an exit status. On the headless front end time is virtual and advances with polls and
 * sleeps, so delays can be checked closely. The last test works without the fixture and shares one
 * machine between two processes.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <tuple>
#include <vector>

#include "platform/errors.h"
#include "platform/host/dump.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "platform/text.h"

namespace platform {
namespace {

class Session : public ::testing::Test {
 protected:
  void SetUp() override {
    MachineCreatePrivate();
    SessionReset();
  }
  static std::vector<std::tuple<ScriptKind, int, int, uint32_t>> Events() {
    const Machine& m = M();
    std::vector<std::tuple<ScriptKind, int, int, uint32_t>> events;
    for (uint32_t i = 0; i < m.scriptState.count; ++i)
      events.emplace_back(m.script[i].kind, m.script[i].a, m.script[i].b, m.script[i].delayMs);
    return events;
  }
  // Polls until the script has been applied; returns the keys read meanwhile.
  static std::string DrainKeys() {
    std::string keys;
    // The bound keeps a stuck script from hanging the test. The poll that applies the last event
    // returns no key itself, so a few more reads collect it.
    for (int i = 0; i < 100000 && !ScriptDone(); ++i) keys += Inkey();
    for (int i = 0; i < 3; ++i) keys += Inkey();
    return keys;
  }
};

using Ev = std::tuple<ScriptKind, int, int, uint32_t>;  // kind, a, b, delay

TEST_F(Session, ScriptWordsBecomeEvents) {
  using K = ScriptKind;
  // Rows and columns count from 1 in cells of 8 by 16 dots: click 3 10 gives x = (10-1)*8 = 72 and
  // y = (3-1)*16 = 32. A # begins a comment except where a word expects its character, as in key
  // #.
  struct Case {
    const char8_t* script;
    std::vector<Ev> events;
  } const cases[] = {
      {u8"enter esc", {{K::Key, 0x1C, 0x0D, 0}, {K::Key, 0x00, 0x1B, 0}}},
      {u8"down\nend\nf10 shift-tab",
       {{K::Key, 0x3D, 0, 0}, {K::Key, 0x3F, 0, 0}, {K::Key, 0x6B, 0, 0}, {K::Key, scan::ShiftTab, 0, 0}}},
      {u8"pgdn pgup", {{K::Key, scan::RollUp, 0, 0}, {K::Key, scan::RollDown, 0, 0}}},
      {u8"key q  key 漢", {{K::Key, 0x10, 'q', 0}, {K::Key, 0, 0x8ABF, 0}}},
      {u8"text a 字\n", {{K::Key, 0x1D, 'a', 0}, {K::Key, 0x34, ' ', 0}, {K::Key, 0, 0x8E9A, 0}}},
      {u8"text \" x \"", {{K::Key, 0x34, ' ', 0}, {K::Key, 0x2A, 'x', 0}, {K::Key, 0x34, ' ', 0}}},
      {u8"grph", {{K::ShiftDown, kShiftGrph, 0, 0}, {K::ShiftUp, kShiftGrph, 0, 0}}},
      {u8"alt f", {{K::ShiftDown, kShiftGrph, 0, 0}, {K::Key, 0x20, 'F', 0}, {K::ShiftUp, kShiftGrph, 0, 0}}},
      {u8"ctrl c", {{K::Key, 0x2B, 0x03, 0}}},
      {u8"click 3 10 right", {{K::MouseMove, 72, 32, 0}, {K::MousePress, 1, 0, 0}, {K::MouseRelease, 1, 0, 0}}},
      {u8"move 25 80 press release left",
       {{K::MouseMove, 632, 384, 0}, {K::MousePress, 0, 0, 0}, {K::MouseRelease, 0, 0, 0}}},
      {u8"# a comment: key x\n  wait 300 key #  # and a trailing one\nquit",
       {{K::Wait, 0, 0, 300}, {K::Key, 0x03, '#', 0}, {K::EndSession, 0, 0, 0}}},
      // Vertical tabs and form feeds separate words as blanks do.
      {u8"enter\vesc\f\fquit\v", {{K::Key, 0x1C, 0x0D, 0}, {K::Key, 0x00, 0x1B, 0}, {K::EndSession, 0, 0, 0}}},
      {u8"\f\nkey\vq", {{K::Key, 0x10, 'q', 0}}},
  };
  for (const Case& c : cases) {
    ScriptClear();
    ScriptLoad(U8(c.script));
    EXPECT_EQ(Events(), c.events) << U8(c.script);
  }
}

TEST_F(Session, ScriptMistakesNameTheirLine) {
  // Among the broken rules are an unknown word, row 26 of 25, a missing or non-numeric argument, a
  // negative wait and two characters for one key.
  for (const char* bad : {"enter\nbogus", "move 26 1", "move 1", "click 1 x", "ctrl 1", "alt", "wait -1",
                          "key ab", "f11"}) {
    ScriptClear();
    try {
      ScriptLoad(bad);
      ADD_FAILURE() << bad;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("script line"), std::string::npos) << e.what();
    }
  }
  // Line feeds count lines, empty ones included; form feeds and vertical tabs do not.
  struct Line {
    std::string script;
    const char* line;
  } const lines[] = {
      {"enter\n\nbogus", "line 3"},
      {"enter\f\n\vwait\f", "line 2"},  // a blank is no number
      {std::string("esc\n\x01", 5), "line 2"},
      {"\n\nkey\f", "line 3"},  // a blank is no character
  };
  for (const Line& l : lines) {
    ScriptClear();
    try {
      ScriptLoad(l.script);
      ADD_FAILURE() << l.line;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(l.line), std::string::npos) << e.what();
    }
  }
}

// Every byte is consumed or rejected: random scripts of script words and odd
// bytes end, loaded or refused with a line number, never looping.
TEST_F(Session, ScriptOfAnyBytesEndsLoadedOrRefused) {
  const std::string pieces[] = {"key",  "text", "enter", "wait", "1",   "#",  "\"",
                                " ",    "\t",   "\r",    "\n",   "\v",  "\f", std::string(1, '\0'),
                                "\x01", "\x1b", "\x85",  "a",    "quit"};
  // The fixed seed draws the same scripts on every run. The unsigned product wraps harmlessly, and
  // the upper bits pick the piece because the low bits of such a generator repeat quickly.
  uint32_t seed = 12345;
  for (int run = 0; run < 400; ++run) {
    std::string script;
    int n = int(seed % 24);
    for (int i = 0; i < n; ++i) {
      seed = seed * 1103515245u + 12345u;
      script += pieces[(seed >> 16) % std::size(pieces)];
    }
    // This extra step matters when n is 0: the loop then leaves the seed alone, and all later
    // scripts would be empty too.
    seed = seed * 1103515245u + 12345u;
    ScriptClear();
    try {
      ScriptLoad(script);
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("script line "), std::string::npos) << e.what();
    }
  }
}

TEST_F(Session, IdleAppliesOneEventPerPollAfterItsDelay) {
  ScriptLoad("key a wait 100 key b grph-down");
  uint64_t start = ClockMs();
  EXPECT_EQ(Inkey(), "");  // the poll applies "a"
  EXPECT_EQ(Inkey(), "a");
  std::string keys;
  while (keys.empty()) keys = Inkey();
  EXPECT_EQ(keys, "b");
  EXPECT_GE(ClockMs() - start, 100u);
  // Empty polls cost 1 ms each, so the wait ends close to 100 ms; the small margin covers the
  // polls around it.
  EXPECT_LE(ClockMs() - start, 103u);
  EXPECT_EQ(ShiftState() & kShiftGrph, 0);
  // The shift event is still queued when b is returned, since one poll applies one event.
  Idle();
  EXPECT_EQ(ShiftState() & kShiftGrph, kShiftGrph);
  EXPECT_TRUE(ScriptDone());
}

TEST_F(Session, ScriptedMouseAndTypedKanjiReachTheDrivers) {
  MouseAttach(true);
  ScriptLoad(U8(u8"text 農業\nclick 2 5"));
  EXPECT_EQ(DrainKeys(), Sj(u8"農業"));
  int16_t ax = 3, bx = 0, cx = 0, dx = 0;
  MouseInt33(ax, bx, cx, dx);
  EXPECT_EQ(bx, 1);  // the click is latched though the button is up again
  EXPECT_EQ(cx, 32);
  EXPECT_EQ(dx, 16);
}

TEST_F(Session, WatchdogEndsARunThatOutlivesItsScript) {
  ScriptWatchdog(true);
  ScriptLoad("key x");
  int polls = 0;
  // The loop has no exit of its own, so the end has to come out of Inkey. That last poll is not
  // counted, because control never reaches the increment.
  int status = RunProgram([&] {
    for (;;) {
      Inkey();
      ++polls;
    }
  });
  EXPECT_EQ(status, kExitScriptUsedUp);
  EXPECT_GE(polls, int(kScriptGraceMs));  // the program had time to react to the last key
  EXPECT_LE(polls, int(kScriptGraceMs) + 5);
  // KeyRead would wait for a key that never comes; the quit event ends it with the normal status,
  // even with the watchdog on.
  ScriptLoad("quit");
  EXPECT_EQ(RunProgram([] { KeyRead(); }), kExitNormal);
}

TEST_F(Session, UntrappedErrorShowsItsNumberAndRunsExitHooksAsError) {
  std::vector<std::string> order;
  ExitKind seen = ExitKind::Normal;
  // Hooks run last added first, and the exception from the second neither stops the first nor
  // changes the exit status.
  ExitHookAdd([&] { order.push_back("first"); });
  ExitHookAdd([&] {
    order.push_back("second");
    seen = CurrentExitKind();
    throw std::runtime_error("a hook that fails");
  });
  Locate(5, 10);
  Print("half a line");
  int status = RunProgram([] { Raise(kErrFileNotFound); });
  EXPECT_EQ(status, kExitUntrappedError);
  EXPECT_EQ(M().session.untrappedError, kErrFileNotFound);
  EXPECT_EQ(seen, ExitKind::Error);
  EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
  // Row 5 is half written, so the message begins at column 1 of row 6.
  EXPECT_EQ(TextCellsUtf8(6, 1, 8), "Error 53");
  order.clear();
  EXPECT_EQ(RunProgram([] {}), kExitNormal);
  EXPECT_EQ(CurrentExitKind(), ExitKind::Normal);
  EXPECT_EQ(order.size(), 2u);
}

TEST_F(Session, ErrorsTrappedByTheProgramDoNotEndIt) {
  // The second pass through the point named Open raises, once; passes one and three go through.
  FaultInject("Open", 2, kErrDiskNotReady);
  int tries = 0, caught = 0;
  int status = RunProgram([&] {
    for (int i = 0; i < 3; ++i) {
      try {
        ++tries;
        FaultPoint("Open");
      } catch (const BasicError& e) {
        if (e.number() == kErrDiskNotReady) ++caught;
      }
    }
  });
  EXPECT_EQ(status, kExitNormal);
  EXPECT_EQ(tries, 3);
  EXPECT_EQ(caught, 1);
  FaultClear();
}

TEST_F(Session, IdleHooksRunAtPollPointsOnceEvenWhenTheyPoll) {
  int calls = 0;
  int id = IdleHookAdd([&] {
    ++calls;
    Idle();  // a hook that polls must not recurse into the hooks
  });
  Inkey();
  KeyWaiting();
  EXPECT_EQ(calls, 2);
  IdleHookRemove(id);
  Idle();
  EXPECT_EQ(calls, 2);
}

TEST_F(Session, VirtualClockDrivesTimerAndSleep) {
  EXPECT_DOUBLE_EQ(Timer(), kVirtualStartSeconds);
  ScriptLoad("wait 40 key z");
  // The sleep works through the script too, so the key due at 40 ms is waiting afterwards, while
  // the clock shows exactly 1500.
  SleepMs(1500);
  EXPECT_EQ(ClockMs(), 1500u);
  EXPECT_DOUBLE_EQ(Timer(), kVirtualStartSeconds + 1.5);
  EXPECT_EQ(Inkey(), "z");  // typed during the pause
}

TEST_F(Session, RealFrontEndEndsTheSessionAtAPollWhenAsked) {
  // With a terminal front end the clock is real, hence only a lower bound after the sleep below.
  M().session.frontEnd = FrontEndKind::Terminal;
  EXPECT_NO_THROW(Idle());
  M().session.endRequested = 1;
  EXPECT_EQ(RunProgram([] { KeyRead(); }), kExitNormal);
  M().session.endRequested = 0;
  M().session.frontEnd = FrontEndKind::Headless;
  M().session.endRequested = 1;  // a headless launcher told to stop
  EXPECT_THROW(Idle(), SessionEnd);
  M().session.endRequested = 0;
  M().session.frontEnd = FrontEndKind::Terminal;
  uint64_t t = ClockMs();
  SleepMs(5);
  EXPECT_GE(ClockMs(), t + 5);
}

TEST_F(Session, HandOverBlockKeepsTheDataPath) {
  SetDataPath(Sj(u8"C:\\農業\\"));
  EXPECT_EQ(DataPath(), Sj(u8"C:\\農業\\"));
  // Three bytes for the drive and root, four for the two kanji and one for the last separator.
  EXPECT_EQ(HandOver().dataPathLength, 8);
  // These 255 bytes do not fit, and a cut inside the kanji would leave a lone lead byte, so both
  // its bytes go.
  std::string longPath = std::string(253, 'A') + Sj(u8"字");
  SetDataPath(longPath);  // no room for the whole kanji
  EXPECT_EQ(DataPath(), std::string(253, 'A'));
}

TEST(MachineSharing, AProgramProcessSeesTheLaunchersMachine) {
  int fd = -1;
  Machine& m = MachineCreateShared(&fd);
  ASSERT_GE(fd, 0);
  // Without the close-on-exec flag the descriptor survives an exec, which a started program needs
  // in order to attach.
  EXPECT_EQ(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  m.handOver.fiscalYear = 8;
  Locate(2, 2);
  Print("launcher");
  pid_t pid = fork();
  if (pid == 0) {
    // The started program: attach through the descriptor, read and answer.
    Machine& mine = MachineAttach(fd);
    bool ok = mine.handOver.fiscalYear == 8 && TextRowUtf8(2).substr(1, 8) == "launcher";
    KeyPush(0x1D, 'a');
    Locate(3, 1);
    Print("program");
    // The child reports through its exit status because test failures recorded there would not
    // reach the parent; _exit skips the exit handlers it inherited.
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Inkey(), "a");
  EXPECT_EQ(TextCellsUtf8(3, 1, 7), "program");
  // A machine of another layout is refused.
  int other = memfd_create("other", 0);
  // The size is right but the contents are zeros, so MachineAttach has to look at what the block
  // holds.
  ASSERT_EQ(ftruncate(other, sizeof(Machine)), 0);
  EXPECT_THROW(MachineAttach(other), std::runtime_error);
  close(other);
  close(fd);
  MachineCreatePrivate();
}

}  // namespace
}  // namespace platform
