// Builds a data directory from readable fixture files and dumps its tables
// in the same form (the form is described in db/fixture.h).
//
//   dbfixture build FIXTURE... DATADIR
//   dbfixture dump DATADIR FILE TABLE [INDEX] [--layout NAME]
//   dbfixture tables DATADIR FILE
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "db/engine.h"
#include "db/fixture.h"
#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/machine.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: dbfixture build FIXTURE... DATADIR\n"
               "       dbfixture dump DATADIR FILE TABLE [INDEX] [--layout NAME]\n"
               "       dbfixture tables DATADIR FILE\n");
  return 2;
}

// The data directory becomes drive Q: of a private machine.
std::string MapDataDir(const std::string& hostDir, bool create) {
  std::filesystem::path dir(hostDir);
  if (create) std::filesystem::create_directories(dir);
  platform::DriveMap('Q', std::filesystem::absolute(dir).lexically_normal().string());
  return "Q:\\";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot read");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) return Usage();
  const std::string& cmd = args[0];
  if (cmd == "build" && args.size() >= 3) {
    std::string dir = MapDataDir(args.back(), true);
    for (size_t i = 1; i + 1 < args.size(); ++i) {
      try {
        db::FixtureBuild(ReadFile(args[i]), dir);
      } catch (const db::FixtureError& e) {
        throw std::runtime_error(args[i] + ": " + e.what());
      }
    }
    return 0;
  }
  if (cmd == "dump" && args.size() >= 4) {
    std::string dir = MapDataDir(args[1], false);
    std::string index, layout;
    for (size_t i = 4; i < args.size(); ++i) {
      if (args[i] == "--layout" && i + 1 < args.size())
        layout = args[++i];
      else if (index.empty())
        index = args[i];
      else
        return Usage();
    }
    std::cout << db::FixtureDump(dir + args[2], args[3], index, layout);
    return 0;
  }
  if (cmd == "tables" && args.size() == 3) {
    std::string dir = MapDataDir(args[1], false);
    for (const std::string& t : db::StoredTables(dir + args[2])) std::cout << t << "\n";
    return 0;
  }
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  platform::MachineCreatePrivate();
  std::vector<std::string> args(argv + 1, argv + argc);
  int status = 1;
  try {
    status = Run(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dbfixture: %s\n", e.what());
    status = 1;
  }
  try {
    db::EngineReset();
  } catch (...) {
  }
  return status;
}
