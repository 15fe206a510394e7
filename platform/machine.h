// The virtual PC-9801: every piece of hardware state the programs see, in one
// plain block of memory. A session keeps it in shared memory so that programs
// handing over to one another, and the front end showing it, all see one
// machine; unit tests keep it in private memory.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace platform {

constexpr uint32_t kMachineMagic = 0x39384350u;  // "PC98"
constexpr uint32_t kMachineVersion = 1;

// Text VRAM as the PC-9801 lays it out: segment A000h holds one 16-bit
// character word per cell, A200h (offset 2000h) one attribute byte per cell at
// the same offset (the odd byte of each attribute word is unused).
constexpr int kTextRows = 25;
constexpr int kTextCols = 80;
constexpr size_t kTextVramSize = 0x4000;
constexpr size_t kTextAttrOffset = 0x2000;

// Attribute bits.
constexpr uint8_t kAttrVisible = 0x01;
constexpr uint8_t kAttrBlink = 0x02;
constexpr uint8_t kAttrReverse = 0x04;
constexpr uint8_t kAttrUnderline = 0x08;
constexpr uint8_t kAttrBlue = 0x20;
constexpr uint8_t kAttrRed = 0x40;
constexpr uint8_t kAttrGreen = 0x80;

// Shift-state byte of the keyboard BIOS (INT 18h AH=02h).
constexpr uint8_t kShiftShift = 0x01;
constexpr uint8_t kShiftCaps = 0x02;
constexpr uint8_t kShiftKana = 0x04;
constexpr uint8_t kShiftGrph = 0x08;
constexpr uint8_t kShiftCtrl = 0x10;

constexpr int kKeyBufferSize = 16;

struct TextState {
  uint8_t vram[kTextVramSize];
  int16_t cursorRow = 1, cursorCol = 1;  // 1-based print position
  uint8_t cursorVisible = 1;
  uint8_t cursorTop = 14, cursorBottom = 15;  // cursor shape, scan lines 0..15
  uint8_t pendingWrap = 0;  // last column written; wrap happens on the next character
  int16_t viewTop = 1, viewBottom = kTextRows;  // VIEW PRINT rows
  int16_t colorFg = 7, colorBg = 0;  // current COLOR pair
  uint8_t functionKeyLine = 0;
  uint32_t beeps = 0;
};

struct KeyboardState {
  uint16_t buffer[kKeyBufferSize];  // (scan code << 8) | character
  uint8_t head = 0, count = 0;
  uint8_t shift = 0;          // shift-state byte
  uint8_t keyState[16] = {};  // BIOS key-state table (0052Ah), one bit per scan code
  uint32_t shiftReads = 0;    // how often the program read the shift state
  uint32_t keyReads = 0;      // how often the program took a key
  // Keys of typed words (terminal, headless): their key-state bits last
  // while the word waits in the buffer, at most kTypedKeyMs.
  uint8_t typedKeys[16] = {};
  uint64_t typedUntilMs[128] = {};
};

struct MouseButtonState {
  uint16_t pressCount = 0, releaseCount = 0;
  int16_t pressX = 0, pressY = 0, releaseX = 0, releaseY = 0;
  uint8_t down = 0;
  uint8_t latched = 0;  // pressed since the last read: a quick click is still seen once
};

struct MouseState {
  uint8_t present = 0;     // a driver answers (the front end has a mouse)
  int16_t x = 0, y = 0;    // pointer in dots
  int16_t minX = 0, maxX = 639, minY = 0, maxY = 399;
  int16_t showLevel = -1;  // driver's internal cursor flag: visible when 0
  uint8_t textPointer = 0; // function 10 set a text-mode pointer
  MouseButtonState button[2];
};

struct FepState {
  uint8_t present = 1;  // the "MS$KANJI" device answers
  uint8_t on = 0;
  uint32_t switches = 0;
};

// Values that travel from one program to the next (the hand-over block).
struct HandOverBlock {
  uint16_t dataPathLength = 0;
  char dataPath[254] = {};
  char eraName[4] = {};
  int16_t fiscalYear = 0;
  char managerName[16] = {};
  int16_t unused1 = 0;
  int16_t chartSelection = 0;
  int16_t unused2 = 0;
};

// Scripted input for headless runs: one event is applied each time the program
// polls and finds nothing to read, once its delay of virtual time has passed.
enum class ScriptKind : uint8_t {
  None = 0,
  Key,           // a = scan code, b = character (a double-byte character: lead << 8 | trail, scan 0)
  ShiftDown,     // a = shift-state bits
  ShiftUp,       // a = shift-state bits
  MouseMove,     // a = x, b = y (dots)
  MousePress,    // a = button (0 left, 1 right)
  MouseRelease,  // a = button
  Wait,          // only the delay
  EndSession,
  KeyDown,       // a = scan code: the key held in the key-state table
  KeyUp,         // a = scan code
  Snap,          // a = index of the file name in ScriptState::snapPath
};

struct ScriptEvent {
  ScriptKind kind = ScriptKind::None;
  uint16_t a = 0, b = 0;
  uint32_t delayMs = 0;
};

constexpr int kScriptCapacity = 8192;
constexpr int kScriptSnaps = 8;
constexpr int kSnapPathMax = 512;

struct ScriptState {
  uint32_t count = 0, next = 0;
  uint64_t dueAtMs = 0;  // when the next event may be applied
  uint8_t watchdog = 0;  // polling past the end of the script ends the run
  uint8_t snapCount = 0;
  char snapPath[kScriptSnaps][kSnapPathMax] = {};  // host files of the snap events
};

constexpr int kDriveCount = 26;
constexpr int kHostPathMax = 512;
constexpr int kDosPathMax = 128;

struct DosState {
  char driveRoot[kDriveCount][kHostPathMax] = {};  // host directory of each drive, "" = none
  char currentDir[kDriveCount][kDosPathMax] = {};  // per drive, "\" separated, without the drive
  uint8_t currentDrive = 2;                        // 0 = A:, 2 = C:
  char programDir[kDosPathMax] = {};               // DOS path of the program directory
  char hostBinDir[kHostPathMax] = {};              // where the package's executables live
  char printDir[kHostPathMax] = {};                // where print jobs go
  uint8_t printerNotReady = 0;                     // test setting: the printer reports not ready
};

enum class FrontEndKind : uint8_t { Headless = 0, Terminal = 1, Window = 2 };

struct SessionState {
  FrontEndKind frontEnd = FrontEndKind::Headless;
  uint8_t virtualClock = 1;
  uint8_t endRequested = 0;   // the user asked to end the session
  uint8_t sessionOver = 0;    // the outside main menu was reached: the session ends
  int32_t untrappedError = 0; // error number that ended the last program, 0 = none
  int32_t programPid = 0;
  char programName[16] = {};  // DOS name of the running program
  uint64_t clockMs = 0;       // virtual time
  uint64_t realStartNs = 0;   // real time at the session start
  uint32_t presentSeq = 0;    // bumped at every poll point: the front end may present
  uint32_t inputSeq = 0;      // bumped whenever the front end adds input
  uint32_t textSeq = 0;       // bumped on every text-screen write
  uint32_t graphicsSeq = 0;   // bumped on every graphics write
  uint32_t snapRequest = 0;   // a script's snap event waiting for the launcher (its index + 1)
};

// The graphics side is sized here so that the whole machine is one block;
// its meaning belongs to the graphics module.
constexpr size_t kGraphicsPlaneSize = 32768;
struct GraphicsState {
  uint8_t planes[2][4][kGraphicsPlaneSize];  // page, plane (blue, red, green, intensity)
  alignas(8) uint8_t registers[4096];        // palette, charger, GDC, display flags (graphics.cpp)
};

struct Machine {
  uint32_t magic = kMachineMagic;
  uint32_t version = kMachineVersion;
  uint64_t size = sizeof(Machine);
  std::atomic<uint32_t> inputLock{0};  // guards keyboard and mouse between processes

  TextState text;
  KeyboardState keyboard;
  MouseState mouse;
  FepState fep;
  HandOverBlock handOver;
  DosState dos;
  SessionState session;
  ScriptState scriptState;
  ScriptEvent script[kScriptCapacity];
  uint8_t inheritedFiles[16384];    // open tables carried across a hand-over
  uint8_t inheritedDosFiles[8192];  // open sequential files and devices, likewise
  GraphicsState graphics;
};

static_assert(std::atomic<uint32_t>::is_always_lock_free);

// The machine of this process. Creating or attaching replaces it.
Machine& M();
bool HasMachine();

// A fresh machine in private memory (unit tests, headless runs in one process).
Machine& MachineCreatePrivate();
// A fresh machine in shared memory; the returned descriptor stays open across
// exec so that started programs attach to it.
Machine& MachineCreateShared(int* fdOut);
// Attach to the machine of the session (descriptor from the environment).
Machine& MachineAttach(int fd);

// Power-on state: blank screen, empty buffers, defaults; keeps the DOS drive
// map and session settings when keepSession is set.
void MachineReset(bool keepSession = false);

// Scoped lock for input shared with the front end.
class InputLock {
 public:
  InputLock();
  ~InputLock();
  InputLock(const InputLock&) = delete;
  InputLock& operator=(const InputLock&) = delete;
};

}  // namespace platform
