/*
 * Collects keys and joypads into one record of words. InputInit finds the pad hardware and leaves
 * flags and a port in the module state; InputRead then clears the record, adds the keys and, when
 * a flag is set, the pads. These steps only ever set words to 1, so a key and a pad button for the
 * same word combine. InputInit must run first, or the flags are 0 and the pads are left out.
 */
#include "saver/input.h"

#include <cstring>
#include <string_view>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/reset.h"
#include "platform/sound.h"

namespace saver {

namespace {

struct InputModule {
  int flags = 0;
  uint16_t interfacePort = 0;
};

InputModule& In() {
  static InputModule m;
  return m;
}

void InputReset() { In() = InputModule{}; }

[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("saver.input", platform::ResetLayer::Program, InputReset);

constexpr int kBusyReads = 256;

void SsgWaitReady() {
  // Gives up after 256 busy reads and lets the caller go on; a missing board shows itself only
  // when the probe reads back the wrong value.
  for (int i = 0; i < kBusyReads && (platform::InPort(platform::port::SsgAddress) & 0x80); ++i) {
  }
}

void IoWait() {
  platform::OutPort(platform::port::IoWait, 0);
  platform::OutPort(platform::port::IoWait, 0);
}

void SsgSelect(int reg) {
  SsgWaitReady();
  platform::OutPort(platform::port::SsgAddress, uint8_t(reg));
  SsgWaitReady();
}

struct KeyWord {
  int word;
  uint8_t codes[3];
  int count;
};

// A direction takes two rows because a row holds three codes. The ten-key corners stand under two
// words: 42h sets both up and left, so one key moves diagonally.
constexpr KeyWord kKeys[] = {
    {kInUp, {0x3A, 0x24}, 2},    {kInUp, {0x42, 0x43, 0x44}, 3},
    {kInDown, {0x3D, 0x23}, 2},  {kInDown, {0x4A, 0x4B, 0x4C}, 3},
    {kInLeft, {0x3B, 0x22}, 2},  {kInLeft, {0x42, 0x46, 0x4A}, 3},
    {kInRight, {0x3C, 0x25}, 2}, {kInRight, {0x44, 0x48, 0x4C}, 3},
    {kInA, {0x34, 0x29}, 2},     {kInB, {0x1C, 0x2A}, 2},
    {kInShift, {0x70}, 1},       {kInQ, {0x10}, 1},
};

// The table holds one bit a key: code 3Ah is byte 7, bit 2.
bool KeyDown(uint8_t code) { return platform::KeyStateByte(code >> 3) & (1 << (code & 7)); }

void AddKeys(InputRecord& r) {
  for (const KeyWord& key : kKeys)
    for (int k = 0; k < key.count; ++k)
      if (KeyDown(key.codes[k])) r.words[key.word] = 1;
}

uint8_t InterfaceRead(uint16_t p) {
  uint8_t v = platform::InPort(p);
  for (int tries = 0; tries < kBusyReads && (v & 0x40); ++tries) {
    // The retry command goes to the interface's base port even when the second pad's port is read.
    platform::OutPort(In().interfacePort, 0x30);
    v = platform::InPort(p);
  }
  return v;
}

void PadBits(InputRecord& r, uint8_t bits, int firstWord) {
  for (int i = 0; i < 6; ++i)
    if (bits & (1 << i)) r.words[firstWord + i] = 1;
}

}  // namespace

void SsgRegisterWrite(int reg, int value) {
  SsgSelect(reg);
  platform::OutPort(platform::port::SsgData, uint8_t(value));
}

int SsgRegisterRead(int reg) {
  SsgSelect(reg);
  return platform::InPort(platform::port::SsgData);
}

bool PadInterfaceProbe(uint16_t p) {
  static constexpr uint8_t kWrites[4] = {0x00, 0x40, 0x80, 0xC0};
  static constexpr uint16_t kAnswers[4] = {0x0000, 0x8000, 0x0080, 0x8080};
  for (int i = 0; i < 4; ++i) {
    platform::OutPort(p, kWrites[i]);
    // Bit 7 of the two ports must follow the top two bits written: 40h has to set it at p and
    // clear it at p + 2, which makes 8000h. All four combinations must match.
    uint16_t answer = uint16_t((platform::InPort(p) & 0x80) << 8 | (platform::InPort(uint16_t(p + 2)) & 0x80));
    if (answer != kAnswers[i]) {
      In().interfacePort = 0;
      return false;
    }
  }
  In().interfacePort = p;
  In().flags |= kPadInterface;
  return true;
}

int InputInit(int mode) {
  // Probed afresh: a pad found by an earlier call is not taken on trust.
  InputModule& m = In();
  m = InputModule{};
  for (uint16_t p : {0xE3E0, 0xE5E0, 0xE7E0})
    if (PadInterfaceProbe(p)) break;
  // The result speaks for the SSG alone; a pad interface may have been found although 0 is
  // returned.
  if (mode == 2) return 0;
  if (mode == 0) {
    SsgSelect(0);
    int remembered = platform::InPort(platform::port::SsgData);
    IoWait();
    platform::OutPort(platform::port::SsgData, 0x7B);
    IoWait();
    bool answered = platform::InPort(platform::port::SsgData) == 0x7B;
    if (answered) {
      // A second value is tried so that a bus that merely happens to read 7Bh does not pass.
      // Register 0 gets its old value back afterwards.
      SsgSelect(0);
      platform::OutPort(platform::port::SsgData, 0x0C);
      IoWait();
      answered = platform::InPort(platform::port::SsgData) == 0x0C;
      platform::OutPort(platform::port::SsgData, uint8_t(remembered));
      IoWait();
    }
    if (!answered) return 0;
  }
  // Register 7 makes port A an input and port B an output, as PadRead needs to select a pad
  // through register 15 and read it through 14.
  SsgRegisterWrite(7, 0xBF);
  m.flags |= kPadSsg;
  return 1;
}

void PadRead(InputRecord& r) {
  const InputModule& m = In();
  auto read = [&](int select, int interfaceOffset) {
    uint8_t bits = 0;
    if (m.flags & kPadSsg) {
      SsgRegisterWrite(15, select);
      // Lines read 0 while pressed, so they are inverted: FEh becomes 01h, up. The two sources are
      // joined, and the mask keeps the six lines that PadBits turns into words.
      bits = uint8_t(~SsgRegisterRead(14));
    }
    if (m.flags & kPadInterface) bits |= uint8_t(~InterfaceRead(uint16_t(m.interfacePort + interfaceOffset)));
    return uint8_t(bits & 0x3F);
  };
  PadBits(r, read(0x80, 0), 0);
  PadBits(r, read(0xC0, 2), 8);
}

int InputRead(InputRecord& r) {
  r = InputRecord{};
  AddKeys(r);
  if (In().flags & (kPadSsg | kPadInterface)) PadRead(r);
  return platform::KeyStateByte(0) & 0x01;
}

int PadFlags() { return In().flags; }
uint16_t PadInterfacePort() { return In().interfacePort; }

bool KeyWaiting() { return platform::KeyWaiting(); }

int KeyRead() { return platform::KeyRead() >> 8; }

void ConsoleStringPrint(char* text) {
  size_t n = std::strlen(text);
  // The text must be writable, and a "$" inside it would end the printing early.
  text[n] = '$';
  platform::ConsoleDollarPrint(std::string_view(text, n + 1));
  text[n] = '\0';
}

}  // namespace saver
