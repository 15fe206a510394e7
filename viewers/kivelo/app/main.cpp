// KIVELO: shows a JPEG picture on the graphics screen.
#include "platform/session.h"
#include "viewers/kivelo/program.h"

int main(int argc, char** argv) {
  platform::Boot(argc, argv, "KIVELO.EXE");
  int code = 0;
  int status = platform::RunProgram([&] { code = kivelo::JpegViewerMain(argc, argv); });
  return status != platform::kExitNormal ? status : code;
}
