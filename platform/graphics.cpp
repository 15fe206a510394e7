#include "platform/graphics.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <type_traits>

#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/session.h"
#include "platform/sound.h"

namespace platform {

namespace {

constexpr uint32_t kRegsMagic = 0x52444347u;  // "GCDR"
constexpr uint32_t kRegsInitialising = 0x3F3F3F3Fu;

// What the hardware registers hold, kept in the machine's register block so
// that every process of a session sees one display.
struct Regs {
  uint32_t magic;
  uint8_t displayPage, drawPage;
  uint8_t graphicsOn, textOn;
  uint8_t biosMode;
  uint8_t flipFlop2[64];  // mode flip-flop 2 registers; [0] is the 16-colour mode
  uint8_t digital[4];     // ports A8h, AAh, ACh, AEh as written in 8-colour mode
  uint8_t paletteIndex;   // analog index selected through A8h
  uint8_t analog[16][3];  // red, green, blue levels 0-15
  uint8_t grcgMode;
  uint8_t grcgTile[4];
  uint8_t grcgTileNext;
  uint8_t gdcCommand;
  uint8_t gdcPram[16];
  uint8_t gdcPramNext;
  int16_t screenMode;
  uint8_t noIntensityPlane;  // a test's machine without the 16-colour board
};
static_assert(std::is_trivially_copyable_v<Regs>);
static_assert(sizeof(Regs) <= sizeof(GraphicsState::registers));
static_assert(alignof(Regs) <= 8);
static_assert(offsetof(Regs, magic) == 0);

// The analog palette after power-on: the eight colours at half level, grey,
// then the eight at full level (colour 15 white).
constexpr uint8_t kDefaultAnalog[16][3] = {
    {0, 0, 0},   {0, 0, 7},   {7, 0, 0},   {7, 0, 7},    {0, 7, 0},   {0, 7, 7},
    {7, 7, 0},   {7, 7, 7},   {4, 4, 4},   {0, 0, 15},   {15, 0, 0},  {15, 0, 15},
    {0, 15, 0},  {0, 15, 15}, {15, 15, 0}, {15, 15, 15},
};
// Digital palette ports after power-on: every colour shows as itself.
constexpr uint8_t kDefaultDigital[4] = {0x37, 0x15, 0x26, 0x04};

// The front end reads the counter from another process; only the program
// writes it, so a plain store does (a locked add on every VRAM byte would
// cost more than the write).
void Touched() {
  std::atomic_ref<uint32_t> seq(M().session.graphicsSeq);
  seq.store(seq.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void SetScrollAreas(Regs& r, uint32_t sad1, uint16_t len1, uint32_t sad2, uint16_t len2) {
  auto put = [&](int at, uint32_t sad, uint16_t len) {
    r.gdcPram[at] = uint8_t(sad);
    r.gdcPram[at + 1] = uint8_t(sad >> 8);
    r.gdcPram[at + 2] = uint8_t(((sad >> 16) & 3) | ((len & 0x0F) << 4));
    r.gdcPram[at + 3] = uint8_t(0x40 | ((len >> 4) & 0x3F));
  };
  put(0, sad1, len1);
  put(4, sad2, len2);
}

Regs* RegsOf(GraphicsState& g) { return std::launder(reinterpret_cast<Regs*>(g.registers)); }

// Power-on values; the magic word is left to the caller, who sets it last.
void PowerOn(GraphicsState& g) {
  std::memset(g.planes, 0, sizeof g.planes);
  std::memset(g.registers + sizeof(uint32_t), 0, sizeof g.registers - sizeof(uint32_t));
  Regs* r = RegsOf(g);
  r->graphicsOn = 1;
  r->textOn = 1;
  r->biosMode = 0xC0;
  r->flipFlop2[0] = 1;
  std::memcpy(r->digital, kDefaultDigital, sizeof r->digital);
  std::memcpy(r->analog, kDefaultAnalog, sizeof r->analog);
  SetScrollAreas(*r, 0, kGraphicsHeight, 0, 0);
}

// A fresh machine's block is all zero. The launcher and the program may both
// come to it first; one of them brings it to power-on, the other waits.
Regs& R() {
  GraphicsState& g = M().graphics;
  Regs* r = RegsOf(g);
  std::atomic_ref<uint32_t> magic(r->magic);
  uint32_t seen = magic.load(std::memory_order_acquire);
  while (seen != kRegsMagic) {
    if (seen != kRegsInitialising && magic.compare_exchange_strong(seen, kRegsInitialising)) {
      PowerOn(g);
      magic.store(kRegsMagic, std::memory_order_release);
      Touched();
      break;
    }
    if (seen == kRegsInitialising) sched_yield();
    seen = magic.load(std::memory_order_acquire);
  }
  return *r;
}

bool PlaneMissing(const Regs& r, int plane) { return plane == 3 && r.noIntensityPlane; }

bool g_portLog = false;
std::vector<PortWrite> g_portWrites;

// A status read that returns what the last one did, many times over, is a
// program spinning on the port: let the clock move.
uint8_t g_lastStatus = 0;
int g_sameStatusReads = 0;
constexpr int kSpinReadsPerPoll = 16;

void GdcCommandWrite(Regs& r, uint8_t cmd) {
  r.gdcCommand = cmd;
  if ((cmd & 0xF0) == 0x70) {  // PRAM write from byte (cmd & 0Fh)
    r.gdcPramNext = cmd & 0x0F;
    return;
  }
  switch (cmd) {
    case 0x00: case 0x01: case 0x09:  // resets blank the display
    case 0x0C:
      r.graphicsOn = 0;
      break;
    case 0x0D: case 0x6B:  // display on, start
      r.graphicsOn = 1;
      break;
    default:
      break;  // the other commands take their parameters and change nothing shown
  }
}

void GdcParameterWrite(Regs& r, uint8_t value) {
  if ((r.gdcCommand & 0xF0) == 0x70 && r.gdcPramNext < sizeof r.gdcPram)
    r.gdcPram[r.gdcPramNext++] = value;
}

void PaletteWrite(Regs& r, int which, uint8_t value) {
  if (r.flipFlop2[0]) {
    if (which == 0) {
      if (value < 16) r.paletteIndex = value;
      return;
    }
    if (value > 15) return;
    // ports AAh, ACh, AEh: green, red, blue
    static constexpr int kGun[4] = {-1, 1, 0, 2};
    r.analog[r.paletteIndex][kGun[which]] = value;
  } else {
    r.digital[which] = value;
  }
}

uint8_t PaletteRead(Regs& r, int which) {
  if (!r.flipFlop2[0]) return r.digital[which];
  if (which == 0) return r.paletteIndex;
  static constexpr int kGun[4] = {-1, 1, 0, 2};
  return r.analog[r.paletteIndex][kGun[which]];
}

uint8_t Status() {
  uint8_t s = kGdcStatusFifoEmpty;
  if (InRetrace()) s |= kGdcStatusRetrace;
  if (s == g_lastStatus) {
    if (++g_sameStatusReads >= kSpinReadsPerPoll) {
      g_sameStatusReads = 0;
      Idle();
    }
  } else {
    g_lastStatus = s;
    g_sameStatusReads = 0;
  }
  return s;
}

}  // namespace

void GraphicsReset() {
  GraphicsState& g = M().graphics;
  std::atomic_ref<uint32_t> magic(RegsOf(g)->magic);
  magic.store(kRegsInitialising, std::memory_order_release);
  PowerOn(g);
  magic.store(kRegsMagic, std::memory_order_release);
  g_sameStatusReads = 0;
  Touched();
}

void PaletteStandard() {
  Regs& r = R();
  std::memcpy(r.digital, kDefaultDigital, sizeof r.digital);
  std::memcpy(r.analog, kDefaultAnalog, sizeof r.analog);
  Touched();
}

void OutPort(uint16_t portNo, uint8_t value) {
  if (g_portLog && g_portWrites.size() < (1u << 22)) g_portWrites.push_back({portNo, value});
  Regs& r = R();
  switch (portNo) {
    case port::ModeFlipFlop2:
      if (value & 0x80) return;
      r.flipFlop2[value >> 1] = value & 1;
      break;
    case port::GrcgMode:
      r.grcgMode = value;
      r.grcgTileNext = 0;
      break;
    case port::GrcgTile:
      r.grcgTile[r.grcgTileNext] = value;
      r.grcgTileNext = (r.grcgTileNext + 1) & 3;
      break;
    case port::GdcParameter:
      GdcParameterWrite(r, value);
      break;
    case port::GdcCommand:
      GdcCommandWrite(r, value);
      break;
    case port::DisplayPage:
      if (value > 1) return;
      r.displayPage = value;
      break;
    case port::DrawPage:
      if (value > 1) return;
      r.drawPage = value;
      break;
    case port::Palette0: PaletteWrite(r, 0, value); break;
    case port::Palette1: PaletteWrite(r, 1, value); break;
    case port::Palette2: PaletteWrite(r, 2, value); break;
    case port::Palette3: PaletteWrite(r, 3, value); break;
    case port::TextGdcCommand:
      if (value == 0x0C)
        r.textOn = 0;
      else if (value == 0x0D || value == 0x6B)
        r.textOn = 1;
      else
        return;
      break;
    case kPrinterDataPort:
    case kPrinterControlPort:
      PrinterPortOut(portNo, value);
      return;
    default:
      if (SoundPort(portNo)) SoundPortOut(portNo, value);
      return;
  }
  Touched();
}

uint8_t InPort(uint16_t portNo) {
  Regs& r = R();
  switch (portNo) {
    case port::GdcStatus:
    case port::TextGdcStatus:
      return Status();
    case port::Palette0: return PaletteRead(r, 0);
    case port::Palette1: return PaletteRead(r, 1);
    case port::Palette2: return PaletteRead(r, 2);
    case port::Palette3: return PaletteRead(r, 3);
    case kPrinterDataPort:
    case kPrinterStatusPort: return PrinterPortIn(portNo);
    default: return SoundPort(portNo) ? SoundPortIn(portNo) : 0xFF;
  }
}

void GvramWrite(int plane, uint32_t offset, uint8_t value) {
  if (plane < 0 || plane >= kGraphicsPlanes || offset >= kGraphicsPlaneSize) return;
  Regs& r = R();
  auto& page = M().graphics.planes[r.drawPage];
  if (r.grcgMode & 0x80) {
    for (int p = 0; p < kGraphicsPlanes; ++p) {
      if (r.grcgMode & (1 << p) || PlaneMissing(r, p)) continue;
      uint8_t& d = page[p][offset];
      if (r.grcgMode & 0x40)
        d = uint8_t((d & ~value) | (r.grcgTile[p] & value));
      else
        d = r.grcgTile[p];
    }
  } else if (!PlaneMissing(r, plane)) {
    page[plane][offset] = value;
  }
  Touched();
}

void GvramWriteBytes(int plane, uint32_t offset, const uint8_t* bytes, size_t count) {
  if (plane < 0 || plane >= kGraphicsPlanes) return;
  Regs& r = R();
  if (r.grcgMode & 0x80) {
    for (size_t i = 0; i < count; ++i) GvramWrite(plane, uint32_t(offset + i), bytes[i]);
    return;
  }
  if (offset >= kGraphicsPlaneSize || PlaneMissing(r, plane)) return;
  size_t n = std::min(count, size_t(kGraphicsPlaneSize - offset));
  std::memcpy(M().graphics.planes[r.drawPage][plane] + offset, bytes, n);
  Touched();
}

void GvramWrite16(int plane, uint32_t offset, uint16_t value) {
  GvramWrite(plane, offset, uint8_t(value));
  GvramWrite(plane, offset + 1, uint8_t(value >> 8));
}

uint8_t GvramRead(int plane, uint32_t offset) {
  if (plane < 0 || plane >= kGraphicsPlanes || offset >= kGraphicsPlaneSize) return 0xFF;
  Regs& r = R();
  auto& page = M().graphics.planes[r.drawPage];
  if ((r.grcgMode & 0xC0) == 0x80) {
    uint8_t same = 0xFF;
    for (int p = 0; p < kGraphicsPlanes; ++p)
      if (!(r.grcgMode & (1 << p)) && !PlaneMissing(r, p)) same &= uint8_t(~(page[p][offset] ^ r.grcgTile[p]));
    return same;
  }
  return PlaneMissing(r, plane) ? 0xFF : page[plane][offset];
}

int GvramPlaneOfSegment(uint16_t segment) {
  switch (segment) {
    case 0xA800: return 0;
    case 0xB000: return 1;
    case 0xB800: return 2;
    case 0xE000: return 3;
    default: return -1;
  }
}

uint8_t* GraphicsPlane(int page, int plane) {
  R();
  return M().graphics.planes[page & 1][plane & 3];
}

void GraphicsDisplaySet(bool on) {
  R().graphicsOn = on;
  Touched();
}
bool GraphicsDisplayOn() { return R().graphicsOn; }

void GraphicsBiosModeSet(uint8_t ch) {
  Regs& r = R();
  r.biosMode = ch;
  SetScrollAreas(r, 0, kGraphicsHeight, 0, 0);  // as the BIOS sets the controller up again
  Touched();
}
uint8_t GraphicsBiosMode() { return R().biosMode; }

void TextDisplaySet(bool on) {
  R().textOn = on;
  Touched();
}
bool TextDisplayOn() { return R().textOn; }

uint8_t BiosGraphicsFlags() { return R().noIntensityPlane ? 0x00 : 0x04; }

void IntensityPlaneSet(bool present) { R().noIntensityPlane = present ? 0 : 1; }

bool ScreenModeSet(int mode) {
  switch (mode) {
    case 84: case 87: case 88: case 89: case 97: case 98:
      break;
    default:
      return false;
  }
  Regs& r = R();
  r.screenMode = int16_t(mode);
  r.flipFlop2[0] = 1;
  r.graphicsOn = 1;
  r.drawPage = 0;
  r.displayPage = 0;
  Touched();
  return true;
}

int ScreenMode() { return R().screenMode; }
double ScreenAspect() { return R().screenMode == 84 ? 0.5 : 1.0; }

void GraphicsClear() {
  Regs& r = R();
  std::memset(M().graphics.planes[r.drawPage], 0, sizeof M().graphics.planes[0]);
  Touched();
}

void DrawPageSet(int page) { OutPort(port::DrawPage, uint8_t(page)); }
int DrawPage() { return R().drawPage; }
void DisplayPageSet(int page) { OutPort(port::DisplayPage, uint8_t(page)); }
int DisplayPage() { return R().displayPage; }

bool Analog16() { return R().flipFlop2[0] != 0; }
int ColourBits() { return Analog16() ? 4 : 3; }

void AnalogPaletteSet(int index, int red, int green, int blue) {
  if (index < 0 || index > 15) return;
  auto level = [](int v) { return uint8_t(v < 0 ? 0 : v > 15 ? 15 : v); };
  Regs& r = R();
  r.analog[index][0] = level(red);
  r.analog[index][1] = level(green);
  r.analog[index][2] = level(blue);
  Touched();
}

void AnalogPaletteGet(int index, int& red, int& green, int& blue) {
  Regs& r = R();
  index &= 15;
  red = r.analog[index][0];
  green = r.analog[index][1];
  blue = r.analog[index][2];
}

// Digital register and nibble of each colour 0-7.
static constexpr int kDigitalPort[8] = {3, 1, 2, 0, 3, 1, 2, 0};
static constexpr bool kDigitalHigh[8] = {true, true, true, true, false, false, false, false};

void DigitalPaletteSet(int index, int colour) {
  if (index < 0 || index > 7) return;
  Regs& r = R();
  uint8_t& b = r.digital[kDigitalPort[index]];
  if (kDigitalHigh[index])
    b = uint8_t((b & 0x0F) | ((colour & 7) << 4));
  else
    b = uint8_t((b & 0xF0) | (colour & 7));
  Touched();
}

int DigitalPaletteGet(int index) {
  Regs& r = R();
  index &= 7;
  uint8_t b = r.digital[kDigitalPort[index]];
  return (kDigitalHigh[index] ? b >> 4 : b) & 7;
}

Rgb DisplayedColour(int index) {
  Regs& r = R();
  if (r.flipFlop2[0]) {
    const uint8_t* a = r.analog[index & 15];
    return Rgb{uint8_t(a[0] * 17), uint8_t(a[1] * 17), uint8_t(a[2] * 17)};
  }
  // 8-colour mode shows three planes through the digital palette.
  int c = DigitalPaletteGet(index & 7);
  return Rgb{uint8_t(c & 2 ? 255 : 0), uint8_t(c & 4 ? 255 : 0), uint8_t(c & 1 ? 255 : 0)};
}

void ScrollAreasGet(ScrollArea& first, ScrollArea& second) {
  Regs& r = R();
  auto get = [&](int at, ScrollArea& a) {
    const uint8_t* p = r.gdcPram + at;
    a.startWord = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2] & 3) << 16;
    a.lines = uint16_t((p[2] >> 4) | (p[3] & 0x3F) << 4);
  };
  get(0, first);
  get(4, second);
}

// Shown line y comes from the first area for its length (a length of 0 is
// the whole screen), then from the second; lines past both continue the
// second area. Addresses wrap within the 32 KB plane.
uint32_t ShownLineOffset(int y) {
  ScrollArea a, b;
  ScrollAreasGet(a, b);
  int len1 = a.lines == 0 ? kGraphicsHeight : a.lines;
  uint32_t words = y < len1 ? a.startWord + uint32_t(y) * 40 : b.startWord + uint32_t(y - len1) * 40;
  return (words * 2) & (kGraphicsPlaneSize - 1);
}

uint64_t RetraceCount() { return ClockMs() * 1000 / kFrameMicros; }

bool InRetrace() { return ClockMs() * 1000 % kFrameMicros < kRetraceMicros; }

void RetraceWait() {
  uint64_t start = RetraceCount();
  while (RetraceCount() == start) Idle();
}

void PortLogEnable(bool on) {
  g_portLog = on;
  g_portWrites.clear();
}

std::vector<PortWrite> PortLogTake() {
  std::vector<PortWrite> out;
  out.swap(g_portWrites);
  return out;
}

}  // namespace platform
