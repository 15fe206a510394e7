// Text screen primitives: frame characters, colours, boxes and saved
// rectangles, written straight into text VRAM so that menus and windows
// appear and vanish at once.
#include "ui/screen.h"

#include <algorithm>

#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/keyboard.h"
#include "platform/fep.h"
#include "platform/mouse.h"
#include "platform/reset.h"
#include "platform/text.h"

namespace ui {

namespace {

ScreenConstants gScreen;

constexpr int kRows = 25;
constexpr int kCols = 80;

bool InRows(int r) { return r >= 1 && r <= kRows; }
bool InCols(int c) { return c >= 1 && c <= kCols; }

uint16_t CellWord(int r, int c) { return platform::TextCharWord(r, c); }
uint8_t CellAttr(int r, int c) { return platform::TextAttr(r, c); }

void CellWordSet(int r, int c, uint16_t word) {
  const uint32_t off = static_cast<uint32_t>(VramOffset(r - 1, c - 1));
  platform::TextVramPoke(off, static_cast<uint8_t>(word & 0xFF));
  platform::TextVramPoke(off + 1, static_cast<uint8_t>(word >> 8));
}

void CellAttrSet(int r, int c, uint8_t attr) {
  platform::TextVramPoke(static_cast<uint32_t>(VramOffset(r - 1, c - 1)) + 0x2000, attr);
}

// A cell holds half of a double-width character when its high byte is set;
// the right half carries 80h in its low byte.
bool IsDouble(uint16_t w) { return (w >> 8) != 0; }
bool IsRightHalf(uint16_t w) { return IsDouble(w) && (w & 0x80) != 0; }
bool IsLeftHalf(uint16_t w) { return IsDouble(w) && (w & 0x80) == 0; }

constexpr uint16_t kBlankWord = 0x0020;

// Blanks the characters of a rectangle (attributes stay); a double-width
// character cut by an edge goes whole, even its half outside the rectangle.
void VramRectBlank(int row1, int col1, int row2, int col2) {
  for (int r = row1; r <= row2; ++r) {
    for (int c = col1; c <= col2; ++c) {
      const uint16_t w = CellWord(r, c);
      if (IsRightHalf(w) && c > 1) CellWordSet(r, c - 1, kBlankWord);
      if (IsLeftHalf(w) && c < kCols) CellWordSet(r, c + 1, kBlankWord);
      CellWordSet(r, c, kBlankWord);
    }
  }
}

// Writes a cell that may lie just outside the restored rectangle: the other
// half of a double-width character overwritten there must not stay behind.
void CellPutOutside(int r, int c, uint16_t word, uint8_t attr, bool leftOfRect) {
  if (!InRows(r) || !InCols(c)) return;
  const uint16_t old = CellWord(r, c);
  if (leftOfRect && IsRightHalf(old) && c > 1) CellWordSet(r, c - 1, kBlankWord);
  if (!leftOfRect && IsLeftHalf(old) && c < kCols) CellWordSet(r, c + 1, kBlankWord);
  platform::TextCellSet(r, c, word, attr);
}

// Front end selection and state for FepControl.
struct FepModule {
  std::string type;  // "MS$KANJI", "ATOK6" or ""
  uint16_t entryOffset = 0, entrySegment = 0;
  uint16_t block[2] = {0, 0};  // function word, mode word
  int slot[3] = {0, 0, 0};     // slots 1 and 2
};
FepModule gFep;
std::function<uint16_t(uint16_t)> gAtokInterrupt;

struct MouseModule {
  bool present = false;  // cached once a driver answered
  int shown = 0;
  int textMode = 0;
};
MouseModule gMouse;

}  // namespace

ScreenConstants& Screen() { return gScreen; }

void ScreenConstantsInit() {
  gScreen.colorFlags = 1;
  gScreen.cellHeight = 16;
  gScreen.cellWidth = 8;
  gScreen.mouseScreenMask = 0xA0FF;
  gScreen.mouseCursorMask = 0xC500;
  gScreen.shadowColor = 16;
  static const unsigned char table[32] = {
      0x98, 0x95, 0x99, 0x96, 0x20, 0x96, 0x9A, 0x95, 0x9B, 0x93, 0x95, 0x92, 0xE0, 0xED, 0x2A, 0xDB,
      0x1E, 0x1F, 0x1C, 0x1D, '+',  '-',  '+',  '|',  ' ',  '|',  '+',  '-',  '+',  '+',  '-',  '+'};
  gScreen.boxChars.assign(reinterpret_cast<const char*>(table), sizeof table);
}

std::string BoxChar(int n) {
  if (gScreen.boxChars.size() != 32) ScreenConstantsInit();
  if (n == 0) return gScreen.boxChars;
  if (n < 1 || n > 32) return "";
  return gScreen.boxChars.substr(static_cast<size_t>(n - 1), 1);
}

void TextColorSet(int f, int b) {
  const int flags = gScreen.colorFlags;
  int fg = f, bg = b;
  if (flags & 2) {
    // as given
  } else if (b == 0) {
    if (f >= 8) {
      fg = 0;
      bg = f % 8;
    }
  } else if (f < 8) {
    fg = 0;
  } else if (flags & 1) {
    fg = 0;
    bg = f % 8;
  } else {
    fg = b;
    bg = 0;
  }
  platform::Color(fg, bg);
}

void RawTextPut(const std::string& text) {
  const int row = platform::CursorRow();
  const int col = platform::CursorCol();
  // Clipped at the row's end: no wrap, and no scroll at the last row.
  const int n = std::min(static_cast<int>(text.size()), kCols - col + 1);
  if (n <= 0) return;
  BoxBlank(row, col, row, col + n - 1);
  platform::Print(std::string(static_cast<size_t>(n), ' '));
  // The bytes go into VRAM as they are, so lead-byte codes stay frame pieces.
  uint32_t off = static_cast<uint32_t>(VramOffset(row - 1, col - 1));
  for (int i = 0; i < n; ++i) {
    platform::TextVramPoke(off, static_cast<uint8_t>(text[static_cast<size_t>(i)]));
    platform::TextVramPoke(off + 1, 0);
    off += 2;
  }
}

void BoxDraw(int row1, int col1, int row2, int col2, int foreground, int background,
             const std::string& border, int fill) {
  MouseHide();
  const std::string b = border.size() < 9 ? BoxChar(0) : border;
  if (!(col2 - 2 >= col1 && row2 - 2 >= row1 && col1 >= 1 && row1 >= 2 && col2 <= kCols &&
        row2 <= kRows))
    return;
  const int w = col2 - col1 + 1;
  const size_t inner = static_cast<size_t>(w - 2);
  TextColorSet(foreground, background);
  auto ch = [&](int k) { return b.substr(static_cast<size_t>(k - 1), 1); };
  platform::Locate(row1, col1);
  RawTextPut(ch(1) + std::string(inner, b[1]) + ch(3));
  for (int r = row1 + 1; r < row2; ++r) {
    platform::Locate(r, col1);
    RawTextPut(ch(4));
    if (fill) platform::Print(std::string(inner, b[4]));
    platform::Locate(r, col2);
    RawTextPut(ch(6));
  }
  platform::Locate(row2, col1);
  RawTextPut(ch(7) + std::string(inner, b[7]) + ch(9));
  platform::Locate(row1 + 1, col1 + 1);
}

void BoxBlank(int row1, int col1, int row2, int col2) {
  MouseHide();
  if (!InRows(row1) || !InRows(row2) || !InCols(col1) || !InCols(col2)) return;
  VramRectBlank(row1, col1, row2, col2);
}

void BoxSave(int row1, int col1, int row2, int col2, std::string& buffer) {
  MouseHide();
  if (!InRows(row1) || !InRows(row2) || !InCols(col1) || !InCols(col2)) return;
  if (row2 < row1 || col2 < col1) return;
  const int w = col2 - col1 + 1;
  const int h = row2 - row1 + 1;
  const size_t rowBytes = static_cast<size_t>(2 * w + 4);
  buffer.assign(rowBytes * static_cast<size_t>(h) + 4, ' ');
  buffer[0] = static_cast<char>(w - 1);
  buffer[1] = static_cast<char>(h - 1);
  for (int i = 0; i < h; ++i) {
    const int r = row1 + i;
    const size_t base = 2 + rowBytes * static_cast<size_t>(i);
    buffer[base] = 0;
    buffer[base + 1] = 0;
    auto put = [&](int pairIndex, uint8_t a, uint8_t b) {  // -1 = lead slot, w = trail slot
      const size_t p = base + 2 * static_cast<size_t>(pairIndex + 1);
      buffer[p] = static_cast<char>(a);
      buffer[p + 1] = static_cast<char>(b);
    };
    for (int j = 0; j < w; ++j) {
      const int c = col1 + j;
      const uint16_t word = CellWord(r, c);
      const uint8_t attr = CellAttr(r, c);
      const uint8_t lo = static_cast<uint8_t>(word & 0xFF);
      const uint8_t hi = static_cast<uint8_t>(word >> 8);
      if (!IsDouble(word)) {
        put(j, lo, attr | 1);
      } else if (IsRightHalf(word)) {
        if (j == 0) {
          put(-1, lo & 0x7F, attr & 0xFE);
          put(0, hi, 0);
        } else {
          // Only an orphan half gets here; its partner took the pair already
          // otherwise.
          put(j, ' ', attr | 1);
        }
      } else {
        const bool partnerInRow = j + 1 < w;
        if (partnerInRow && CellWord(r, c + 1) != (word | 0x80)) {
          put(j, ' ', attr | 1);  // orphan left half
          continue;
        }
        put(j, lo, attr & 0xFE);
        put(j + 1, hi, 0);
        ++j;
      }
    }
  }
}

void BoxRestore(int row, int col, const std::string& buffer) {
  MouseHide();
  if (!InRows(row) || !InCols(col) || buffer.size() < 2) return;
  const int w = static_cast<uint8_t>(buffer[0]) + 1;
  const int h = static_cast<uint8_t>(buffer[1]) + 1;
  const size_t rowBytes = static_cast<size_t>(2 * w + 4);
  if (buffer.size() < 2 + rowBytes * static_cast<size_t>(h)) return;
  VramRectBlank(row, col, std::min(row + h - 1, kRows), std::min(col + w - 1, kCols));
  auto put = [](int r, int c, uint16_t word, uint8_t attr) {
    if (InRows(r) && InCols(c)) platform::TextCellSet(r, c, word, attr);
  };
  for (int i = 0; i < h && row + i <= kRows; ++i) {
    const int r = row + i;
    const size_t base = 2 + rowBytes * static_cast<size_t>(i);
    // Pair k of the row; -1 is the lead slot, w the trail slot.
    auto first = [&](int k) { return static_cast<uint8_t>(buffer[base + 2 * static_cast<size_t>(k + 1)]); };
    auto second = [&](int k) { return static_cast<uint8_t>(buffer[base + 2 * static_cast<size_t>(k + 1) + 1]); };
    for (int j = 0; j < w; ++j) {
      const int c = col + j;
      const uint8_t a = first(j), b = second(j);
      if (b & 1) {
        put(r, c, a, b);
      } else if (b == 0 && j == 0 && first(-1) != 0) {
        // Right half cut by the left edge: the left half lands outside.
        const uint16_t word = static_cast<uint16_t>(first(-1) | (a << 8));
        const uint8_t attr = second(-1) | 1;
        CellPutOutside(r, c - 1, word, attr, true);
        put(r, c, word | 0x80, attr);
      } else {
        // A lead pair; a lead whose attribute byte is 0 is still one (a kanji
        // in black), never the partner of the single-byte pair before it.
        const uint16_t word = static_cast<uint16_t>(a | (first(j + 1) << 8));
        const uint8_t attr = b | 1;
        put(r, c, word, attr);
        if (j + 1 < w)
          put(r, c + 1, word | 0x80, attr);
        else
          CellPutOutside(r, c + 1, word | 0x80, attr, false);
        ++j;
      }
    }
  }
}

void BoxScroll(int row1, int col1, int row2, int col2, int lines, int colour) {
  MouseHide();
  if (row1 > row2) std::swap(row1, row2);
  if (col1 > col2) std::swap(col1, col2);
  if (!(row1 >= 2 && row2 <= kRows && col1 >= 1 && col2 <= kCols)) return;
  const int height = row2 - row1 + 1;
  const int n = std::min(lines < 0 ? -lines : lines, height);
  const int w = col2 - col1 + 1;
  auto blankRows = [&](int from, int to) {
    for (int r = from; r <= to; ++r) {
      platform::Locate(r, col1);
      platform::Print(std::string(static_cast<size_t>(w), ' '));
    }
    VramRectColor(from, col1, to, col2, colour * 16);
  };
  std::string line;
  if (lines < 0) {
    for (int r = row2 - n; r >= row1; --r) {
      BoxSave(r, col1, r, col2, line);
      BoxRestore(r + n, col1, line);
    }
    blankRows(row1, row1 + n - 1);
  } else if (lines > 0) {
    for (int r = row1 + n; r <= row2; ++r) {
      BoxSave(r, col1, r, col2, line);
      BoxRestore(r - n, col1, line);
    }
    blankRows(row2 - n + 1, row2);
  } else {
    blankRows(row1, row2);
  }
}

int ShiftKeyTest(int n) {
  static const uint8_t masks[16] = {0x01, 0x01, 0x10, 0x08, 0x04, 0x20, 0x02, 0x40,
                                    0x04, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
  return (platform::ShiftState() & masks[n & 15]) ? -1 : 0;
}

std::string KeyWait() {
  for (;;) {
    std::string k = platform::Inkey();
    if (!k.empty()) return k;
  }
}

int KeyLetterRead() {
  if (!platform::KeyWaiting()) return 0;
  const int scanCode = platform::KeyRead() >> 8;
  static const char kTop[] = "QWERTYUIOP";
  static const char kHome[] = "ASDFGHJKL";
  static const char kBottom[] = "ZXCVBNM";
  static const char kPad[] = "-\0" "789\0" "456+123=0";
  if (scanCode >= 0x10 && scanCode <= 0x19) return kTop[scanCode - 0x10];
  if (scanCode >= 0x1D && scanCode <= 0x25) return kHome[scanCode - 0x1D];
  if (scanCode >= 0x29 && scanCode <= 0x2F) return kBottom[scanCode - 0x29];
  if (scanCode >= 0x40 && scanCode <= 0x4E) return static_cast<unsigned char>(kPad[scanCode - 0x40]);
  return 0;
}

std::string AltLetter() {
  const int c = KeyLetterRead();
  return c ? std::string(1, static_cast<char>(c)) : std::string();
}

int DeviceExists(const std::string& name) {
  try {
    const int n = platform::FreeFile();
    platform::Open(name, platform::OpenMode::Input, n);
    platform::Close(n);
    return -1;
  } catch (const platform::BasicError&) {
    return 0;
  }
}

void VramSegmentSelect() {}

int VramOffset(int row0, int col0) { return row0 * 160 + col0 * 2; }

void VramRectColor(int row1, int col1, int row2, int col2, int colour) {
  int c = colour;
  if (c >= 16) c = (c >> 4) + 8;
  uint8_t attr = 0x01;
  if (c & 1) attr |= 0x20;
  if (c & 2) attr |= 0x80;
  if (c & 4) attr |= 0x40;
  if (c & 8) attr |= 0x04;
  for (int r = std::max(row1, 1); r <= std::min(row2, kRows); ++r)
    for (int col = std::max(col1, 1); col <= std::min(col2, kCols); ++col) CellAttrSet(r, col, attr);
}

// ---- Mouse layer ----

void MouseDriverCall(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx) {
  platform::MouseInt33(ax, bx, cx, dx);
}

int MousePresent() {
  if (gMouse.present) return -1;
  int16_t ax = 0, bx = 0, cx = 0, dx = 0;
  MouseDriverCall(ax, bx, cx, dx);
  if (ax != 0) {
    gMouse.present = true;
    return -1;
  }
  return 0;
}

void MouseReset() {
  ScreenConstantsInit();
  if (!MousePresent()) return;
  int16_t ax = 0, bx = 0, cx = 0, dx = 0;
  MouseDriverCall(ax, bx, cx, dx);
}

void MouseShow() {
  if (!MousePresent() || gMouse.shown) return;
  int16_t ax = 1, bx = 0, cx = 0, dx = 0;
  MouseDriverCall(ax, bx, cx, dx);
  gMouse.shown = -1;
}

void MouseHide() {
  if (!MousePresent() || !gMouse.shown) return;
  int16_t ax = 2, bx = 0, cx = 0, dx = 0;
  MouseDriverCall(ax, bx, cx, dx);
  gMouse.shown = 0;
}

namespace {
void ToCells(int16_t cx, int16_t dx, int& row, int& column) {
  if (gMouse.textMode) {
    row = dx / gScreen.cellHeight + 1;
    column = cx / gScreen.cellWidth + 1;
  } else {
    row = dx;
    column = cx;
  }
}
int16_t XOf(int column) {
  return static_cast<int16_t>(gMouse.textMode ? (column - 1) * gScreen.cellWidth : column);
}
int16_t YOf(int row) {
  return static_cast<int16_t>(gMouse.textMode ? (row - 1) * gScreen.cellHeight : row);
}
void ButtonInfo(int16_t function, int& button, int& row, int& column, int& left, int& right) {
  if (!MousePresent()) return;
  int16_t ax = function, bx = static_cast<int16_t>(button), cx = 0, dx = 0;
  MouseDriverCall(ax, bx, cx, dx);
  button = bx;
  ToCells(cx, dx, row, column);
  left = (ax & 1) ? -1 : 0;
  right = (ax & 2) ? -1 : 0;
}
}  // namespace

void MouseRead(int& row, int& column, int& left, int& right) {
  if (!MousePresent()) return;
  int16_t ax = 3, bx = 0, cx = 0, dx = 0;
  MouseDriverCall(ax, bx, cx, dx);
  ToCells(cx, dx, row, column);
  left = (bx & 1) ? -1 : 0;
  right = (bx & 2) ? -1 : 0;
}

void MouseMove(int row, int column) {
  if (!MousePresent()) return;
  int16_t ax = 4, bx = 0, cx = XOf(column), dx = YOf(row);
  MouseDriverCall(ax, bx, cx, dx);
}

void MousePressInfo(int& button, int& row, int& column, int& left, int& right) {
  ButtonInfo(5, button, row, column, left, right);
}

void MouseReleaseInfo(int& button, int& row, int& column, int& left, int& right) {
  ButtonInfo(6, button, row, column, left, right);
}

void MouseRangeSet(int row1, int col1, int row2, int col2) {
  if (!MousePresent()) return;
  int16_t ax = 7, bx = 0, cx = XOf(col1), dx = XOf(col2);
  MouseDriverCall(ax, bx, cx, dx);
  ax = 8, bx = 0, cx = YOf(row1), dx = YOf(row2);
  MouseDriverCall(ax, bx, cx, dx);
}

void MouseModeSet(int textFlag) {
  if (!MousePresent()) return;
  if (textFlag == 0) {
    MouseReset();
    gMouse.textMode = 0;
    return;
  }
  MouseHide();
  platform::Cls();
  int16_t ax = 10, bx = 0, cx = static_cast<int16_t>(gScreen.mouseScreenMask),
          dx = static_cast<int16_t>(gScreen.mouseCursorMask);
  MouseDriverCall(ax, bx, cx, dx);
  gMouse.textMode = -1;
}

int MouseShown() { return gMouse.shown; }

// ---- Input front end ----

namespace {

void MsKanjiMode(uint16_t mode) {
  gFep.block[0] = 5;
  gFep.block[1] = mode;
  platform::MsKanjiCall(gFep.block);
}

// The platform has no ATOK resident; a stand-in installed for tests plays it.
uint16_t Atok(uint16_t ax) { return gAtokInterrupt ? gAtokInterrupt(ax) : ax; }

void FepDetect() {
  gFep.slot[1] = gFep.slot[2] = -1;
  gFep.type.clear();
  if (DeviceExists("MS$KANJI")) {
    gFep.type = "MS$KANJI";
    std::string io;
    try {
      const int n = platform::FreeFile();
      platform::Open("MS$KANJI", platform::OpenMode::Input, n);
      io = platform::IoctlRead(n);
      platform::Close(n);
    } catch (const platform::BasicError&) {
    }
    io.resize(4, '\0');
    auto byte = [&](int i) { return static_cast<uint16_t>(static_cast<uint8_t>(io[static_cast<size_t>(i)])); };
    gFep.entryOffset = static_cast<uint16_t>(byte(0) | (byte(1) << 8));
    gFep.entrySegment = static_cast<uint16_t>(byte(2) | (byte(3) << 8));
  } else if (gAtokInterrupt || DeviceExists("ATOKF%%%")) {
    gFep.type = "ATOK6";
  }
}

}  // namespace

void FepControl(const std::string& command) {
  if (gFep.slot[1] == 0) FepDetect();
  const int slot = (command == "SAVE" || command == "LOAD") ? 1 : 2;
  const bool save = command == "SAVE" || command == "SAVE2";
  const bool load = command == "LOAD" || command == "LOAD2";
  if (gFep.type == "MS$KANJI") {
    if (command == "ON") {
      MsKanjiMode(0x800A);
    } else if (command == "OFF") {
      MsKanjiMode(0x8001);
    } else if (save) {
      MsKanjiMode(0);
      gFep.slot[slot] = (gFep.block[1] & 2) ? 1 : -1;
    } else if (load && gFep.slot[slot] == 1) {
      MsKanjiMode(0x800A);
    }
  } else if (gFep.type == "ATOK6") {
    auto on = [] { Atok(Atok(0x6600)); };
    if (command == "ON") {
      on();
    } else if (command == "OFF") {
      Atok(0x0B00);
    } else if (save) {
      gFep.slot[slot] = (Atok(0x6600) & 0xFF) == 0 ? -1 : 1;
    } else if (load && gFep.slot[slot] == 1) {
      on();
    }
  }
}

std::string FepType() { return gFep.type; }
int FepSlot(int n) { return (n == 1 || n == 2) ? gFep.slot[n] : 0; }
void FepAtokInterruptSet(std::function<uint16_t(uint16_t)> handler) { gAtokInterrupt = std::move(handler); }

void ScreenModuleReset() {
  gScreen = ScreenConstants{};
  ScreenConstantsInit();
  gMouse = MouseModule{};
  gFep = FepModule{};
  gAtokInterrupt = nullptr;
}

namespace {
[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("ui.screen", platform::ResetLayer::Library, ScreenModuleReset);
}  // namespace

}  // namespace ui
