#include "platform/keyboard.h"

#include "base/sjis.h"
#include "base/text.h"
#include "platform/machine.h"
#include "platform/session.h"

namespace platform {

namespace {

struct KeyMap {
  uint8_t extended;
  uint8_t scan;
};
// ROLL UP moves the text up, that is on to the next page: it plays page down;
// ROLL DOWN plays page up. HOME/CLR plays Home, HELP plays End.
constexpr KeyMap kSpecialKeys[] = {
    {0x48, scan::Up},        {0x50, scan::Down},      {0x4B, scan::Left},     {0x4D, scan::Right},
    {0x47, scan::HomeClr},   {0x4F, scan::Help},      {0x49, scan::RollDown}, {0x51, scan::RollUp},
    {0x52, scan::Ins},       {0x53, scan::Del},       {0x0F, scan::ShiftTab}, {0x77, scan::CtrlHome},
    {0x75, scan::CtrlEnd},   {0x3B, scan::F1},        {0x3C, scan::F1 + 1},   {0x3D, scan::F1 + 2},
    {0x3E, scan::F1 + 3},    {0x3F, scan::F1 + 4},    {0x40, scan::F1 + 5},   {0x41, scan::F1 + 6},
    {0x42, scan::F1 + 7},    {0x43, scan::F1 + 8},    {0x44, scan::F10},
};

int ExtendedFromScan(uint8_t scanCode) {
  for (const KeyMap& k : kSpecialKeys)
    if (k.scan == scanCode) return k.extended;
  return -1;
}

// Scan codes of the main keyboard for the characters a typed text may hold.
uint8_t ScanFromChar(uint8_t c) {
  static const char* const kRows[] = {
      // scan 01h.. : digits row, unshifted and shifted
      "1234567890-^\\", "!\"#$%&'()\0=~|",
  };
  c = uint8_t(base::AsciiUpper(char(c)));
  static const char kQ[] = "QWERTYUIOP@[";
  static const char kA[] = "ASDFGHJKL;:]";
  static const char kZ[] = "ZXCVBNM,./_";
  static const char kQs[] = "          `{";
  static const char kAs[] = "         +*}";
  static const char kZs[] = "       <>? ";
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 13; ++i)
      if (kRows[row][i] != '\0' && uint8_t(kRows[row][i]) == c) return uint8_t(0x01 + i);
  for (int i = 0; kQ[i]; ++i)
    if (uint8_t(kQ[i]) == c || (kQs[i] != ' ' && uint8_t(kQs[i]) == c)) return uint8_t(0x10 + i);
  for (int i = 0; kA[i]; ++i)
    if (uint8_t(kA[i]) == c || (kAs[i] != ' ' && uint8_t(kAs[i]) == c)) return uint8_t(0x1D + i);
  for (int i = 0; kZ[i]; ++i)
    if (uint8_t(kZ[i]) == c || (kZs[i] != ' ' && uint8_t(kZs[i]) == c)) return uint8_t(0x29 + i);
  switch (c) {
    case 0x1B: return scan::Esc;
    case 0x08: return scan::Bs;
    case 0x09: return scan::Tab;
    case 0x0D: return scan::Enter;
    case 0x20: return scan::Space;
    default: return 0;
  }
}

// The key of a typed word: its scan code, when it has a place in the
// key-state table (scan code 0 is Esc only with the Esc character).
int TypedScan(uint16_t word) {
  uint8_t scanCode = uint8_t(word >> 8), ch = uint8_t(word);
  if (scanCode >= 0x80 || (scanCode == 0 && ch != 0x1B)) return -1;
  return scanCode;
}

void TypedKeySet(KeyboardState& k, int scanCode, bool down) {
  uint8_t bit = uint8_t(1 << (scanCode & 7));
  if (down) {
    if ((k.keyState[scanCode >> 3] & bit) && !(k.typedKeys[scanCode >> 3] & bit)) return;  // held for real
    k.keyState[scanCode >> 3] |= bit;
    k.typedKeys[scanCode >> 3] |= bit;
    k.typedUntilMs[scanCode] = ClockMs() + kTypedKeyMs;
  } else if (k.typedKeys[scanCode >> 3] & bit) {
    k.keyState[scanCode >> 3] &= uint8_t(~bit);
    k.typedKeys[scanCode >> 3] &= uint8_t(~bit);
  }
}

bool TypingSetsKeyState() { return M().session.frontEnd != FrontEndKind::Window; }

// Caller holds the input lock.
uint16_t Pop() {
  KeyboardState& k = M().keyboard;
  uint16_t w = k.buffer[k.head];
  if (int s = TypedScan(w); s >= 0) TypedKeySet(k, s, false);
  k.head = uint8_t((k.head + 1) % kKeyBufferSize);
  --k.count;
  return w;
}

// The BIOS drops keys typed into a full buffer. Caller holds the input lock.
bool PushLocked(uint16_t word) {
  KeyboardState& k = M().keyboard;
  if (k.count >= kKeyBufferSize) return false;
  k.buffer[(k.head + k.count) % kKeyBufferSize] = word;
  ++k.count;
  if (int s = TypedScan(word); s >= 0 && TypingSetsKeyState()) TypedKeySet(k, s, true);
  return true;
}

uint16_t PeekAt(int i) {
  const KeyboardState& k = M().keyboard;
  return k.buffer[(k.head + i) % kKeyBufferSize];
}

}  // namespace

uint8_t ScanCodeOfChar(uint8_t character) { return ScanFromChar(character); }

bool KeyWaiting() {
  {
    InputLock lock;
    if (M().keyboard.count > 0) return true;
  }
  Idle();
  return false;
}

uint16_t KeyRead() {
  for (uint16_t word;;) {
    if (KeyTake(word)) return word;
    Idle();
  }
}

bool KeyTake(uint16_t& word) {
  InputLock lock;
  KeyboardState& k = M().keyboard;
  if (k.count == 0) return false;
  ++k.keyReads;
  word = Pop();
  return true;
}

bool KeyPeek(uint16_t& word) {
  InputLock lock;
  if (M().keyboard.count == 0) return false;
  word = PeekAt(0);
  return true;
}

uint8_t ShiftState() {
  InputLock lock;
  KeyboardState& k = M().keyboard;
  ++k.shiftReads;
  return k.shift;
}

uint8_t KeyStateByte(int index) {
  if (index < 0 || index >= 16) return 0;
  uint64_t now = ClockMs();
  InputLock lock;
  KeyboardState& k = M().keyboard;
  for (int bit = 0; bit < 8; ++bit)
    if ((k.typedKeys[index] >> bit & 1) && now >= k.typedUntilMs[index * 8 + bit]) TypedKeySet(k, index * 8 + bit, false);
  return k.keyState[index];
}

std::string Inkey() {
  {
    InputLock lock;
    KeyboardState& k = M().keyboard;
    while (k.count > 0) {
      uint16_t w = Pop();
      ++k.keyReads;
      uint8_t scanCode = uint8_t(w >> 8), ch = uint8_t(w & 0xFF);
      int ext = ExtendedFromScan(scanCode);
      if (ext >= 0) return std::string{'\0', char(ext)};
      if (ch == 0) continue;  // a key without a character or key code: nothing to report
      // Double-byte characters arrive from the input front end as two words
      // without scan codes.
      if (scanCode == 0 && base::SjisIsLead(ch) && k.count > 0) {
        uint16_t next = PeekAt(0);
        if ((next >> 8) == 0 && base::SjisIsTrail(uint8_t(next & 0xFF))) {
          Pop();
          return std::string{char(ch), char(next & 0xFF)};
        }
      }
      return std::string(1, char(ch));
    }
  }
  Idle();
  return {};
}

void KeyPush(uint8_t scanCode, uint8_t character) {
  {
    InputLock lock;
    if (!PushLocked(uint16_t(scanCode << 8 | character))) return;
  }
  InputNotify();
}

uint8_t ScanCodeOfExtended(uint8_t extendedCode) {
  for (const KeyMap& k : kSpecialKeys)
    if (k.extended == extendedCode) return k.scan;
  return 0;
}

void KeyPushExtended(uint8_t extendedCode) {
  if (uint8_t s = ScanCodeOfExtended(extendedCode)) KeyPush(s, 0);
}

void KeyPushText(const std::string& sjis) {
  for (size_t i = 0; i < sjis.size();) {
    size_t len = base::SjisCharLength(sjis, i);
    uint8_t c = uint8_t(sjis[i]);
    {
      InputLock lock;
      if (len == 2) {
        // Both bytes or neither: a reader must never see half a character.
        if (M().keyboard.count + 2 <= kKeyBufferSize) {
          PushLocked(c);
          PushLocked(uint8_t(sjis[i + 1]));
        }
      } else {
        PushLocked(uint16_t(ScanFromChar(c) << 8 | c));
      }
    }
    i += len;
  }
  if (!sjis.empty()) InputNotify();
}

void ShiftSet(uint8_t bits, bool down) {
  {
    InputLock lock;
    KeyboardState& k = M().keyboard;
    if (down) k.shift |= bits;
    else k.shift &= uint8_t(~bits);
    // The shift keys show in the key-state table as well.
    static constexpr uint8_t kShiftScans[5] = {scan::ShiftKey, scan::CapsKey, scan::KanaKey, scan::GrphKey,
                                               scan::CtrlKey};
    for (int i = 0; i < 5; ++i) {
      if (!(bits & (1 << i))) continue;
      uint8_t s = kShiftScans[i];
      if (down) k.keyState[s >> 3] |= uint8_t(1 << (s & 7));
      else k.keyState[s >> 3] &= uint8_t(~(1 << (s & 7)));
    }
  }
  InputNotify();
}

void KeyStateSet(uint8_t scanCode, bool down) {
  if (scanCode >= 0x80) return;  // private codes have no place in the table
  {
    InputLock lock;
    KeyboardState& k = M().keyboard;
    if (down) k.keyState[scanCode >> 3] |= uint8_t(1 << (scanCode & 7));
    else k.keyState[scanCode >> 3] &= uint8_t(~(1 << (scanCode & 7)));
    k.typedKeys[scanCode >> 3] &= uint8_t(~(1 << (scanCode & 7)));  // held, not typed
  }
  InputNotify();
}

void KeyBufferClear() {
  InputLock lock;
  KeyboardState& k = M().keyboard;
  k.head = 0;
  k.count = 0;
  for (int i = 0; i < 16; ++i) {
    k.keyState[i] &= uint8_t(~k.typedKeys[i]);
    k.typedKeys[i] = 0;
  }
}

}  // namespace platform
