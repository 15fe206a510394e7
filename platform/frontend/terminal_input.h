// Terminal input to machine input: UTF-8 text, xterm key sequences and SGR
// mouse reports become key words, shift states and mouse events.
//
// A terminal reports no lone Alt or GRPH, so Alt+letter (ESC letter) becomes
// the letter's key typed with GRPH held, and a chosen key (f12 by default) a
// press and release of GRPH alone. GRPH is held until the program has seen
// it: the key taken and the shift state read twice (or a short time). Input
// that follows waits meanwhile, so that no key is read as a GRPH letter by
// mistake and none is lost when the key buffer is full. Alt+digit is the
// digit of the numeric pad with GRPH held: the menu bar reads its titles "1"
// and "2" from there, the main row's digits having no letter.
//
// Text comes in the locale's character set and goes to the machine as
// typed text does from every front end (typed_text.h), when the key buffer
// has room for it. Kanji typed ahead while the input front end is off wait a
// little for the program to switch it on (it does so when it opens a text
// field) before they are dropped.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/host/locale.h"

namespace platform {

struct TermInputConfig {
  int grphKey = 12;          // function key number (1..12) that taps GRPH; 0 = none
  uint8_t endByte = 0x1D;    // Ctrl+]: ends the session
  uint8_t suspendByte = 0x1A;  // Ctrl+Z: suspends the session; 0 = none (the machine gets it)
  HostCharset charset = HostCharset::Utf8;
  uint32_t escTimeoutMs = 50;
  uint32_t grphLetterMs = 300;  // longest hold for a GRPH letter
  uint32_t grphTapMs = 150;     // longest hold for a GRPH tap
  uint32_t releaseSeenMs = 100; // longest wait for the program to see GRPH up
  uint32_t fepWaitMs = 500;     // longest wait of kanji typed ahead for the program to open its field
};

class TermInput {
 public:
  explicit TermInput(TermInputConfig config = {}) : cfg_(config), host_(config.charset) {}
  // Bytes from the terminal at time nowMs (any monotonic milliseconds).
  void Feed(const std::string& bytes, uint64_t nowMs);
  // Timeouts and waiting input; call when Feed has nothing new.
  void Tick(uint64_t nowMs);
  // Milliseconds until Tick has something to do; -1 when nothing waits.
  int NextDueMs(uint64_t nowMs) const;
  bool EndRequested() const { return endRequested_; }
  // The suspend key was typed since the last call.
  bool SuspendTaken() {
    bool s = suspend_;
    suspend_ = false;
    return s;
  }
  // Nothing waits to be handed to the machine.
  bool Idle() const { return queue_.empty() && state_ == State::Ground && !grph_.active; }

 private:
  enum class ActKind { Key, Extended, Text, GrphLetter, GrphTap, MouseMove, MouseDown, MouseUp };
  struct Action {
    ActKind kind;
    uint8_t a = 0, b = 0;
    int16_t x = 0, y = 0;
    std::string text;      // UTF-8 until it is taken, then the machine's Shift-JIS
    bool converted = false;
    uint64_t waitingSince = 0;  // when it first stood first in the queue
    explicit Action(ActKind k, uint8_t a_ = 0, uint8_t b_ = 0) : kind(k), a(a_), b(b_) {}
    static Action Text(std::string t) {
      Action act(ActKind::Text);
      act.text = std::move(t);
      return act;
    }
    static Action Move(int16_t x_, int16_t y_) {
      Action act(ActKind::MouseMove);
      act.x = x_;
      act.y = y_;
      return act;
    }
  };
  enum class State { Ground, Esc, Csi, Ss3, Multi, X10Mouse, LinuxFn };

  void Byte(uint8_t b, uint64_t now);
  void Ground(uint8_t b);
  void CsiDone(uint8_t final);
  void Ss3Done(uint8_t b);
  void FunctionKey(int n);
  void Control(uint8_t b);
  void Character(const std::string& bytes);
  void Enqueue(Action a) { queue_.push_back(std::move(a)); }
  void Pump(uint64_t now);
  void Mouse(int button, int col, int row, bool press, bool motion);

  TermInputConfig cfg_;
  HostText host_{cfg_.charset};
  State state_ = State::Ground;
  uint64_t escAt_ = 0;
  std::string seq_;
  std::string multi_;  // a character of several bytes, as far as it came
  int multiNeed_ = 0;
  std::deque<Action> queue_;
  bool endRequested_ = false;
  bool suspend_ = false;

  struct Grph {
    bool active = false;
    bool tap = false;
    bool released = false;
    uint64_t startedAt = 0, releasedAt = 0;
    uint32_t keyReadsTarget = 0;
    uint32_t shiftReadsAt = 0;  // shift reads when the key was taken (tap: when pressed)
    bool keyTaken = false;
  } grph_;
};

}  // namespace platform
