// DAXIM: shows BMP pictures on the graphics screen.
#include "platform/session.h"

int main(int argc, char** argv) {
  platform::Boot(argc, argv, "DAXIM.EXE");
  return platform::RunProgram([] {});
}
