// Menu bar, pull-down menus and shortcut keys.
#include "ui/menu.h"

#include <algorithm>
#include <array>

#include "base/sjis.h"
#include "base/text.h"
#include "platform/keyboard.h"
#include "platform/reset.h"
#include "platform/session.h"
#include "platform/text.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace ui {

const char* const kMenuBarTooWide = "メニューバーが画面からはみでてしまいます！";

namespace {

std::array<MenuTitleRecord, kMenuTitles + 1> gTitles;
std::array<std::array<MenuItemRecord, kMenuItems + 1>, kMenuTitles + 1> gItems;
std::array<uint8_t, kShortcutTableBytes> gShortcuts{};
std::array<int, 8> gColors{};
std::array<int16_t, 81> gColumnMap{};
bool gEnabled = false;
bool gGrphArmed = false;
int gPendingMenu = 0, gPendingItem = 0;
int gLatchedMenu = 0, gLatchedItem = 0;

bool MenuInRange(int m) { return m >= 1 && m <= kMenuTitles; }
bool ItemInRange(int i) { return i >= 1 && i <= kMenuItems; }

std::string Letter(const std::string& text, int position) {
  if (position < 1 || position > static_cast<int>(text.size())) return "";
  return text.substr(static_cast<size_t>(position - 1), 1);
}

void Colors(int a, int b) { TextColorSet(gColors[static_cast<size_t>(a)], gColors[static_cast<size_t>(b)]); }

void PutText(int row, int col, const std::string& text) {
  if (row < 1 || col < 1 || col > 80) return;
  platform::Locate(row, col);
  platform::Print(text);
}

void PutRaw(int row, int col, const std::string& text) {
  if (row < 1 || col < 1 || col > 80) return;
  platform::Locate(row, col);
  RawTextPut(text);
}

bool IsSeparator(const MenuItemRecord& it) { return base::TrimRight(it.text) == "-"; }
bool Usable(int m, int i) { return gItems[m][i].state >= 0 && !IsSeparator(gItems[m][i]); }

[[noreturn]] void BarTooWide() {
  platform::Beep();
  platform::Cls();
  platform::PrintLine(kMenuBarTooWide);
  ProgramEnd(kFatalInterfaceStatus);
}

// Restores the program's print colour and position after drawing the bar.
class TextStateKeeper {
 public:
  TextStateKeeper()
      : fg_(platform::ColorFg()), bg_(platform::ColorBg()), row_(platform::CursorRow()), col_(platform::CursorCol()) {}
  ~TextStateKeeper() {
    try {
      platform::Color(fg_, bg_);
      platform::Locate(row_, col_);
    } catch (...) {  // also runs while a session end unwinds
    }
  }
  TextStateKeeper(const TextStateKeeper&) = delete;
  TextStateKeeper& operator=(const TextStateKeeper&) = delete;

 private:
  int fg_, bg_, row_, col_;
};

// ---- The interactive menu ----

struct Run {
  int menu = 0, item = 0;
  bool finished = false;
  bool mouseMode = false;
  bool open = false;  // a pull-down is drawn
  // The screen under the pull-down, saved at its first opening.
  bool saved = false, savedShadow = false;
  int savedMenu = 0, savedLeft = 0, savedRight = 0, savedBottom = 0;
  std::string mainArea, sideStrip, bottomStrip;
  bool grphUp = false, releasePending = false;
  int mouseWasShown = 0;
};

void ShowMouseAgain(const Run& run) {
  if (run.mouseWasShown) MouseShow();
}

void DrawBarLetters(int c1, int c2) {
  for (int m = 1; m <= kMenuTitles; ++m) {
    const MenuTitleRecord& t = gTitles[m];
    if (t.state != 1 || t.accessPosition < 1) continue;
    const std::string letter = Letter(t.title, t.accessPosition);
    if (letter.empty()) continue;
    Colors(c1, c2);
    PutText(1, t.titleStart + t.accessPosition, letter);
  }
}

void DrawTitle(int m, bool highlighted, bool withLetter) {
  if (!MenuInRange(m)) return;
  const MenuTitleRecord& t = gTitles[m];
  if (t.titleStart < 1) return;
  if (highlighted)
    Colors(5, 6);
  else
    Colors(t.state == 0 ? 4 : 1, 2);
  PutText(1, t.titleStart, " " + base::TrimRight(t.title) + " ");
  if (!withLetter || t.accessPosition < 1) return;
  if (!highlighted && t.state <= 0) return;
  const std::string letter = Letter(t.title, t.accessPosition);
  if (letter.empty()) return;
  Colors(highlighted ? 7 : 3, highlighted ? 6 : 2);
  PutText(1, t.titleStart + t.accessPosition, letter);
}

void DrawItem(int m, int i, bool highlighted) {
  if (!MenuInRange(m) || !ItemInRange(i)) return;
  const MenuTitleRecord& t = gTitles[m];
  const MenuItemRecord& it = gItems[m][i];
  if (it.row < 3) return;
  const int width = t.itemWidth;
  if (IsSeparator(it)) {
    // A separator stays a line whether or not the pointer is on it.
    if (highlighted)
      Colors(5, 6);
    else
      Colors(1, 2);
    const int w = width == 0 ? 6 : width;
    PutRaw(it.row, t.pullDownLeft + 1, std::string(static_cast<size_t>(w + 2), BoxChar(11)[0]));
    return;
  }
  if (highlighted)
    Colors(5, 6);
  else
    Colors(it.state == 0 ? 4 : 1, 2);
  const std::string mark = it.state == 2 ? BoxChar(15) : " ";
  PutText(it.row, t.pullDownLeft + 1, mark + base::FitField(it.text, width) + " ");
  if (it.state > 0 && it.accessPosition > 0) {
    const std::string letter = Letter(it.text, it.accessPosition);
    if (letter.empty()) return;
    Colors(highlighted ? 7 : 3, highlighted ? 6 : 2);
    PutText(it.row, t.pullDownLeft + 1 + it.accessPosition, letter);
  }
}

void ClosePullDown(Run& run) {
  if (run.saved) {
    MouseHide();
    BoxRestore(1, run.savedLeft, run.mainArea);
    if (run.savedShadow) {
      BoxRestore(3, run.savedRight + 1, run.sideStrip);
      BoxRestore(run.savedBottom, run.savedLeft + 2, run.bottomStrip);
    }
    run.saved = false;
    ShowMouseAgain(run);
  }
  run.open = false;
}

void OpenPullDown(Run& run, int m) {
  if (!MenuInRange(m) || gTitles[m].state != 1) return;
  if (run.saved && run.savedMenu != m) ClosePullDown(run);
  const MenuTitleRecord& t = gTitles[m];
  MouseHide();
  if (!run.saved) {
    run.savedShadow = Screen().shadowColor != -1;
    run.savedMenu = m;
    run.savedLeft = t.pullDownLeft;
    run.savedRight = t.pullDownRight;
    run.savedBottom = t.pullDownBottom;
    if (run.savedShadow) {
      BoxSave(3, t.pullDownRight + 1, t.pullDownBottom, t.pullDownRight + 2, run.sideStrip);
      BoxSave(t.pullDownBottom, t.pullDownLeft + 2, t.pullDownBottom, t.pullDownRight + 2, run.bottomStrip);
    }
    BoxSave(1, t.pullDownLeft, t.pullDownBottom - 1, t.pullDownRight, run.mainArea);
    run.saved = true;
  }
  const int w = t.itemWidth == 0 ? 6 : t.itemWidth;
  const size_t line = static_cast<size_t>(w + 2);
  Colors(5, 6);
  PutText(1, t.titleStart, " " + base::TrimRight(t.title) + " ");
  Colors(1, 2);
  PutRaw(2, t.pullDownLeft, BoxChar(1) + std::string(line, BoxChar(2)[0]) + BoxChar(3));
  int lastRow = 2;
  for (int i = 1; i <= kMenuItems; ++i) {
    const MenuItemRecord& it = gItems[m][i];
    if (it.state < 0 || it.row < 3) continue;
    lastRow = std::max(lastRow, static_cast<int>(it.row));
    if (IsSeparator(it)) {
      Colors(1, 2);
      PutRaw(it.row, t.pullDownLeft, BoxChar(10) + std::string(line, BoxChar(11)[0]) + BoxChar(12));
      continue;
    }
    Colors(1, 2);
    PutRaw(it.row, t.pullDownLeft, BoxChar(4));
    Colors(it.state == 0 ? 4 : 1, 2);
    platform::Print((it.state == 2 ? BoxChar(15) : " ") + base::FitField(it.text, w) + " ");
    Colors(1, 2);
    RawTextPut(BoxChar(6));
    if (it.state > 0 && it.accessPosition > 0) {
      const std::string letter = Letter(it.text, it.accessPosition);
      if (!letter.empty()) {
        Colors(3, 2);
        PutText(it.row, t.pullDownLeft + 1 + it.accessPosition, letter);
      }
    }
  }
  const int r = lastRow + 1;
  Colors(1, 2);
  PutRaw(r, t.pullDownLeft, BoxChar(7) + std::string(line, BoxChar(8)[0]) + BoxChar(9));
  if (Screen().shadowColor != -1) {
    const int s = t.pullDownLeft + w + 5;
    BoxBlank(3, s - 1, r, s);
    VramRectColor(3, s - 1, r, s, Screen().shadowColor);
    BoxBlank(r + 1, t.pullDownLeft + 2, r + 1, s);
    VramRectColor(r + 1, t.pullDownLeft + 2, r + 1, s, Screen().shadowColor);
  }
  run.open = true;
  ShowMouseAgain(run);
}

int StepItem(int m, int from, int dir) {
  int i = from;
  for (int n = 0; n < kMenuItems; ++n) {
    i += dir;
    if (i > kMenuItems) i = 1;
    if (i < 1) i = kMenuItems;
    if (Usable(m, i)) return i;
  }
  return from;
}

// "Down" on the bar: the pull-down opens on its first usable item.
void DownFromBar(Run& run) {
  DrawBarLetters(1, 2);
  OpenPullDown(run, run.menu);
  if (!run.open) return;
  run.item = Usable(run.menu, 1) ? 1 : StepItem(run.menu, 1, 1);
  if (!Usable(run.menu, run.item)) run.item = 0;
}

void Choose(Run& run) {
  ClosePullDown(run);
  gPendingMenu = run.menu;
  gPendingItem = run.item;
  run.finished = true;
}

std::string Translate(const std::string& k) {
  if (k.empty()) return "";
  if (k.size() == 1) {
    switch (k[0]) {
      case key::Esc: return "escape";
      case key::Blank: return "";
      case key::Enter: return "enter";
      default: return base::AsciiUpper(k);
    }
  }
  if (k.size() == 2 && k[0] == '\0') {
    switch (static_cast<uint8_t>(k[1])) {
      case key::Up: return "up";
      case key::Down: return "down";
      case key::Left: return "left";
      case key::Right: return "right";
      default: break;
    }
  }
  return k;
}

std::string WaitEvent(Run& run) {
  for (;;) {
    platform::CursorShow(false);
    FepControl("OFF");
    std::string word;
    if (ShiftKeyTest(3)) {
      word = AltLetter();
      if (word.empty() && run.grphUp) run.releasePending = true;
      if (!word.empty()) run.releasePending = false;
      run.grphUp = false;
    } else {
      const std::string k = platform::Inkey();
      if (run.releasePending) {
        word = "altReleased";
        run.releasePending = false;
      } else {
        run.grphUp = true;
        word = Translate(k);
      }
    }
    int row = 0, col = 0, left = 0, right = 0;
    MouseRead(row, col, left, right);
    if (left) word = "mouse";
    if (!word.empty()) return word;
  }
}

void Act(Run& run, const std::string& word) {
  const bool onBar = run.item == 0;
  if (word == "up") {
    if (!onBar) run.item = StepItem(run.menu, run.item, -1);
  } else if (word == "down") {
    if (onBar)
      DownFromBar(run);
    else
      run.item = StepItem(run.menu, run.item, 1);
  } else if (word == "left" || word == "right") {
    const bool wasOpen = run.open;
    ClosePullDown(run);
    const int dir = word == "left" ? -1 : 1;
    int m = run.menu;
    for (int n = 0; n < kMenuTitles; ++n) {
      m += dir;
      if (m > kMenuTitles) m = 1;
      if (m < 1) m = kMenuTitles;
      if (gTitles[m].state == 1) break;
    }
    run.menu = m;
    run.item = 0;
    if (wasOpen) DownFromBar(run);
  } else if (word == "escape") {
    ClosePullDown(run);
    run.finished = true;
  } else if (word == "enter") {
    if (onBar) {
      if (gTitles[run.menu].state == 0)
        platform::Beep();
      else
        DownFromBar(run);
    } else if (gItems[run.menu][run.item].state <= 0) {
      platform::Beep();
    } else {
      Choose(run);
    }
  } else if (word == "altReleased") {
    if (onBar) {
      run.finished = true;
    } else {
      ClosePullDown(run);
      run.item = 0;
      DrawBarLetters(3, 2);
    }
  } else if (word == "mouse") {
    run.mouseMode = true;
    run.item = 0;
    if (!run.open) DrawBarLetters(1, 2);
  } else if (onBar) {
    int m = run.menu;
    for (int n = 0; n < kMenuTitles; ++n) {
      if (MenuInRange(m) && gTitles[m].state == 1 &&
          base::AsciiUpper(Letter(gTitles[m].title, gTitles[m].accessPosition)) == word) {
        run.menu = m;
        DownFromBar(run);
        return;
      }
      m = m % kMenuTitles + 1;
    }
  } else {
    int i = run.item;
    for (int n = 0; n < kMenuItems; ++n) {
      const MenuItemRecord& it = gItems[run.menu][i];
      if (it.state > 0 && !IsSeparator(it) && base::AsciiUpper(Letter(it.text, it.accessPosition)) == word) {
        run.item = i;
        Choose(run);
        return;
      }
      i = i % kMenuItems + 1;
    }
  }
}

void MouseRelease(Run& run, int row) {
  if (!MenuInRange(run.menu)) {
    ClosePullDown(run);
    run.finished = true;
  } else if (run.item == 0) {
    if (row == 1) {
      DownFromBar(run);
    } else {
      ClosePullDown(run);
      run.finished = true;
    }
  } else if (gItems[run.menu][run.item].state <= 0) {
    platform::Beep();
  } else if (IsSeparator(gItems[run.menu][run.item])) {
    ClosePullDown(run);
    run.finished = true;
  } else {
    Choose(run);
  }
}

void MouseStep(Run& run) {
  int row = 0, col = 0, left = 0, right = 0;
  MouseRead(row, col, left, right);
  if (!left) {
    run.mouseMode = false;
    MouseRelease(run, row);
    if (run.open && !run.finished) DrawBarLetters(3, 2);
    return;
  }
  if (row == 1) {
    int m = MenuColumnOwner(col);
    if (m && gTitles[m].state != 1) m = 0;
    if (m != run.menu) {
      ClosePullDown(run);
      run.menu = m;
      run.item = 0;
      OpenPullDown(run, m);
    }
  } else if (run.open && MenuInRange(run.menu)) {
    const MenuTitleRecord& t = gTitles[run.menu];
    if (col >= t.pullDownLeft && col <= t.pullDownRight && row <= t.pullDownBottom && row >= 2 &&
        row - 2 <= kMenuItems) {
      const int it = gItems[run.menu][row - 2].itemInRow;
      if (it != run.item) {
        if (run.item > 0) DrawItem(run.menu, run.item, false);
        if (it > 0) DrawItem(run.menu, it, true);
        run.item = it;
        ShowMouseAgain(run);
      }
    }
  }
  // Holding the button is waiting too.
  platform::Idle();
}

}  // namespace

MenuTitleRecord& MenuTitle(int menu) { return gTitles.at(static_cast<size_t>(menu)); }
MenuItemRecord& MenuItem(int menu, int item) {
  return gItems.at(static_cast<size_t>(menu)).at(static_cast<size_t>(item));
}

void MenuTablesAllocate() {
  gTitles.fill(MenuTitleRecord{});
  for (auto& row : gItems) row.fill(MenuItemRecord{});
}

void MenuInit() {
  ScreenConstantsInit();
  for (int m = 1; m <= kMenuTitles; ++m) {
    MenuTitleRecord& t = gTitles[m];
    t = MenuTitleRecord{};
    t.state = -1;
    t.accessPosition = 1;
    for (int i = 1; i <= kMenuItems; ++i) {
      MenuItemRecord& it = gItems[m][i];
      it = MenuItemRecord{};
      it.state = -1;
      it.accessPosition = 1;
    }
    gItems[m][0] = MenuItemRecord{};
  }
  MouseReset();
  // Switching the mouse to text mode clears the screen; without a mouse the
  // screen is cleared all the same.
  if (MousePresent())
    MouseModeSet(-1);
  else
    platform::Cls();
  gGrphArmed = true;
  gShortcuts.fill(0);
  gEnabled = true;
  MenuColorsSet(0, 3, 14, 3, 3, 0, 14);
  gPendingMenu = gPendingItem = 0;
  gLatchedMenu = gLatchedItem = 0;
  gColumnMap.fill(0);
  platform::CursorShape(Screen().cellHeight - 2, Screen().cellHeight - 1);
}

void MenuItemSet(int menu, int item, int state, const std::string& text, int accessPosition) {
  if (!MenuInRange(menu) || item < 0 || item > kMenuItems) return;
  const bool title = item == 0;
  if (state < -1 || state > (title ? 1 : 2)) {
    platform::Beep();
    return;
  }
  const std::string stored = base::FitField(text, title ? kTitleTextBytes : kItemTextBytes);
  int access = std::max(accessPosition, 0);
  access = std::min(access, static_cast<int>(std::min(text.size(), stored.size())));
  if (SjisByteClass(stored, access) > 0) access = 0;
  if (title) {
    gTitles[menu].title = stored;
    gTitles[menu].state = static_cast<int16_t>(state);
    gTitles[menu].accessPosition = static_cast<int16_t>(access);
  } else {
    MenuItemRecord& it = gItems[menu][item];
    it.text = stored;
    it.state = static_cast<int16_t>(state);
    it.accessPosition = static_cast<int16_t>(access);
  }
}

void MenuItemStateSet(int menu, int item, int state) {
  if (!MenuInRange(menu) || item < 0 || item > kMenuItems) return;
  if (item == 0) {
    if ((state == 0 || state == 1) && gTitles[menu].state != -1)
      gTitles[menu].state = static_cast<int16_t>(state);
    else
      platform::Beep();
    return;
  }
  MenuItemRecord& it = gItems[menu][item];
  if (state >= 0 && state <= 2 && it.state != -1)
    it.state = static_cast<int16_t>(state);
  else
    platform::Beep();
}

void MenuItemToggle(int menu, int item) {
  if (!MenuInRange(menu) || item < 0 || item > kMenuItems) return;
  MenuItemRecord& it = gItems[menu][item];
  if (item == 0 || (it.state != 1 && it.state != 2)) {
    platform::Beep();
    return;
  }
  it.state = static_cast<int16_t>(3 - it.state);
}

void MenuColorsSet(int c1, int c2, int c3, int c4, int c5, int c6, int c7) {
  gColors = {0, c1, c2, c3, c4, c5, c6, c7};
}

int MenuColor(int n) { return n >= 1 && n <= 7 ? gColors[static_cast<size_t>(n)] : 0; }

void MenuLayout() {
  gColumnMap.fill(0);
  int next = 2;
  for (int m = 1; m <= kMenuTitles; ++m) {
    MenuTitleRecord& t = gTitles[m];
    const std::string text = base::TrimRight(t.title);
    if (t.state == -1 || text.empty()) {
      t.pullDownBottom = t.pullDownRight = t.pullDownLeft = 0;
      t.titleEnd = t.titleStart = t.itemWidth = 0;
      t.state = -1;
      continue;
    }
    const int len = static_cast<int>(text.size());
    t.titleStart = static_cast<int16_t>(next);
    t.titleEnd = static_cast<int16_t>(next + len + 1);
    t.pullDownLeft = static_cast<int16_t>(next - 1);
    if (t.titleEnd > 80) BarTooWide();
    for (int c = t.titleStart; c <= t.titleEnd; ++c) gColumnMap[static_cast<size_t>(c)] = static_cast<int16_t>(m);
    next += len + 2;
    // Every row is renumbered, so a layout after removing items leaves no
    // stale row behind.
    for (int n = 0; n <= kMenuItems; ++n) gItems[m][n].itemInRow = 0;
    int row = 3;
    int width = 0;
    for (int i = 1; i <= kMenuItems; ++i) {
      MenuItemRecord& it = gItems[m][i];
      if (it.state < 0) continue;
      gItems[m][row - 2].itemInRow = static_cast<int16_t>(i);
      it.row = static_cast<int16_t>(row);
      ++row;
      width = std::max(width, static_cast<int>(base::TrimRight(it.text).size()));
    }
    t.itemWidth = static_cast<int16_t>(width);
    if (row == 3) {
      t.state = 0;
    } else {
      int right = width < 15 ? t.pullDownLeft + 17 : t.pullDownLeft + width + 3;
      int left = t.pullDownLeft;
      if (right > 78) {
        left -= right - 78;
        right = 78;
      }
      t.pullDownLeft = static_cast<int16_t>(left);
      t.pullDownRight = static_cast<int16_t>(right);
    }
    t.pullDownBottom = static_cast<int16_t>(row + 1);
  }
}

void MenuShow() {
  TextStateKeeper keep;
  MouseHide();
  Colors(1, 2);
  PutText(1, 1, std::string(80, ' '));
  for (int m = 1; m <= kMenuTitles; ++m) {
    const MenuTitleRecord& t = gTitles[m];
    if ((t.state != 0 && t.state != 1) || t.titleStart < 1) continue;
    Colors(t.state == 0 ? 4 : 1, 2);
    PutText(1, t.titleStart + 1, base::TrimRight(t.title));
  }
  MouseShow();
}

void MenuEnable() { gEnabled = true; }
void MenuDisable() { gEnabled = false; }

std::string MenuKey() {
  const std::string k = platform::Inkey();
  ShortcutCheck(k);
  if (gPendingMenu && gPendingItem) return "menu";
  MenuPoll();
  if (gPendingMenu && gPendingItem) return "menu";
  return k;
}

void MenuPoll() {
  if (ShiftKeyTest(3)) {
    if (gGrphArmed) {
      MenuRun();
      gGrphArmed = false;
    }
  } else {
    gGrphArmed = true;
  }
  int row = 0, col = 0, left = 0, right = 0;
  MouseRead(row, col, left, right);
  if (left && row == 1) MenuRun();
}

void MenuRun() {
  if (!gEnabled) return;
  TextStateKeeper keep;
  FepControl("SAVE2");
  Run run;
  run.mouseWasShown = MouseShown();
  int row = 0, col = 0, left = 0, right = 0;
  MouseRead(row, col, left, right);
  if (left) {
    run.mouseMode = true;
  } else {
    run.menu = 1;
    DrawBarLetters(3, 2);
  }
  while (!run.finished) {
    if (run.mouseMode) {
      MouseStep(run);
      continue;
    }
    if (run.item == 0)
      DrawTitle(run.menu, true, true);
    else
      DrawItem(run.menu, run.item, true);
    ShowMouseAgain(run);
    const std::string word = WaitEvent(run);
    if (run.item == 0)
      DrawTitle(run.menu, false, !run.open);
    else
      DrawItem(run.menu, run.item, false);
    Act(run, word);
    ShowMouseAgain(run);
  }
  DrawBarLetters(1, 2);
  ShowMouseAgain(run);
  FepControl("LOAD2");
}

int MenuQuery(int action) {
  switch (action) {
    case 0:
      gLatchedMenu = gPendingMenu;
      gLatchedItem = gPendingItem;
      gPendingMenu = gPendingItem = 0;
      return gLatchedMenu;
    case 1:
      return gLatchedItem;
    case 2:
      return (gPendingMenu != 0 && gPendingItem != 0) ? -1 : 0;
    default:
      return 0;
  }
}

// ---- Shortcut table ----

namespace {

constexpr int kShortcutEntries = kShortcutTableBytes / 4;

std::string NormalisedKey(const std::string& k) {
  if (k.size() == 1) return k + std::string(1, '\0');
  if (k.size() == 2) return k;
  return "";
}

bool EntryEmpty(int e) {
  const size_t p = static_cast<size_t>(e) * 4;
  return gShortcuts[p] == 0 && gShortcuts[p + 1] == 0 && gShortcuts[p + 2] == 0 && gShortcuts[p + 3] == 0;
}

}  // namespace

void ShortcutSet(int menu, int item, const std::string& keyString) {
  const std::string k = NormalisedKey(keyString);
  ShortcutDelete(menu, item);
  if (k.empty()) return;
  const int word = menu * 256 + item;
  std::array<uint8_t, kShortcutTableBytes> t{};
  t[0] = static_cast<uint8_t>(word & 0xFF);
  t[1] = static_cast<uint8_t>((word >> 8) & 0xFF);
  t[2] = static_cast<uint8_t>(k[0]);
  t[3] = static_cast<uint8_t>(k[1]);
  std::copy(gShortcuts.begin(), gShortcuts.end() - 4, t.begin() + 4);
  gShortcuts = t;
}

void ShortcutDelete(int menu, int item) {
  const int word = menu * 256 + item;
  for (int e = 0; e < kShortcutEntries; ++e) {
    if (EntryEmpty(e)) return;
    const size_t p = static_cast<size_t>(e) * 4;
    if (gShortcuts[p] == (word & 0xFF) && gShortcuts[p + 1] == ((word >> 8) & 0xFF)) {
      std::copy(gShortcuts.begin() + static_cast<long>(p) + 4, gShortcuts.end(),
                gShortcuts.begin() + static_cast<long>(p));
      std::fill(gShortcuts.end() - 4, gShortcuts.end(), 0);
      return;
    }
  }
}

void ShortcutCheck(const std::string& keyString) {
  if (!gEnabled) return;
  const std::string k = NormalisedKey(keyString);
  if (k.empty()) return;
  for (int e = 0; e < kShortcutEntries; ++e) {
    if (EntryEmpty(e)) return;
    const size_t p = static_cast<size_t>(e) * 4;
    if (gShortcuts[p + 2] != static_cast<uint8_t>(k[0]) || gShortcuts[p + 3] != static_cast<uint8_t>(k[1])) continue;
    const int menu = gShortcuts[p + 1];
    const int item = gShortcuts[p];
    if (MenuInRange(menu) && ItemInRange(item) && gItems[menu][item].state > 0) {
      gPendingMenu = menu;
      gPendingItem = item;
    }
    return;
  }
}

std::string ShortcutTableBytes() { return std::string(gShortcuts.begin(), gShortcuts.end()); }

int MenuColumnOwner(int column) {
  return column >= 1 && column <= 80 ? gColumnMap[static_cast<size_t>(column)] : 0;
}

void MenuModuleReset() {
  MenuTablesAllocate();
  gShortcuts.fill(0);
  gColors.fill(0);
  gColumnMap.fill(0);
  gEnabled = false;
  gGrphArmed = false;
  gPendingMenu = gPendingItem = gLatchedMenu = gLatchedItem = 0;
}

namespace {
[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("ui.menu", platform::ResetLayer::Library, MenuModuleReset);
}  // namespace

}  // namespace ui
