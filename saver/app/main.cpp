// NURBAL: the cat-letters screen saver.
#include "platform/session.h"
#include "saver/program.h"

int main(int argc, char** argv) {
  platform::Boot(argc, argv, "NURBAL.EXE");
  int code = 0;
  int status = platform::RunProgram([&] { code = saver::SaverMain(argc, argv); });
  // On a normal exit SaverMain's code is returned; any other status from RunProgram replaces it.
  return status != platform::kExitNormal ? status : code;
}
