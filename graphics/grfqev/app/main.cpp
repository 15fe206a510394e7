// GRFQEV: lists and shows the pictures of any drive's directories.
#include "graphics/grfqev/launcher.h"
#include "platform/session.h"

int main(int argc, char** argv) {
  platform::Boot(argc, argv, "GRFQEV.EXE");
  return platform::RunProgram([] { graphics::LauncherMain(); });
}
