// qev: starts a program of the package in a session of its own.
#include <cstdio>

#include "platform/frontend/launcher.h"

int main(int argc, char** argv) {
  platform::LaunchOptions options;
  std::string error;
  if (!platform::LaunchArgsParse(argc, argv, options, error)) {
    std::fprintf(stderr, "qev: %s\n%s\n", error.c_str(), platform::kLaunchHint);
    return platform::kLaunchFailed;
  }
  if (options.help || options.version) {
    std::fputs((options.help ? platform::LaunchUsage() : platform::LaunchVersion()).c_str(), stdout);
    return 0;
  }
  return platform::LaunchSession(options);
}
