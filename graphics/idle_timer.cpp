#include "graphics/idle_timer.h"

#include "platform/keyboard.h"
#include "platform/session.h"

namespace graphics {

std::string IdleKeyWait(const std::function<void()>& onIdle) {
  IdleTimer timer;
  timer.Arm(platform::ClockMs());
  for (;;) {
    std::string k = platform::Inkey();
    if (!k.empty()) return k;
    // A key typed as the time ran out is the operator's, not the saver's.
    uint16_t waiting = 0;
    if (timer.Due(platform::ClockMs()) && !platform::KeyPeek(waiting)) {
      onIdle();
      timer.Arm(platform::ClockMs());
    }
  }
}

}  // namespace graphics
