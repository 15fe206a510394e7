/*
 * Decodes a terminal's byte stream one byte at a time and plays the result into the machine's
 * keyboard and mouse. Feed runs Byte, a state machine whose finished keys, characters and mouse
 * reports become Actions at the back of queue_. Pump takes them from the front in order and stops
 * at the first one the machine is not ready for, so decoding never waits for the program. What
 * Pump leaves is tried again at the next Feed or Tick; the caller must therefore go on calling
 * Tick, at the pace NextDueMs gives and with times from the same clock.
 */
#include "platform/frontend/terminal_input.h"

#include <cstdlib>
#include <vector>

#include "base/text.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/fep.h"
#include "platform/frontend/typed_text.h"
#include "platform/sjis.h"

namespace platform {

namespace {

// ExtendedKey codes.
constexpr uint8_t kUp = 0x48, kDown = 0x50, kLeft = 0x4B, kRight = 0x4D, kHome = 0x47, kEnd = 0x4F;
constexpr uint8_t kPgUp = 0x49, kPgDn = 0x51, kIns = 0x52, kDel = 0x53, kCtrlEnd = 0x75, kCtrlHome = 0x77;
constexpr uint8_t kShiftTab = 0x0F, kF1 = 0x3B;

constexpr size_t kMaxSeq = 32;
constexpr size_t kMaxQueue = 4096;

// Pump compares read counts by unsigned difference, which stays right when a counter wraps round.
struct Counters {
  uint32_t keyReads, shiftReads;
  uint8_t count;
};

// Copies the values under the input lock so that they belong to one moment: Pump adds keyReads and
// count together to find when a key will be taken.
Counters Read() {
  InputLock lock;
  const KeyboardState& k = M().keyboard;
  return Counters{k.keyReads, k.shiftReads, k.count};
}

// An empty field is stored as -1, so "1;5" gives {1, 5}, ";5" gives {-1, 5} and an empty string
// gives {-1}. The result has at least one element.
std::vector<int> Params(const std::string& s) {
  std::vector<int> out;
  int cur = -1;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      cur = (cur < 0 ? 0 : cur) * 10 + (c - '0');
      // The cap keeps a long run of digits from overflowing int at the next multiplication.
      if (cur > 100000) cur = 100000;
    } else if (c == ';' || c == ':') {
      out.push_back(cur);
      cur = -1;
    }
  }
  out.push_back(cur);
  return out;
}

// The default stands in both for a field beyond the end and for one left empty.
int Param(const std::vector<int>& p, size_t i, int def) {
  return i < p.size() && p[i] >= 0 ? p[i] : def;
}

// xterm sends 1 plus a bit mask in which Ctrl is 4: 5 gives 4, so Ctrl is held; 2 gives 1, Shift
// alone.
bool CtrlModifier(int mod) { return mod >= 2 && ((mod - 1) & 4); }

}  // namespace

void TermInput::Feed(const std::string& bytes, uint64_t nowMs) {
  // Timeouts come first: an Esc that has already waited too long must become a key of its own
  // before the new bytes could be joined to it.
  Tick(nowMs);
  for (unsigned char b : bytes) Byte(b, nowMs);
  Pump(nowMs);
}

void TermInput::Tick(uint64_t nowMs) {
  // Time runs from the Esc byte, not from the latest byte, so a whole sequence has to arrive
  // within escTimeoutMs. Multi is left out because its character did not begin with Esc and escAt_
  // says nothing about it.
  if (state_ != State::Ground && state_ != State::Multi && nowMs - escAt_ >= cfg_.escTimeoutMs) {
    // A lone Esc; a sequence cut short is dropped.
    if (state_ == State::Esc) Enqueue(Action(ActKind::Key, scan::Esc, 0x1B));
    state_ = State::Ground;
  }
  Pump(nowMs);
}

int TermInput::NextDueMs(uint64_t nowMs) const {
  int due = -1;
  if (state_ != State::Ground && state_ != State::Multi) {
    // With escAt_ 1000 and a timeout of 50, a call at 1030 gives 20; from 1050 on it gives 0.
    uint64_t at = escAt_ + cfg_.escTimeoutMs;
    due = at > nowMs ? int(at - nowMs) : 0;
  }
  // Pump may be waiting for the program's reads, which announce themselves to nobody here, so it
  // is polled at least every 5 ms.
  if (grph_.active || !queue_.empty()) due = due < 0 ? 5 : std::min(due, 5);
  return due;
}

void TermInput::Byte(uint8_t b, uint64_t now) {
  switch (state_) {
    case State::Ground:
      if (b == 0x1B) {
        state_ = State::Esc;
        escAt_ = now;
      } else {
        Ground(b);
      }
      return;
    case State::Esc:
      if (b == '[') {
        state_ = State::Csi;
        seq_.clear();
      } else if (b == 'O') {
        state_ = State::Ss3;
      } else if (b == 0x1B) {
        // Of two Escs in a row the first is a finished key; the second may still open a sequence,
        // so the state stays and its time starts anew.
        Enqueue(Action(ActKind::Key, scan::Esc, 0x1B));
        escAt_ = now;
      } else if (b >= 0x20 && b < 0x7F) {
        // Alt+key: the key with GRPH held (a letter as the script's "alt" gives it, upper case).
        state_ = State::Ground;
        const uint8_t ch = uint8_t(base::AsciiUpper(char(b)));
        static constexpr uint8_t kPadDigit[10] = {0x4E, 0x4A, 0x4B, 0x4C, 0x46, 0x47, 0x48, 0x42, 0x43, 0x44};
        if (b >= '0' && b <= '9') Enqueue(Action(ActKind::GrphLetter, kPadDigit[b - '0'], b));
        else if (uint8_t s = ScanCodeOfChar(b)) Enqueue(Action(ActKind::GrphLetter, s, ch));
      } else {
        Enqueue(Action(ActKind::Key, scan::Esc, 0x1B));
        state_ = State::Ground;
        // The byte cannot belong to an Alt key, so Esc is sent as a key and the byte is then
        // handled as if it had come alone, in that order.
        Ground(b);
      }
      return;
    case State::Csi:
      if (seq_.empty() && b == '[') {
        state_ = State::LinuxFn;
      } else if (seq_.empty() && b == 'M') {
        state_ = State::X10Mouse;
      } else if (b >= 0x20 && b <= 0x3F) {
        if (seq_.size() < kMaxSeq) seq_ += char(b);
      } else if (b >= 0x40 && b <= 0x7E) {
        state_ = State::Ground;
        // Bytes beyond kMaxSeq are swallowed up to the final byte, and a sequence that filled the
        // buffer is dropped whole rather than read from a cut parameter.
        if (seq_.size() < kMaxSeq) CsiDone(b);
      } else {
        state_ = State::Ground;  // broken sequence: the byte starts afresh
        // The state is Ground by now, so this call goes one level deep and an Esc here opens a new
        // sequence.
        Byte(b, now);
      }
      return;
    case State::Ss3:
      state_ = State::Ground;
      Ss3Done(b);
      return;
    case State::LinuxFn:
      state_ = State::Ground;
      if (b >= 'A' && b <= 'E') FunctionKey(b - 'A' + 1);
      return;
    case State::X10Mouse:
      seq_ += char(b);
      if (seq_.size() == 3) {
        state_ = State::Ground;
        // X10 adds 32 to each value to keep it printable: the bytes 0x20 0x21 0x21 mean button 0
        // at column 1, row 1.
        int cb = uint8_t(seq_[0]) - 32, cx = uint8_t(seq_[1]) - 32, cy = uint8_t(seq_[2]) - 32;
        bool release = (cb & 3) == 3;
        Mouse(release ? 3 : cb, cx, cy, !release, (cb & 32) != 0);
      }
      return;
    case State::Multi:
      if (host_.Continues(b)) {
        multi_ += char(b);
        if (--multiNeed_ == 0) {
          state_ = State::Ground;
          Character(multi_);
        }
      } else {
        state_ = State::Ground;
        // The unfinished character is dropped, but the byte that broke it off is kept, as it may
        // be a key or an Esc.
        Byte(b, now);
      }
      return;
  }
}

void TermInput::Ground(uint8_t b) {
  // The session keys are tested before Control so that they do not reach the machine as well. A
  // setting of 0 turns either off, and a NUL byte then falls through to Control.
  if (b == cfg_.endByte && cfg_.endByte != 0) {
    endRequested_ = true;
  } else if (b == cfg_.suspendByte && cfg_.suspendByte != 0) {
    suspend_ = true;
  } else if (b < 0x20 || b == 0x7F) {
    Control(b);
  } else if (b < 0x80) {
    Enqueue(Action::Text(std::string(1, char(b))));
  } else if (int n = host_.CharLength(b); n == 1) {
    Character(std::string(1, char(b)));
  } else if (n > 1) {
    state_ = State::Multi;
    multi_ = std::string(1, char(b));
    multiNeed_ = n - 1;
  }
}

void TermInput::Character(const std::string& bytes) {
  std::string utf8;
  if (host_.ToUtf8(bytes, utf8) && !utf8.empty()) Enqueue(Action::Text(utf8));
}

// Expects a byte below 0x20 or 0x7F; 0x7F has to be caught in the switch because the table below
// has 32 entries. Byte 0x03 picks 'C' there.
void TermInput::Control(uint8_t b) {
  switch (b) {
    case 0x0D:
    case 0x0A: Enqueue(Action(ActKind::Key, scan::Enter, 0x0D)); return;
    case 0x09: Enqueue(Action(ActKind::Key, scan::Tab, 0x09)); return;
    case 0x08:
    case 0x7F: Enqueue(Action(ActKind::Key, scan::Bs, 0x08)); return;
    case 0x00: return;
    default: break;
  }
  // Ctrl+letter (Ctrl+C among them) is the letter's key with the control character.
  static const char kCtrlKeys[] = "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_";
  Enqueue(Action(ActKind::Key, ScanCodeOfChar(uint8_t(kCtrlKeys[b])), b));
}

void TermInput::FunctionKey(int n) {
  // Tested first, so the chosen key loses its own meaning even among F1 to F10. F11 and F12 do
  // nothing unless chosen.
  if (n == cfg_.grphKey) Enqueue(Action(ActKind::GrphTap));
  else if (n >= 1 && n <= 10) Enqueue(Action(ActKind::Extended, uint8_t(kF1 + n - 1)));
}

void TermInput::CsiDone(uint8_t final) {
  if (!seq_.empty() && seq_[0] == '<') {
    auto p = Params(seq_.substr(1));
    // "<0;10;5" with final 'M' is a press of button 0 at column 10, row 5; final 'm' is its
    // release.
    if (p.size() >= 3) Mouse(Param(p, 0, 0), Param(p, 1, 1), Param(p, 2, 1), final == 'M', (Param(p, 0, 0) & 32) != 0);
    return;
  }
  if (!seq_.empty() && (seq_[0] == '?' || seq_[0] == '>' || seq_[0] == '=')) return;  // replies, not keys
  auto p = Params(seq_);
  // Left-out parameters count as 1, which CtrlModifier reads as no modifier: a bare "H" is Home,
  // "1;5H" is Ctrl+Home.
  int p0 = Param(p, 0, 1), mod = Param(p, 1, 1);
  auto ext = [this](uint8_t code) { Enqueue(Action(ActKind::Extended, code)); };
  switch (final) {
    case 'A': ext(kUp); return;
    case 'B': ext(kDown); return;
    case 'C': ext(kRight); return;
    case 'D': ext(kLeft); return;
    case 'H': ext(CtrlModifier(mod) ? kCtrlHome : kHome); return;
    case 'F': ext(CtrlModifier(mod) ? kCtrlEnd : kEnd); return;
    case 'Z': ext(kShiftTab); return;
    case 'P':
    case 'Q':
    case 'R':
    case 'S': FunctionKey(final - 'P' + 1); return;
    case '^':  // rxvt's Ctrl+Home and Ctrl+End
      if (p0 == 7) ext(kCtrlHome);
      else if (p0 == 8) ext(kCtrlEnd);
      return;
    case '~':
      switch (p0) {
        case 1:
        case 7: ext(CtrlModifier(mod) ? kCtrlHome : kHome); return;
        case 4:
        case 8: ext(CtrlModifier(mod) ? kCtrlEnd : kEnd); return;
        case 2: ext(kIns); return;
        case 3: ext(kDel); return;
        case 5: ext(kPgUp); return;
        case 6: ext(kPgDn); return;
        default: break;
      }
      // The numbers skip 16 and 22, hence three offsets: 15 is F5, 17 is F6, 21 is F10 and 23 is
      // F11.
      if (p0 >= 11 && p0 <= 15) FunctionKey(p0 - 10);
      else if (p0 >= 17 && p0 <= 21) FunctionKey(p0 - 11);
      else if (p0 == 23 || p0 == 24) FunctionKey(p0 - 12);
      return;
    default: return;
  }
}

void TermInput::Ss3Done(uint8_t b) {
  switch (b) {
    case 'A': Enqueue(Action(ActKind::Extended, kUp)); return;
    case 'B': Enqueue(Action(ActKind::Extended, kDown)); return;
    case 'C': Enqueue(Action(ActKind::Extended, kRight)); return;
    case 'D': Enqueue(Action(ActKind::Extended, kLeft)); return;
    case 'H': Enqueue(Action(ActKind::Extended, kHome)); return;
    case 'F': Enqueue(Action(ActKind::Extended, kEnd)); return;
    case 'M': Enqueue(Action(ActKind::Key, scan::Enter, 0x0D)); return;
    case 'P':
    case 'Q':
    case 'R':
    case 'S': FunctionKey(b - 'P' + 1); return;
    default: return;
  }
}

void TermInput::Mouse(int button, int col, int row, bool press, bool motion) {
  if (button & 64) return;  // the wheel
  if (col < 1 || row < 1) return;
  // The middle of the 8 by 16 dot character cell: column 10, row 5 gives x 76, y 72.
  int16_t x = int16_t((col - 1) * 8 + 4), y = int16_t((row - 1) * 16 + 8);
  // Moves replace a move still waiting: only the latest position matters.
  if (!queue_.empty() && queue_.back().kind == ActKind::MouseMove) queue_.back() = Action::Move(x, y);
  else Enqueue(Action::Move(x, y));
  if (motion) return;
  int b = button & 3;
  if (b == 1) return;  // the middle button has no place on the machine
  if (b == 3) {
    // X10 reports a release without its button.
    for (int i = 0; i < 2; ++i) Enqueue(Action(ActKind::MouseUp, uint8_t(i)));
    return;
  }
  // Terminal button 0 stays 0 and button 2 becomes 1, the numbers MouseButton is given.
  Enqueue(Action{press ? ActKind::MouseDown : ActKind::MouseUp, uint8_t(b == 0 ? 0 : 1)});
}

// Each pass first finishes a GRPH hold in progress, then hands over the front action. A return
// leaves that action in place for the next call, which keeps the order of input.
void TermInput::Pump(uint64_t now) {
  while (queue_.size() > kMaxQueue) queue_.pop_back();
  for (;;) {
    if (grph_.active) {
      Counters c = Read();
      if (!grph_.released) {
        bool done;
        if (grph_.tap) {
          done = c.shiftReads - grph_.shiftReadsAt >= 2 || now - grph_.startedAt >= cfg_.grphTapMs;
        } else {
          // The signed difference still works after keyReads wraps. Shift reads count only from
          // the moment the key is taken, since earlier ones may belong to keys typed before it.
          if (!grph_.keyTaken && int32_t(c.keyReads - grph_.keyReadsTarget) >= 0) {
            grph_.keyTaken = true;
            grph_.shiftReadsAt = c.shiftReads;
          }
          done = (grph_.keyTaken && c.shiftReads - grph_.shiftReadsAt >= 2) ||
                 now - grph_.startedAt >= cfg_.grphLetterMs;
        }
        if (!done) return;
        ShiftSet(kShiftGrph, false);
        grph_.released = true;
        grph_.releasedAt = now;
        // From here on the field marks the release: one more shift read means the program has had
        // the chance to see GRPH up.
        grph_.shiftReadsAt = c.shiftReads;
      }
      // What follows waits until the program has seen GRPH up.
      if (c.shiftReads == grph_.shiftReadsAt && now - grph_.releasedAt < cfg_.releaseSeenMs) return;
      grph_.active = false;
    }
    if (queue_.empty()) return;
    Action& a = queue_.front();
    Counters c = Read();
    switch (a.kind) {
      case ActKind::Key:
      case ActKind::Extended:
        if (c.count >= kKeyBufferSize) return;  // wait for the program to read
        if (a.kind == ActKind::Key) KeyPush(a.a, a.b);
        else KeyPushExtended(a.a);
        break;
      case ActKind::Text:
        if (!a.converted) {
          // Stored one higher so that 0 can mean "not yet waiting" even at time 0; the test below
          // adds the same 1 back.
          if (a.waitingSince == 0) a.waitingSince = now + 1;
          if (!FepOn() && TypedTextNeedsFep(a.text) && now + 1 - a.waitingSince < cfg_.fepWaitMs) return;
          // As the machine takes it at this moment (its input front end on or off).
          a.text = TypedTextSjis(a.text);
          a.converted = true;
        }
        // A character goes in whole or not at all, so its two bytes are not split by a full
        // buffer.
        if (c.count + a.text.size() > size_t(kKeyBufferSize)) return;
        if (!a.text.empty()) KeyPushText(a.text);
        break;
      case ActKind::GrphLetter:
        if (c.count >= kKeyBufferSize) return;
        grph_ = Grph{};
        grph_.active = true;
        grph_.startedAt = now;
        // Keys already buffered are read first: with keyReads 10 and count 2, the letter is taken
        // once keyReads reaches 13.
        grph_.keyReadsTarget = c.keyReads + c.count + 1;
        // GRPH goes down before the key is pushed, so the program cannot take the letter with GRPH
        // still up.
        ShiftSet(kShiftGrph, true);
        KeyPush(a.a, a.b);
        break;
      case ActKind::GrphTap:
        grph_ = Grph{};
        grph_.active = true;
        grph_.tap = true;
        grph_.startedAt = now;
        grph_.shiftReadsAt = c.shiftReads;
        ShiftSet(kShiftGrph, true);
        break;
      case ActKind::MouseMove: MouseMoveTo(a.x, a.y); break;
      case ActKind::MouseDown: MouseButton(a.a, true); break;
      case ActKind::MouseUp: MouseButton(a.a, false); break;
    }
    queue_.pop_front();
  }
}

}  // namespace platform
