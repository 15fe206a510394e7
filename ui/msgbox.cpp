// MessageBox and ListPick: modal windows built on buttons and the dialog
// engine. Each opens its own window, runs DialogRun until the user decides,
// closes the window and returns a number.
#include "ui/msgbox.h"

#include <algorithm>
#include <cmath>

#include "base/number.h"
#include "base/sjis.h"
#include "base/text.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace ui {

namespace {

const char* const kConfirm = "確認";
const char* const kCancel = "取消";

}  // namespace

std::vector<std::string> MessageLines(const std::string& text) { return base::SjisSplit(text, "|"); }

int MessageBox(int style, const std::string& text, int row1, int col1, int row2, int col2,
               const std::string& button1, const std::string& button2, const std::string& button3) {
  // The limits of WindowOpen: a box that cannot open must not wait for events
  // in the window below.
  if (row1 < 3 || row2 > 24 || col1 < 2 || col2 > 79) return 0;
  std::string labels[3] = {button1, button2, button3};
  if (labels[0].empty()) {
    labels[0] = kConfirm;
    labels[1].clear();
    labels[2].clear();
  }
  if (labels[1].empty()) labels[2].clear();

  int handle = WindowFreeHandle();
  if (handle == 0) return 0;

  int n = 0, lengths = 0;
  for (const std::string& b : labels) {
    if (b.empty()) continue;
    ++n;
    lengths += static_cast<int>(b.size());
  }
  const int needed = 3 + lengths + 7 * n;
  const int width = col2 - col1 + 1;
  const int height = row2 - row1 + 1;
  if (needed > width || height < 3) return 0;

  WindowOpen(handle, row1, col1, row2, col2, 0, 7, 0, 7, 14, 0, 0, 0, -1, 1, "");
  if (WindowCurrent() != handle) return 0;
  WindowSeparator(height - 1);
  for (const std::string& line : MessageLines(text)) WindowPrint(style, line);

  const int gap = static_cast<int>(std::floor(static_cast<double>(width - (lengths + 4 * n)) / (n + 1)));
  const int len1 = static_cast<int>(labels[0].size());
  const int len2 = static_cast<int>(labels[1].size());
  ButtonOpen(1, 2, labels[0], height, gap + 1, 0, 0, kButtonPush);
  if (n >= 2) ButtonOpen(2, 1, labels[1], height, 2 * gap + len1 + 5, 0, 0, kButtonPush);
  if (n >= 3) ButtonOpen(3, 1, labels[2], height, 3 * gap + len1 + len2 + 9, 0, 0, kButtonPush);

  int focus = 1;
  auto moveFocus = [&](int to) { ButtonFocusMove(focus, to); };
  auto previous = [&] { return ((n + focus - 2) % n) + 1; };
  auto next = [&] { return (focus % n) + 1; };

  int result = 0;
  for (bool done = false; !done;) {
    DialogRun(focus, 0);
    switch (DialogQuery(0)) {
      case event::Button:
        result = DialogQuery(query::Button);
        done = true;
        break;
      case event::Enter:
      case event::Blank:
        result = focus;
        done = true;
        break;
      case event::Tab:
        moveFocus(ShiftKeyTest(0) ? previous() : next());
        break;
      case event::ShiftTab:
      case event::Left:
        moveFocus(previous());
        break;
      case event::Right:
        moveFocus(next());
        break;
      case event::Esc:
        result = 0;
        for (int i = 0; i < 3; ++i)
          if (!labels[i].empty() && base::AsciiUpper(labels[i]) == "CANCEL") result = i + 1;
        done = true;
        break;
      default:
        break;
    }
  }
  WindowClose(handle);
  return result;
}

int ListPick(const std::vector<std::string>& items, int count, const std::string& title) {
  // Never offer entries the array does not hold.
  count = std::clamp(count, 0, std::max(0, static_cast<int>(items.size()) - 1));
  int w = 0;
  for (const std::string& item : items) w = std::max(w, static_cast<int>(item.size()));
  w = std::clamp(w, 14, 55);

  int handle = WindowFreeHandle();
  if (handle == 0) return 0;
  const int c1 = 40 - base::RoundHalfEven((w + 14) / 2.0);
  const int c2 = c1 + w + 14;
  const int highlight = (MenuColor(3) % 8 == MenuColor(2)) ? 15 : 14;
  WindowOpen(handle, 4, c1, 20, c2, 0, 7, 0, 7, highlight, 0, 0, 0, -1, 1, title);
  if (WindowCurrent() != handle) return 0;

  WindowBox(1, 6, 14, w + 10);
  ButtonOpen(1, 1, "", 2, w + 10, 13, w + 10, kButtonScrollVertical);
  ButtonOpen(2, 2, kConfirm, 16, 6, 0, 0, kButtonPush);
  ButtonOpen(3, 1, kCancel, 16, w + 1, 0, 0, kButtonPush);
  ButtonOpen(4, 1, "", 1, 8, 1, w + 8, kButtonAreaPress);
  ButtonOpen(5, 1, "", 2, 7, 13, w + 9, kButtonAreaPress);
  ButtonOpen(6, 1, "", 14, 8, 14, w + 8, kButtonAreaPress);

  int top = 1, sel = 1, focus = 0, clicks = 0;
  auto chosen = [&] { return top + sel - 1; };

  auto drawPage = [&] {
    for (int i = top; i <= top + 11 && i <= count; ++i) {
      const std::string entry = base::FitField(items[i], w + 1);
      WindowLocate(i - top + 2, 8);
      if (i == chosen())
        WindowColorSet(7, 0);
      else
        WindowColorSet(0, 7);
      WindowPrint(-1, entry);
    }
    WindowColorSet(0, 7);
  };
  auto drawThumb = [&] {
    int position = 1;
    if (!(top == 1 && sel == 1) && count > 0)
      position = std::clamp(base::RoundHalfEven(chosen() * 10.0 / count), 1, 10);
    ButtonStateSet(1, position);
  };
  // Runs a movement; the page and thumb follow when the chosen entry changed.
  auto movement = [&](auto step) {
    int before = chosen();
    step();
    if (chosen() != before) {
      drawPage();
      drawThumb();
    }
  };
  auto lineUp = [&] {
    --sel;
    if (sel < 1) {
      sel = 1;
      top = std::max(1, top - 1);
    }
  };
  auto lineDown = [&] {
    if (count > 12) {
      ++sel;
      if (sel > 12) {
        sel = 12;
        ++top;
        if (top + 11 > count) --top;
      }
    } else if (sel + 1 <= count) {
      ++sel;
    }
  };
  auto pageUp = [&] {
    top -= 12;
    if (top < 1) {
      top = 1;
      sel = 1;
    }
  };
  auto pageDown = [&] {
    if (count > 12) {
      top += 12;
      if (top + 12 > count) {
        top = count - 11;
        sel = 12;
      }
    } else {
      sel = count;
    }
  };
  auto jump = [&](int p) {
    int target = p == 1 ? 1 : (p == 10 ? count : base::RoundHalfEven(count * p / 10.0));
    target = std::clamp(target, 1, count);
    sel = target - top + 1;
    if (sel <= 0) {
      top = target;
      sel = 1;
    } else if (sel > 12) {
      sel = 12;
      top = target - 11;
    }
  };
  auto toggleDefault = [] {
    ButtonToggle(2);
    ButtonToggle(3);
  };
  auto focusTo = [&](int to) {
    bool swap = (focus == 3) != (to == 3);
    focus = to;
    if (swap) toggleDefault();
  };

  drawPage();
  int result = 0;
  for (bool done = false; !done;) {
    DialogRun(focus, 0);
    int e = DialogQuery(0);
    int button = DialogQuery(query::Button);
    if (count == 0) {
      // Nothing to move over: only confirming or cancelling acts.
      if (e == event::Esc || e == event::Enter || e == event::Blank ||
          (e == event::Button && (button == 2 || button == 3)))
        done = true;
      continue;
    }
    switch (e) {
      case event::Button:
        switch (button) {
          case 1: {
            int value = DialogQuery(query::ScrollValue);
            if (value == -1)
              movement(lineUp);
            else if (value == -2)
              movement(lineDown);
            else if (value >= 1 && value <= 10)
              movement([&] { jump(value); });
            break;
          }
          case 2:
            result = chosen();
            done = true;
            break;
          case 3:
            result = 0;
            done = true;
            break;
          case 4:
            movement(lineUp);
            break;
          case 5: {
            int r = std::min(DialogQuery(query::AreaRow), count);
            ++clicks;
            if (clicks >= 3 && r == sel) {
              result = chosen();
              done = true;
            } else if (r != sel) {
              clicks = 0;
              sel = r;
              drawPage();
              drawThumb();
            }
            break;
          }
          case 6:
            movement(lineDown);
            break;
          default:
            break;
        }
        break;
      case event::Enter:
      case event::Blank:
        result = focus == 3 ? 0 : chosen();
        done = true;
        break;
      case event::Tab:
        focusTo(focus == 0 ? 2 : (focus == 2 ? 3 : 0));
        break;
      case event::ShiftTab:
        focusTo(focus == 0 ? 3 : (focus == 3 ? 2 : 0));
        break;
      case event::Esc:
        result = 0;
        done = true;
        break;
      case event::Up:
        if (focus == 0) movement(lineUp);
        break;
      case event::Down:
        if (focus == 0) movement(lineDown);
        break;
      case event::Left:
        if (focus == 3) focusTo(2);
        break;
      case event::Right:
        if (focus == 2) focusTo(3);
        break;
      case event::Home:
        movement([&] { jump(1); });
        break;
      case event::End:
        movement([&] { jump(10); });
        break;
      case event::PageUp:
        movement(pageUp);
        break;
      case event::PageDown:
        movement(pageDown);
        break;
      default:
        break;
    }
  }
  WindowClose(handle);
  return result;
}

}  // namespace ui
