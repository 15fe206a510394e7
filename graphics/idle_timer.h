// The idle timer of the picture changer's number column: a saver comes on
// after 30 seconds of machine time without a key.
//
// What callers may rely on:
// - The count starts when the wait starts (platform::ClockMs, virtual in
//   headless runs, so a script's waits drive it).
// - Each time 30 000 ms have passed without a key, onIdle runs between two
//   polls, and the count starts again when it returns: the saver's own time
//   is never owed.
// - A key ends the wait (the timer is disarmed) and is returned. Nothing
//   else reads keys here: fields, dialogs and listings have no timer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace graphics {

constexpr uint64_t kIdleMs = 30000;

struct IdleTimer {
  uint64_t since = 0;
  void Arm(uint64_t now) { since = now; }
  bool Due(uint64_t now) const { return now - since >= kIdleMs; }
};

std::string IdleKeyWait(const std::function<void()>& onIdle);

}  // namespace graphics
