// DAXIM: shows BMP pictures on the graphics screen.
#include "platform/session.h"
#include "viewers/daxim/program.h"

int main(int argc, char** argv) {
  platform::Boot(argc, argv, "DAXIM.EXE");
  int code = 0;
  int status = platform::RunProgram([&] { code = daxim::BmpViewerMain(argc, argv); });
  return status != platform::kExitNormal ? status : code;
}
