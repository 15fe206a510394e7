// The PC-9801 graphics hardware: two pages of four planes, the display and
// drawing page ports, the digital and analog palettes, the graphic charger,
// the graphic display controller (display on/off and its two scroll areas)
// and the vertical retrace, reached through OutPort/InPort as the programs
// reach the real ports, plus the BIOS-level calls that switch the screens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

constexpr int kGraphicsWidth = 640;
constexpr int kGraphicsHeight = 400;
constexpr int kGraphicsPitch = 80;  // bytes a line; the left dot is bit 7
constexpr int kGraphicsPlanes = 4;  // blue, red, green, intensity: bit k of a colour is plane k
constexpr size_t kGraphicsShownBytes = 32000;

namespace port {
constexpr uint16_t TextGdcStatus = 0x60;  // read: status with the retrace bit
constexpr uint16_t TextGdcCommand = 0x62;  // write: 0Ch text display off, 0Dh or 6Bh on
constexpr uint16_t ModeFlipFlop2 = 0x6A;  // write: (register << 1) | bit; register 0 = 16-colour mode
constexpr uint16_t GrcgMode = 0x7C;       // write: 80h on, 40h read-modify-write, bits 0-3 plane off
constexpr uint16_t GrcgTile = 0x7E;       // write: tile bytes, blue, red, green, intensity in turn
constexpr uint16_t GdcParameter = 0xA0;   // write: parameter; read: status
constexpr uint16_t GdcStatus = 0xA0;
constexpr uint16_t GdcCommand = 0xA2;
constexpr uint16_t DisplayPage = 0xA4;    // page shown, 0 or 1
constexpr uint16_t DrawPage = 0xA6;       // page the processor and the drawing reach, 0 or 1
constexpr uint16_t Palette0 = 0xA8;       // digital: colours 3 (high nibble) and 7; analog: index
constexpr uint16_t Palette1 = 0xAA;       // digital: colours 1 and 5; analog: green 0-15
constexpr uint16_t Palette2 = 0xAC;       // digital: colours 2 and 6; analog: red 0-15
constexpr uint16_t Palette3 = 0xAE;       // digital: colours 0 and 4; analog: blue 0-15
}  // namespace port

// GDC status bits.
constexpr uint8_t kGdcStatusFifoEmpty = 0x04;
constexpr uint8_t kGdcStatusRetrace = 0x20;

// Ports (the sound board's are platform/sound.h). Values a register cannot hold (a page above 1, a palette index or
// gun above 15, a mode flip-flop value with bit 7 set) are ignored; writes to
// ports that are not graphics hardware are ignored, reads of them give FFh.
void OutPort(uint16_t portNo, uint8_t value);
uint8_t InPort(uint16_t portNo);

// Graphics VRAM as the processor sees it, on the drawing page. plane 0-3 are
// the segments A800h, B000h, B800h and E000h; offsets run to 7FFFh (the last
// 768 bytes of a plane are not shown). With the charger on, a write reaches
// every enabled plane whatever its segment: in tile mode each takes its tile
// byte, in read-modify-write mode the written bits take the tile's bits. A
// read with the charger in tile mode compares: a bit is 1 where every enabled
// plane holds its tile's bit.
void GvramWrite(int plane, uint32_t offset, uint8_t value);
// A word write: the low byte goes to offset (the left eight dots).
void GvramWrite16(int plane, uint32_t offset, uint16_t value);
// count bytes from offset on, each as GvramWrite writes it (a string move).
void GvramWriteBytes(int plane, uint32_t offset, const uint8_t* bytes, size_t count);
uint8_t GvramRead(int plane, uint32_t offset);
// The plane of a graphics segment (A800h, B000h, B800h, E000h); -1 for others.
int GvramPlaneOfSegment(uint16_t segment);
// The planes as stored, bypassing the charger (composition, tests, page copies).
uint8_t* GraphicsPlane(int page, int plane);

// Keyboard and display BIOS (INT 18h) calls.
void GraphicsDisplaySet(bool on);      // 40h on, 41h off
bool GraphicsDisplayOn();
// 42h: kept; the picture is always 400 lines. The scroll is set again to one
// area from line 0.
void GraphicsBiosModeSet(uint8_t ch);
uint8_t GraphicsBiosMode();
void TextDisplaySet(bool on);          // 0Ch on, 0Dh off
bool TextDisplayOn();

// The BIOS work-area byte 0000:054Ch: bit 2 is set while the 16-colour board
// (the intensity plane, segment E000h) is there.
uint8_t BiosGraphicsFlags();
// Test setting (power-on: there). Without the board the intensity plane is
// not there: its writes are lost, its reads give FFh and the charger leaves
// it out.
void IntensityPlaneSet(bool present);

// Display modes the programs select. 84, 87, 88, 89, 97 and 98 all give the
// 640x400 screen in 16 colours (84 reports an aspect of 0.5); selecting one
// switches the graphics display on and makes page 0 drawn and shown, but
// never clears. Returns false (nothing changes) for any other mode.
bool ScreenModeSet(int mode);
int ScreenMode();  // 0 until a mode is selected
double ScreenAspect();
// Clears all four planes of the drawing page.
void GraphicsClear();

void DrawPageSet(int page);
int DrawPage();
void DisplayPageSet(int page);
int DisplayPage();

// 16-colour (analog) mode, port 6Ah register 0. Power-on: on.
bool Analog16();
int ColourBits();  // planes that make a colour in the current mode: 4, or 3

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// The analog palette (levels 0-15 a gun) and the digital palette (a 3-bit
// colour per index 0-7: bit 0 blue, bit 1 red, bit 2 green). Both are kept;
// the mode decides which one the ports reach and which one is shown.
void AnalogPaletteSet(int index, int red, int green, int blue);
void AnalogPaletteGet(int index, int& red, int& green, int& blue);
void DigitalPaletteSet(int index, int colour);
int DigitalPaletteGet(int index);
// The displayed colour of a colour index in the current mode, 8 bits a gun.
Rgb DisplayedColour(int index);
// PALETTE without arguments: both palettes back to their power-on colours
// (the mode and the palette index stay).
void PaletteStandard();

// The scroll areas as the controller holds them: each starts at a word
// address of the plane (40 words a line) and runs for a number of lines.
struct ScrollArea {
  uint32_t startWord = 0;
  uint16_t lines = 0;
};
void ScrollAreasGet(ScrollArea& first, ScrollArea& second);
// The byte offset in a plane of shown line y (0-399) through the areas.
uint32_t ShownLineOffset(int y);

// Vertical retrace, from the machine clock (virtual in headless runs): a
// frame of 17 724 us (56.42 Hz) whose first 1 500 us are the retrace.
constexpr uint32_t kFrameMicros = 17724;
constexpr uint32_t kRetraceMicros = 1500;
uint64_t RetraceCount();  // retraces begun since the session started
bool InRetrace();
// A poll point: waits until the next retrace begins.
void RetraceWait();

// A log of port writes for tests.
struct PortWrite {
  uint16_t port = 0;
  uint8_t value = 0;
  bool operator==(const PortWrite&) const = default;
};
void PortLogEnable(bool on);
std::vector<PortWrite> PortLogTake();

// Power-on state of the graphics side: planes cleared, pages 0, display on,
// 16-colour mode with the standard palettes, charger off, one scroll area
// over the whole screen, text display on. A machine whose graphics block is
// all zero (a fresh or reset machine) is brought to this state on first use.
void GraphicsReset();

}  // namespace platform
