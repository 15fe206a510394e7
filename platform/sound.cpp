/*
 * Keeps the register file, the register selection and both pad states in one static object, so a
 * data-port access acts on the register chosen by the last address-port write.
 */
#include "platform/sound.h"

#include "platform/reset.h"

namespace platform {

namespace {

struct SoundModule {
  bool present = true;
  uint8_t selected = 0;
  uint8_t registers[16] = {};
  uint8_t pads[2] = {};
};

SoundModule& Snd() {
  static SoundModule s;
  return s;
}

// Assigning a fresh object also puts the board back after SoundBoardSet(false).
void SoundReset() { Snd() = SoundModule{}; }

[[maybe_unused]] const bool kResetJoined = ModuleResetJoin("platform.sound", ResetLayer::Platform, SoundReset);

constexpr int kMixer = 7, kPortA = 14, kPortB = 15;

uint8_t RegisterRead(const SoundModule& s) {
  if (s.selected == kPortA && !(s.registers[kMixer] & 0x40)) {
    int pad = (s.registers[kPortB] & 0x40) ? 1 : 0;
    // Held bits are inverted for the reader: a stored 0x11 (up and A) gives 0xC0 | 0x2E = 0xEE.
    return uint8_t(0xC0 | (~s.pads[pad] & 0x3F));
  }
  return s.registers[s.selected];
}

}  // namespace

void SoundBoardSet(bool present) { Snd().present = present; }

void PadSet(int pad, uint8_t held) {
  if (pad == 0 || pad == 1) Snd().pads[pad] = uint8_t(held & 0x3F);
}

bool SoundPort(uint16_t portNo) {
  return portNo == port::SsgAddress || portNo == port::SsgData || portNo == port::IoWait;
}

void SoundPortOut(uint16_t portNo, uint8_t value) {
  SoundModule& s = Snd();
  if (!s.present) return;
  // The mask keeps the selection inside the sixteen registers: writing 0x1E selects 14.
  if (portNo == port::SsgAddress)
    s.selected = value & 0x0F;
  else if (portNo == port::SsgData)
    s.registers[s.selected] = value;
}

uint8_t SoundPortIn(uint16_t portNo) {
  const SoundModule& s = Snd();
  if (!s.present || portNo == port::IoWait) return 0xFF;
  return portNo == port::SsgAddress ? 0x00 : RegisterRead(s);
}

}  // namespace platform
