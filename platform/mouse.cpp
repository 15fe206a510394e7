#include "platform/mouse.h"

#include <algorithm>

#include "platform/machine.h"
#include "platform/session.h"

namespace platform {

namespace {

void ClipPointer(MouseState& m) {
  m.x = std::clamp(m.x, m.minX, m.maxX);
  m.y = std::clamp(m.y, m.minY, m.maxY);
}

void DriverReset(MouseState& m) {
  // As the driver does at function 0: pointer hidden in the middle of the
  // full range, counts and latches gone; the buttons stay as they are held.
  m.minX = 0;
  m.maxX = 639;
  m.minY = 0;
  m.maxY = 399;
  m.x = 320;
  m.y = 200;
  m.showLevel = -1;
  m.textPointer = 0;
  for (MouseButtonState& b : m.button) {
    uint8_t down = b.down;
    b = MouseButtonState{};
    b.down = down;
  }
}

int16_t ButtonBits(const MouseState& m, bool withLatch) {
  int16_t bits = 0;
  for (int i = 0; i < 2; ++i)
    if (m.button[i].down || (withLatch && m.button[i].latched)) bits |= int16_t(1 << i);
  return bits;
}

}  // namespace

void MouseInt33(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx) {
  InputLock lock;
  MouseState& m = M().mouse;
  if (!m.present) {
    if (ax == 0) ax = 0;
    return;
  }
  switch (ax) {
    case 0:
      DriverReset(m);
      ax = -1;
      bx = 2;
      break;
    case 1:
      if (m.showLevel < 0) ++m.showLevel;
      break;
    case 2:
      if (m.showLevel > -32768) --m.showLevel;
      break;
    case 3:
      bx = ButtonBits(m, true);
      for (MouseButtonState& b : m.button) b.latched = 0;
      cx = m.x;
      dx = m.y;
      break;
    case 4:
      m.x = cx;
      m.y = dx;
      ClipPointer(m);
      break;
    case 5:
    case 6: {
      const bool press = ax == 5;
      const int button = bx;
      ax = ButtonBits(m, false);
      if (button < 0 || button > 1) {
        bx = 0;
        break;
      }
      MouseButtonState& b = m.button[button];
      if (press) {
        bx = int16_t(b.pressCount);
        cx = b.pressX;
        dx = b.pressY;
        b.pressCount = 0;
      } else {
        bx = int16_t(b.releaseCount);
        cx = b.releaseX;
        dx = b.releaseY;
        b.releaseCount = 0;
      }
      break;
    }
    case 7:
      m.minX = std::min(cx, dx);
      m.maxX = std::max(cx, dx);
      ClipPointer(m);
      break;
    case 8:
      m.minY = std::min(cx, dx);
      m.maxY = std::max(cx, dx);
      ClipPointer(m);
      break;
    case 10:
      m.textPointer = 1;
      break;
    default:
      break;
  }
}

void MouseAttach(bool present) {
  {
    InputLock lock;
    M().mouse.present = present ? 1 : 0;
  }
  InputNotify();
}

void MouseMoveTo(int x, int y) {
  {
    InputLock lock;
    MouseState& m = M().mouse;
    m.x = int16_t(std::clamp(x, int(m.minX), int(m.maxX)));
    m.y = int16_t(std::clamp(y, int(m.minY), int(m.maxY)));
  }
  InputNotify();
}

void MouseButton(int button, bool down) {
  if (button < 0 || button > 1) return;
  {
    InputLock lock;
    MouseState& m = M().mouse;
    MouseButtonState& b = m.button[button];
    if (down && !b.down) {
      ++b.pressCount;
      b.pressX = m.x;
      b.pressY = m.y;
      b.latched = 1;
    } else if (!down && b.down) {
      ++b.releaseCount;
      b.releaseX = m.x;
      b.releaseY = m.y;
    }
    b.down = down ? 1 : 0;
  }
  InputNotify();
}

}  // namespace platform
