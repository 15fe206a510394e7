// VENDOSK: the journal index repair, and with /U the database upgrade.
#include <string>
#include <vector>

#include "db/vendosk/program.h"
#include "platform/session.h"

int main(int argc, char** argv) {
  platform::Boot(argc, argv, "VENDOSK.EXE");
  const std::vector<std::string> args(argv + 1, argv + argc);
  return platform::RunProgram([&] { vendosk::VendoskMain(args); });
}
