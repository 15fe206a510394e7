/*
 * Times frames by the distance of the machine's retrace clock from a remembered base, cut to 16
 * bits, so 65536 retraces read as 0 again. Hooking and clearing both move the base; unhooking
 * leaves it. Waits and counts look at the hooked flag first.
 */
#include "saver/vsync.h"

#include "platform/graphics.h"
#include "platform/reset.h"
#include "platform/session.h"

namespace saver {

namespace {

struct VsyncModule {
  bool hooked = false;
  uint64_t base = 0;  // the retrace clock when the counter was 0
};

VsyncModule& V() {
  static VsyncModule v;
  return v;
}

void VsyncReset() { V() = VsyncModule{}; }

[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("saver.vsync", platform::ResetLayer::Program, VsyncReset);

uint16_t Counter() { return uint16_t(platform::RetraceCount() - V().base); }

}  // namespace

int VsyncHook() {
  VsyncModule& v = V();
  if (v.hooked) return 1;
  v.base = platform::RetraceCount();
  v.hooked = true;
  return 0;
}

int VsyncUnhook() {
  VsyncModule& v = V();
  if (!v.hooked) return 1;
  v.hooked = false;
  return 0;
}

bool VsyncHooked() { return V().hooked; }

void VsyncWait() {
  if (V().hooked) {
    // Testing for a change, not for a greater count, lets the step from 65535 to 0 end the wait.
    uint16_t start = Counter();
    while (Counter() == start) platform::Idle();
    return;
  }
  // A retrace already under way is let out first.
  while (platform::InPort(platform::port::TextGdcStatus) & platform::kGdcStatusRetrace) {
  }
  while (!(platform::InPort(platform::port::TextGdcStatus) & platform::kGdcStatusRetrace)) {
  }
}

uint16_t VsyncCountGet() {
  platform::Idle();
  return V().hooked ? Counter() : 0;
}

void VsyncCountClear() { V().base = platform::RetraceCount(); }

}  // namespace saver
