// The poll point, the clock, hooks, the hand-over block and headless scripts.
//
// Script format (ScriptLoad): events separated by blanks (space, tab, CR,
// vertical tab, form feed) or line ends, applied one per poll point in
// headless runs. "#" in the place of an event starts a comment that runs to
// the end of the line.
//
//   key <c>            one character (UTF-8; a kanji becomes its Shift-JIS key)
//   text <text>        the rest of the line, typed character by character;
//                      "text "<text>"" keeps leading and trailing blanks
//   enter esc tab bs space
//   up down left right home end pgup pgdn ins del f1 .. f10   (special keys)
//   shift-tab ctrl-home ctrl-end
//   grph               GRPH pressed and released (two events)
//   grph-down grph-up  GRPH alone
//   shift-down shift-up ctrl-down ctrl-up
//   alt <c>            GRPH down, the key of <c> (its PC-9801 scan code), GRPH up
//   ctrl <letter>      the control character of a letter with the letter's key
//   move <row> <col>   the mouse to the top-left dot of a text cell
//   press [left|right] release [left|right]   a mouse button (left if omitted)
//   click <row> <col> [left|right]            move, press, release
//   wait <ms>          virtual time before the next event
//   quit               ends the session (SessionEnd, status kExitNormal)
//   key-down <name>    a key held down in the key-state table (names of the
//   key-up <name>      special keys above, or one character), then let go
//   snap <file>        the shown picture as a PNG file, at this point
//
// With the watchdog armed, a program that still polls kScriptGraceMs of
// virtual time after the last event ends with kExitScriptUsedUp.
#include "platform/session.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/sjis.h"
#include "base/text.h"
#include "platform/errors.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/reset.h"
#include "platform/sjis.h"
#include "platform/text.h"

namespace platform {

namespace {

struct Hook {
  int id;
  std::function<void()> fn;
};

struct SessionModule {
  std::vector<Hook> idleHooks, exitHooks;
  int nextId = 1;
  bool inIdleHooks = false;
  ExitKind exitKind = ExitKind::Normal;
  uint32_t lastInputSeq = 0;
  int quietPolls = 0;
};

SessionModule& S() {
  static SessionModule s;
  return s;
}

uint64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec);
}

bool VirtualClock() {
  const SessionState& s = M().session;
  return s.frontEnd == FrontEndKind::Headless && s.virtualClock;
}

// The launcher writes the picture (the host side composes it); the program
// waits for it so that the picture is the one shown at this point.
void SnapByLauncher(const std::string& hostPath) {
  Machine& m = M();
  uint32_t index = 0;
  while (index < kScriptSnaps && hostPath != m.scriptState.snapPath[index]) ++index;
  if (index == kScriptSnaps) return;
  std::atomic_ref<uint32_t> request(m.session.snapRequest);
  request.store(index + 1, std::memory_order_release);
  for (int waited = 0; waited < 5000 && request.load(std::memory_order_acquire) != 0; ++waited) usleep(1000);
  request.store(0, std::memory_order_release);
}

std::function<void(const std::string&)>& SnapHandler() {
  static std::function<void(const std::string&)> handler = SnapByLauncher;
  return handler;
}

void ApplyEvent(const ScriptEvent& e) {
  switch (e.kind) {
    case ScriptKind::Key:
      if (e.b > 0xFF) KeyPushText(std::string{char(e.b >> 8), char(e.b & 0xFF)});
      else KeyPush(uint8_t(e.a), uint8_t(e.b));
      break;
    case ScriptKind::ShiftDown: ShiftSet(uint8_t(e.a), true); break;
    case ScriptKind::ShiftUp: ShiftSet(uint8_t(e.a), false); break;
    case ScriptKind::MouseMove: MouseMoveTo(int16_t(e.a), int16_t(e.b)); break;
    case ScriptKind::MousePress: MouseButton(e.a, true); break;
    case ScriptKind::MouseRelease: MouseButton(e.a, false); break;
    case ScriptKind::EndSession: throw SessionEnd{kExitNormal};
    case ScriptKind::KeyDown: KeyStateSet(uint8_t(e.a), true); break;
    case ScriptKind::KeyUp: KeyStateSet(uint8_t(e.a), false); break;
    case ScriptKind::Snap:
      if (e.a < kScriptSnaps) SnapHandler()(M().scriptState.snapPath[e.a]);
      break;
    case ScriptKind::Wait:
    case ScriptKind::None: break;
  }
}

void ScriptStep() {
  Machine& m = M();
  ScriptState& s = m.scriptState;
  uint64_t now = m.session.clockMs;
  if (s.next < s.count) {
    if (now < s.dueAtMs) return;
    ScriptEvent e = m.script[s.next++];
    s.dueAtMs = s.next < s.count ? now + m.script[s.next].delayMs : now;
    ApplyEvent(e);
  } else if (s.watchdog && now >= s.dueAtMs + kScriptGraceMs) {
    throw SessionEnd{kExitScriptUsedUp};
  }
}

// A real front end: do not spin while the program waits for the operator.
void WaitForInput() {
  SessionModule& st = S();
  uint32_t* seqAddr = &M().session.inputSeq;
  uint32_t seq = std::atomic_ref<uint32_t>(*seqAddr).load(std::memory_order_acquire);
  if (seq != st.lastInputSeq) {
    st.lastInputSeq = seq;
    st.quietPolls = 0;
    return;
  }
  if (++st.quietPolls < 4) return;
  timespec timeout{0, 2000000};
  syscall(SYS_futex, seqAddr, FUTEX_WAIT, seq, &timeout, nullptr, 0);
}

int AddHook(std::vector<Hook>& hooks, std::function<void()> fn) {
  int id = S().nextId++;
  hooks.push_back(Hook{id, std::move(fn)});
  return id;
}

void RemoveHook(std::vector<Hook>& hooks, int id) {
  for (auto it = hooks.begin(); it != hooks.end(); ++it)
    if (it->id == id) {
      hooks.erase(it);
      return;
    }
}

}  // namespace

void InputNotify() {
  Machine& m = M();
  std::atomic_ref<uint32_t>(m.session.inputSeq).fetch_add(1, std::memory_order_release);
  syscall(SYS_futex, &m.session.inputSeq, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

void SessionReset() {
  SessionModule& s = S();
  s.idleHooks.clear();
  s.exitHooks.clear();
  s.inIdleHooks = false;
  s.exitKind = ExitKind::Normal;
  s.lastInputSeq = 0;
  s.quietPolls = 0;
  SnapHandler() = SnapByLauncher;
}

namespace {
[[maybe_unused]] const bool kResetJoined =
    ModuleResetJoin("platform.session", ResetLayer::Platform, SessionReset);

void Poll(bool mayWait) {
  SessionModule& st = S();
  Machine& m = M();
  if (!st.inIdleHooks && !st.idleHooks.empty()) {
    st.inIdleHooks = true;
    try {
      std::vector<Hook> hooks = st.idleHooks;  // a hook may add or remove hooks
      for (Hook& h : hooks) h.fn();
    } catch (...) {
      st.inIdleHooks = false;
      throw;
    }
    st.inIdleHooks = false;
  }
  std::atomic_ref<uint32_t>(m.session.presentSeq).fetch_add(1, std::memory_order_release);
  if (std::atomic_ref<uint8_t>(m.session.endRequested).load(std::memory_order_acquire))
    throw SessionEnd{kExitNormal};
  if (m.session.frontEnd == FrontEndKind::Headless) {
    ++m.session.clockMs;
    ScriptStep();
  } else if (mayWait) {
    WaitForInput();
  }
}

}  // namespace

void Idle() { Poll(true); }
void PollPoint() { Poll(false); }

namespace {
std::function<void(int)> gProgramEndHandler;
}  // namespace

void ProgramEnd(int status) {
  if (gProgramEndHandler) gProgramEndHandler(status);
  if (status != 0) CurrentExitKindSet(ExitKind::Error);
  RunExitHooks();
  std::exit(status);
}

void ProgramEndHandlerSet(std::function<void(int)> handler) { gProgramEndHandler = std::move(handler); }

int IdleHookAdd(std::function<void()> hook) { return AddHook(S().idleHooks, std::move(hook)); }
void IdleHookRemove(int id) { RemoveHook(S().idleHooks, id); }
int ExitHookAdd(std::function<void()> hook) { return AddHook(S().exitHooks, std::move(hook)); }
void ExitHookRemove(int id) { RemoveHook(S().exitHooks, id); }

void RunExitHooks() {
  // Last added first, as the modules close in the reverse order of their start.
  std::vector<Hook> hooks = S().exitHooks;
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
    try {
      it->fn();
    } catch (...) {
      // One failing hook must not keep the others from closing their files.
    }
  }
}

ExitKind CurrentExitKind() { return S().exitKind; }
void CurrentExitKindSet(ExitKind kind) { S().exitKind = kind; }

void UntrappedErrorTell(int number) {
  M().session.untrappedError = number;
  try {
    Color(7, 0);
    if (CursorCol() != 1) PrintLine("");
    PrintLine("Error " + std::to_string(number));
  } catch (...) {
  }
}

int RunProgram(const std::function<void()>& body) {
  CurrentExitKindSet(ExitKind::Normal);
  int status = kExitNormal;
  try {
    body();
  } catch (const SessionEnd& e) {
    status = e.status;
  } catch (const BasicError& e) {
    CurrentExitKindSet(ExitKind::Error);
    UntrappedErrorTell(e.number());
    status = kExitUntrappedError;
  } catch (...) {
    CurrentExitKindSet(ExitKind::Error);
    RunExitHooks();
    throw;
  }
  RunExitHooks();
  return status;
}

uint64_t ClockMs() {
  const SessionState& s = M().session;
  if (VirtualClock()) return s.clockMs;
  uint64_t now = MonotonicNs();
  return now > s.realStartNs ? (now - s.realStartNs) / 1000000u : 0;
}

double Timer() {
  if (VirtualClock()) return std::fmod(kVirtualStartSeconds + double(M().session.clockMs) / 1000.0, 86400.0);
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  time_t secs = ts.tv_sec;
  tm local{};
  localtime_r(&secs, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + double(ts.tv_nsec) / 1e9;
}

void SleepMs(uint32_t ms) {
  uint64_t until = ClockMs() + ms;
  do {
    Idle();
  } while (ClockMs() < until);
}

HandOverBlock& HandOver() { return M().handOver; }

std::string DataPath() {
  const HandOverBlock& h = M().handOver;
  size_t len = std::min<size_t>(h.dataPathLength, sizeof h.dataPath);
  return std::string(h.dataPath, len);
}

void SetDataPath(const std::string& path) {
  HandOverBlock& h = M().handOver;
  std::string cut = base::SjisCut(path, sizeof h.dataPath);
  std::fill(std::begin(h.dataPath), std::end(h.dataPath), '\0');
  std::copy(cut.begin(), cut.end(), h.dataPath);
  h.dataPathLength = uint16_t(cut.size());
}

// ---- scripts ----

void ScriptClear() {
  Machine& m = M();
  m.scriptState.count = 0;
  m.scriptState.next = 0;
  m.scriptState.snapCount = 0;
  m.scriptState.dueAtMs = m.session.clockMs;
}

void ScriptPush(const ScriptEvent& e) {
  Machine& m = M();
  ScriptState& s = m.scriptState;
  if (s.count >= uint32_t(kScriptCapacity)) throw std::length_error("script: more events than the machine holds");
  if (s.next == s.count) s.dueAtMs = m.session.clockMs + e.delayMs;  // it is the next one due
  m.script[s.count++] = e;
}

bool ScriptDone() {
  const ScriptState& s = M().scriptState;
  return s.next >= s.count;
}

void ScriptSnapHandlerSet(std::function<void(const std::string&)> handler) {
  SnapHandler() = handler ? std::move(handler) : SnapByLauncher;
}

void ScriptWatchdog(bool on) { M().scriptState.watchdog = on ? 1 : 0; }

namespace {

class ScriptParser {
 public:
  explicit ScriptParser(const std::string& text) : text_(text) {}

  void Run() {
    for (;;) {
      std::string word = Word();
      if (word.empty()) {
        if (pos_ >= text_.size()) break;
        continue;  // a line end
      }
      if (word[0] == '#') {
        SkipLine();
        continue;
      }
      Command(word);
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& what) {
    throw std::invalid_argument("script line " + std::to_string(line_) + ": " + what);
  }

  // Every white-space byte but the line end separates words; a word is
  // whatever lies between, so each byte is consumed or rejected.
  static bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

  void SkipBlanks() {
    while (pos_ < text_.size() && Blank(text_[pos_])) ++pos_;
  }

  // The next word of the current line; "" at a line end (consumed) or the end.
  std::string Word() {
    SkipBlanks();
    if (pos_ >= text_.size()) return {};
    if (text_[pos_] == '\n') {
      ++pos_;
      ++line_;
      return {};
    }
    size_t start = pos_;
    while (pos_ < text_.size() && !Blank(text_[pos_]) && text_[pos_] != '\n') ++pos_;
    return text_.substr(start, pos_ - start);
  }

  std::string ArgWord(const char* what) {
    SkipBlanks();
    if (pos_ >= text_.size() || text_[pos_] == '\n') Fail(std::string("missing ") + what);
    return Word();
  }

  std::string PeekWord() {
    size_t save = pos_;
    SkipBlanks();
    std::string w;
    if (pos_ < text_.size() && text_[pos_] != '\n') w = Word();
    pos_ = save;
    return w;
  }

  std::string RestOfLine() {
    SkipBlanks();
    size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
    std::string rest = text_.substr(start, pos_ - start);
    while (!rest.empty() && rest.back() == '\r') rest.pop_back();
    return rest;
  }

  void SkipLine() {
    while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
  }

  int Number(const char* what, int lo, int hi) {
    std::string w = ArgWord(what);
    size_t used = 0;
    long v = 0;
    try {
      v = std::stol(w, &used, 10);
    } catch (...) {
      Fail(std::string("bad ") + what + " \"" + w + "\"");
    }
    if (used != w.size() || v < lo || v > hi) Fail(std::string("bad ") + what + " \"" + w + "\"");
    return int(v);
  }

  void Push(ScriptKind kind, uint16_t a = 0, uint16_t b = 0) {
    ScriptEvent e;
    e.kind = kind;
    e.a = a;
    e.b = b;
    e.delayMs = pendingDelay_;
    pendingDelay_ = 0;
    ScriptPush(e);
  }

  void Key(uint8_t scanCode, uint8_t ch) { Push(ScriptKind::Key, scanCode, ch); }

  // Types Shift-JIS text: double-byte characters as one event each.
  void TypeSjis(const std::string& sjis) {
    for (size_t i = 0; i < sjis.size();) {
      size_t len = base::SjisCharLength(sjis, i);
      uint8_t c = uint8_t(sjis[i]);
      if (len == 2) Push(ScriptKind::Key, 0, uint16_t(c << 8 | uint8_t(sjis[i + 1])));
      else Key(ScanCodeOfChar(c), c);
      i += len;
    }
  }

  int Button() {
    std::string w = PeekWord();
    if (w == "left" || w == "right") {
      Word();
      return w == "right" ? 1 : 0;
    }
    return 0;
  }

  void Cell(uint16_t& x, uint16_t& y) {
    int row = Number("row", 1, kTextRows);
    int col = Number("column", 1, kTextCols);
    x = uint16_t((col - 1) * 8);
    y = uint16_t((row - 1) * 16);
  }

  void Command(const std::string& w) {
    struct Simple {
      const char* name;
      uint8_t scanCode, ch;
    };
    static constexpr Simple kSimple[] = {
        {"enter", scan::Enter, 0x0D}, {"esc", scan::Esc, 0x1B},     {"tab", scan::Tab, 0x09},
        {"bs", scan::Bs, 0x08},       {"space", scan::Space, 0x20},
    };
    struct Special {
      const char* name;
      uint8_t code;
    };
    static constexpr Special kSpecial[] = {
        {"up", 0x48},        {"down", 0x50},      {"left", 0x4B},     {"right", 0x4D},
        {"home", 0x47},      {"end", 0x4F}   ,   {"pgup", 0x49},     {"pgdn", 0x51},
        {"ins", 0x52},       {"del", 0x53},       {"shift-tab", 0x0F}, {"ctrl-home", 0x77},
        {"ctrl-end", 0x75},
    };
    for (const Simple& s : kSimple)
      if (w == s.name) return Key(s.scanCode, s.ch);
    for (const Special& s : kSpecial)
      if (w == s.name) return Push(ScriptKind::Key, ScanCodeOfExtended(s.code), 0);
    static constexpr const char* kFunctionKeys[10] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10"};
    for (int n = 0; n < 10; ++n)
      if (w == kFunctionKeys[n]) return Push(ScriptKind::Key, uint16_t(scan::F1 + n), 0);
    if (w == "key") {
      std::string c = Utf8ToSjis(ArgWord("character"));
      if (base::SjisCharLength(c, 0) != c.size()) Fail("key takes one character");
      return TypeSjis(c);
    }
    if (w == "text") {
      std::string t = RestOfLine();
      if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
      return TypeSjis(Utf8ToSjis(t));
    }
    if (w == "grph") {
      Push(ScriptKind::ShiftDown, kShiftGrph);
      return Push(ScriptKind::ShiftUp, kShiftGrph);
    }
    struct ShiftWord {
      const char* name;
      uint8_t bits;
      bool down;
    };
    static constexpr ShiftWord kShifts[] = {
        {"grph-down", kShiftGrph, true},   {"grph-up", kShiftGrph, false}, {"shift-down", kShiftShift, true},
        {"shift-up", kShiftShift, false},  {"ctrl-down", kShiftCtrl, true}, {"ctrl-up", kShiftCtrl, false},
    };
    for (const ShiftWord& s : kShifts)
      if (w == s.name) return Push(s.down ? ScriptKind::ShiftDown : ScriptKind::ShiftUp, s.bits);
    if (w == "alt" || w == "ctrl") {
      std::string c = ArgWord("letter");
      uint8_t ch = uint8_t(c[0]);
      if (c.size() != 1 || ScanCodeOfChar(ch) == 0) Fail(w + " takes a letter or digit");
      ch = uint8_t(base::AsciiUpper(char(ch)));
      if (w == "ctrl") {
        if (ch < 'A' || ch > 'Z') Fail("ctrl takes a letter");
        return Key(ScanCodeOfChar(ch), uint8_t(ch & 0x1F));
      }
      Push(ScriptKind::ShiftDown, kShiftGrph);
      Key(ScanCodeOfChar(ch), ch);
      return Push(ScriptKind::ShiftUp, kShiftGrph);
    }
    if (w == "move" || w == "click") {
      uint16_t x, y;
      Cell(x, y);
      Push(ScriptKind::MouseMove, x, y);
      if (w == "move") return;
      int b = Button();
      Push(ScriptKind::MousePress, uint16_t(b));
      return Push(ScriptKind::MouseRelease, uint16_t(b));
    }
    if (w == "press") return Push(ScriptKind::MousePress, uint16_t(Button()));
    if (w == "release") return Push(ScriptKind::MouseRelease, uint16_t(Button()));
    if (w == "wait") {
      int ms = Number("milliseconds", 0, INT_MAX);
      pendingDelay_ += uint32_t(ms);
      return Push(ScriptKind::Wait);
    }
    if (w == "quit") return Push(ScriptKind::EndSession);
    if (w == "key-down" || w == "key-up") {
      std::string name = ArgWord("key");
      int scanCode = -1;
      for (const Simple& s : kSimple)
        if (name == s.name) scanCode = s.scanCode;
      for (const Special& s : kSpecial)
        if (name == s.name) scanCode = ScanCodeOfExtended(s.code);
      for (int n = 0; n < 10; ++n)
        if (name == kFunctionKeys[n]) scanCode = scan::F1 + n;
      if (scanCode < 0 && name.size() == 1 && ScanCodeOfChar(uint8_t(name[0])) != 0) scanCode = ScanCodeOfChar(uint8_t(name[0]));
      if (scanCode < 0 || scanCode >= 0x80) Fail("no key \"" + name + "\" in the key-state table");
      return Push(w == "key-down" ? ScriptKind::KeyDown : ScriptKind::KeyUp, uint16_t(scanCode));
    }
    if (w == "snap") {
      std::string path = RestOfLine();
      ScriptState& st = M().scriptState;
      if (path.empty()) Fail("snap takes a file");
      if (st.snapCount >= kScriptSnaps) Fail("more than " + std::to_string(kScriptSnaps) + " snaps");
      path = std::filesystem::absolute(path).string();
      if (path.size() >= size_t(kSnapPathMax)) Fail("snap file name too long");
      std::copy(path.begin(), path.end(), st.snapPath[st.snapCount]);
      st.snapPath[st.snapCount][path.size()] = '\0';
      return Push(ScriptKind::Snap, st.snapCount++);
    }
    Fail("unknown event \"" + w + "\"");
  }

  const std::string& text_;
  size_t pos_ = 0;
  int line_ = 1;
  uint32_t pendingDelay_ = 0;
};

}  // namespace

void ScriptLoad(const std::string& text) { ScriptParser(text).Run(); }

}  // namespace platform
