// Builds a data directory from readable fixture files and dumps its tables
// in the same form (the form is described in db/fixture.h).
//
//   dbfixture build [--replace] FIXTURE... DATADIR
//   dbfixture dump DATADIR FILE TABLE [INDEX] [--layout NAME]
//   dbfixture tables DATADIR FILE
//
// A build is all or nothing: the files are built in a directory of their own
// inside DATADIR and renamed into place only when every fixture went in, so
// a fixture that fails half-way leaves DATADIR as it was. A DATADIR that
// already holds books is refused unless --replace says to put the new files
// in place of the old ones.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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
#include "platform/host/books_lock.h"
#include "platform/machine.h"

namespace {

namespace fs = std::filesystem;

const char* const kUsage = "usage: dbfixture build [--replace] FIXTURE... DATADIR\n"
                           "       dbfixture dump DATADIR FILE TABLE [INDEX] [--layout NAME]\n"
                           "       dbfixture tables DATADIR FILE\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

int Help() {
  std::fputs("dbfixture: builds the books of a data directory from fixture texts (UTF-8) and shows their tables in\n"
             "the same form.\n\n",
             stdout);
  std::fputs(kUsage, stdout);
  std::fputs("\n  build    builds the tables of the fixtures in DATADIR (made when missing); a DATADIR that holds\n"
             "           books already (SUI.DAT, TOU.DAT or a file the fixtures build) is refused unless\n"
             "           --replace is given, which puts the new files in place of the old ones\n"
             "  dump     a table in the fixture form, in the order of INDEX or its own\n"
             "  tables   the tables of a database file\n\n"
             "exit status: 0 done, 1 an error (told on standard error), 2 a wrong command line\n",
             stdout);
  return 0;
}

// A directory becomes drive Q: of the private machine.
std::string MapDir(const fs::path& hostDir) {
  platform::DriveMap('Q', fs::absolute(hostDir).lexically_normal().string());
  return "Q:\\";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot read");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The entry of dir that a DOS name names (DOS names ignore case), or "".
std::string EntryOf(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (platform::DosUpper(e.path().filename().string()) == platform::DosUpper(name)) return e.path().filename();
  return {};
}

// A directory of its own inside dir, removed with what it holds when the
// build is over, whichever way.
class BuildDir {
 public:
  explicit BuildDir(const fs::path& dir) {
    std::string tmpl = (dir / ".dbfixture-build-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error(dir.string() + ": cannot write there");
    path_ = tmpl;
  }
  ~BuildDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  BuildDir(const BuildDir&) = delete;
  BuildDir& operator=(const BuildDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The renames made durable.
void SyncDirectory(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

int Build(std::vector<std::string> args) {
  bool replace = false;
  std::vector<std::string> rest;
  for (const std::string& a : args) {
    if (a == "--replace")
      replace = true;
    else
      rest.push_back(a);
  }
  if (rest.size() < 2) return Usage();
  const fs::path dataDir = rest.back();
  rest.pop_back();
  std::vector<std::string> texts;
  for (const std::string& f : rest) texts.push_back(ReadFile(f));
  fs::create_directories(dataDir);
  // A session working on these books would go on writing into the files
  // replaced under it; the lock is held until the tool ends.
  int lockFd = -1;
  std::string lockError;
  if (platform::BooksLockTake(dataDir.string(), lockFd, lockError) == platform::BooksLock::Refused)
    throw std::runtime_error(lockError + "; nothing was written");
  auto refuse = [&](const std::string& held) {
    throw std::runtime_error(dataDir.string() + " already holds books (" + held +
                             "); nothing was written (--replace puts the new books in their place)");
  };
  if (!replace)
    for (const char* books : {"SUI.DAT", "TOU.DAT"})
      if (std::string held = EntryOf(dataDir, books); !held.empty()) refuse(held);

  BuildDir build(dataDir);
  const std::string dir = MapDir(build.path());
  for (size_t i = 0; i < texts.size(); ++i) {
    try {
      db::FixtureBuild(texts[i], dir);
    } catch (const std::exception& e) {
      db::EngineReset();
      throw std::runtime_error(rest[i] + ": " + e.what() + "; nothing was written");
    }
  }
  db::EngineReset();

  std::vector<std::pair<fs::path, std::string>> moves;  // built file, its name in dataDir
  for (const auto& e : fs::directory_iterator(build.path())) {
    const std::string name = e.path().filename();
    std::string held = EntryOf(dataDir, name);
    if (!held.empty() && !replace) refuse(held);
    moves.emplace_back(e.path(), held.empty() ? name : held);
  }
  for (const auto& [built, name] : moves) {
    const fs::path target = dataDir / name;
    // A journal left by the old file must not be played into the new one.
    for (const char* side : {"-journal", "-wal", "-shm"}) fs::remove(target.string() + side);
    fs::rename(built, target);
  }
  SyncDirectory(dataDir);
  return 0;
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) return Usage();
  const std::string& cmd = args[0];
  if (cmd == "--help" || cmd == "-h") return Help();
  if (cmd == "build") return Build(std::vector<std::string>(args.begin() + 1, args.end()));
  if (cmd == "dump" && args.size() >= 4) {
    std::string dir = MapDir(args[1]);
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
    std::string dir = MapDir(args[1]);
    for (const std::string& t : db::StoredTables(dir + args[2])) std::cout << db::FixtureName(t) << "\n";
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
