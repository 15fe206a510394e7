// PLOV: the picture changer.
#include "graphics/plov/changer.h"
#include "platform/session.h"

// Boot comes before RunProgram, which gets the whole changer as a callback.
int main(int argc, char** argv) {
  platform::Boot(argc, argv, "PLOV.EXE");
  return platform::RunProgram([] { plov::ChangerMain(); });
}
