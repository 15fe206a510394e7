// Headless: nothing to show and nothing to read. Scripted input is in the
// machine, and the program applies it at its own poll points.
#include <poll.h>

#include "platform/frontend/frontend.h"

namespace platform {

namespace {

class HeadlessFrontEnd final : public FrontEnd {
 public:
  bool Open(const FrontEndConfig& config, std::string& error) override {
    // No options of its own: another front end's is a mistake here too.
    if (config.options.empty()) return true;
    error = "the headless front end has no option --" + config.options.begin()->first;
    return false;
  }
  void Poll(int timeoutMs) override { ::poll(nullptr, 0, timeoutMs); }  // a signal cuts it short
  void Present() override {}
  void Close() override {}
  bool EndRequested() const override { return false; }
};

[[maybe_unused]] const bool registered = FrontEndRegister("headless", FrontEndKind::Headless,
                                         [] { return std::make_unique<HeadlessFrontEnd>(); });

}  // namespace

}  // namespace platform
