// The menu bar on row 1: titles with pull-down menus, access letters, tick
// marks, disabled items, separators and function-key shortcuts. Programs read
// keys through MenuKey, which returns "menu" once a choice is pending, and
// read the choice with MenuQuery.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

// ExtendedKey: a zero byte and a key code, as the key reader returns them.
namespace key {
constexpr uint8_t Up = 0x48, Down = 0x50, Left = 0x4B, Right = 0x4D, Home = 0x47, End = 0x4F;
constexpr uint8_t PageUp = 0x49, PageDown = 0x51, Insert = 0x52, Delete = 0x53;
constexpr uint8_t CtrlEnd = 0x75, CtrlHome = 0x77, ShiftTab = 0x0F;
constexpr uint8_t F1 = 0x3B, F2 = 0x3C, F3 = 0x3D, F4 = 0x3E, F5 = 0x3F, F10 = 0x44;
constexpr char Esc = 0x1B, Enter = 0x0D, Tab = 0x09, Backspace = 0x08, Blank = 0x20;
}  // namespace key
inline std::string ExtendedKey(uint8_t code) { return std::string(1, '\0') + static_cast<char>(code); }

constexpr int kMenuTitles = 10;
constexpr int kMenuItems = 20;
constexpr int kTitleTextBytes = 15;
constexpr int kItemTextBytes = 30;

struct MenuTitleRecord {
  std::string title = std::string(kTitleTextBytes, ' ');  // blank padded
  int16_t state = 0;  // -1 unused, 0 shown disabled, 1 enabled
  int16_t pullDownBottom = 0;  // row below the pull-down's bottom border
  int16_t pullDownRight = 0;
  int16_t pullDownLeft = 0;
  int16_t titleEnd = 0;
  int16_t titleStart = 0;
  int16_t itemWidth = 0;
  int16_t accessPosition = 0;
};

struct MenuItemRecord {
  std::string text = std::string(kItemTextBytes, ' ');  // "-" is a separator line
  int16_t state = 0;      // -1 unused, 0 disabled, 1 enabled, 2 enabled and ticked
  int16_t itemInRow = 0;  // in record (menu, n): the item shown in pull-down row n
  int16_t row = 0;
  int16_t accessPosition = 0;
};

// The library's menu tables (index 0 unused but present).
MenuTitleRecord& MenuTitle(int menu);
MenuItemRecord& MenuItem(int menu, int item);
// Fresh tables as the program allocates them (every field zero or blank).
void MenuTablesAllocate();

void MenuInit();
void MenuItemSet(int menu, int item, int state, const std::string& text, int accessPosition);
void MenuItemStateSet(int menu, int item, int state);
void MenuItemToggle(int menu, int item);
void MenuColorsSet(int c1, int c2, int c3, int c4, int c5, int c6, int c7);
int MenuColor(int n);  // 1..7
void MenuLayout();
void MenuShow();
void MenuEnable();
void MenuDisable();
std::string MenuKey();
void MenuPoll();
void MenuRun();
int MenuQuery(int action);

// 25 entries of 4 bytes: menu * 256 + item (little-endian), then the key (a
// one-character key padded with a zero byte); four zero bytes end the list.
constexpr int kShortcutTableBytes = 100;
void ShortcutSet(int menu, int item, const std::string& keyString);
void ShortcutDelete(int menu, int item);
void ShortcutCheck(const std::string& keyString);
std::string ShortcutTableBytes();

// Menu number owning a column of row 1 (0 = no title there).
int MenuColumnOwner(int column);

// The message of the bar that does not fit.
extern const char* const kMenuBarTooWide;

// Back to the state of a program that has not started (tests).
void MenuModuleReset();

}  // namespace ui
