/*
 * Runs a program's body in the test's own process and turns the way it stops into a value. The
 * script is loaded and the watchdog armed first, then the body runs inside Catch, where exceptions
 * from the session, the end handler and the hand-over handler become an Outcome. Those handlers
 * are set in SetUp, so a body must run between SetUp and TearDown. Afterwards the tests read back
 * committed rows and print files.
 */
#include "testing/program_test.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "db/engine.h"
#include "db/fixture.h"
#include "platform/machine.h"
#include "platform/reset.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "ui/shell.h"

namespace qevtest {

namespace fs = std::filesystem;

// Clearing the script with the watchdog armed makes the first wait throw SessionEnd, which is
// swallowed as the expected end; a ProgramEnded or an error passes on to the caller.
void RunToFirstWait(const std::function<void()>& body) {
  platform::ScriptClear();
  platform::ScriptWatchdog(true);
  try {
    body();
  } catch (const platform::SessionEnd&) {
  }
  platform::ScriptWatchdog(false);
}

void ProgramTest::SetUp() {
  DriveTest::SetUp();
  // A fatal assertion in the base SetUp returns from that function alone, so it has to be asked
  // about here.
  if (HasFatalFailure()) return;
  platform::ScriptClear();
  platform::ScriptWatchdog(false);
  ui::ProgramEndHandlerSet([](int status) { throw ui::ProgramEnded{status}; });
  platform::ProgramChainHandlerSet([](const std::string& name) { throw Chained{name}; });
}

void ProgramTest::TearDown() {
  ui::ProgramEndHandlerSet(nullptr);
  platform::ProgramChainHandlerSet(nullptr);
  platform::ScriptWatchdog(false);
  platform::ScriptClear();
  DriveTest::TearDown();
}

void ProgramTest::Build(const std::u8string& fixture, const std::string& dataPath) {
  db::FixtureBuild(reinterpret_cast<const char*>(fixture.c_str()), dataPath);
  db::FileClose();
}

void ProgramTest::ProgramFile(const std::string& name) { std::ofstream(dir_ / name) << "x"; }

void ProgramTest::ProgramRestart() {
  platform::ModulesReset();
  platform::MachineReset(true);
  platform::ScriptClear();
}

ProgramTest::Outcome ProgramTest::Run(const std::function<void()>& body, const std::string& script) {
  platform::ScriptLoad(script);
  platform::ScriptWatchdog(true);
  return Catch(body);
}

ProgramTest::Outcome ProgramTest::RunWithArgs(const std::function<void(const std::vector<std::string>&)>& body,
                                              const std::vector<std::string>& args, const std::string& script) {
  std::vector<std::string> sjis;
  for (const std::string& a : args) sjis.push_back(platform::Utf8ToSjis(a));
  return Run([&] { body(sjis); }, script);
}

int ProgramTest::RunMain(const std::function<int(int, char**)>& main, const std::string& programName,
                         const std::vector<std::string>& args, const std::string& script) {
  // Stays -1 when main is cut short by the script or by a hand-over. A main that returns 0 sets it
  // to 0, and a ProgramEnd with status 4 makes it 4.
  int code = -1;
  Outcome o = RunWithArgs(
      [&](const std::vector<std::string>& sjis) {
        std::vector<std::string> words = {programName};
        words.insert(words.end(), sjis.begin(), sjis.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        code = main(int(argv.size()), argv.data());
      },
      args, script);
  if (o.end == End::ProgramEnd) code = o.status;
  return code;
}

ProgramTest::Outcome ProgramTest::Continue(const std::function<void()>& body, const std::string& script) {
  platform::ScriptClear();
  return Run(body, script);
}

// A body that simply returns keeps the defaults, ScriptUsedUp with status 0; the status tells it
// from a real script end. An exception of another type leaves before the watchdog is disarmed,
// which TearDown then does.
ProgramTest::Outcome ProgramTest::Catch(const std::function<void()>& body) {
  Outcome o;
  try {
    body();
  } catch (const platform::SessionEnd& e) {
    o.end = End::ScriptUsedUp;
    o.status = e.status;
  } catch (const ui::ProgramEnded& e) {
    o.end = End::ProgramEnd;
    o.status = e.status;
  } catch (const Chained& c) {
    o.end = End::Chain;
    o.chained = c.name;
  }
  platform::ScriptWatchdog(false);
  return o;
}

std::string ProgramTest::Dump(const std::string& dbPath, const std::string& table, const std::string& index) {
  return db::FixtureDump(dbPath, table, index);
}

std::vector<std::string> ProgramTest::Rows(const std::string& dbPath, const std::string& table,
                                           const std::string& index) {
  std::vector<std::string> rows;
  const std::string dump = Dump(dbPath, table, index);
  size_t p = 0;
  while (p < dump.size()) {
    size_t e = dump.find('\n', p);
    if (e == std::string::npos) e = dump.size();
    const std::string line = dump.substr(p, e - p);
    if (line.rfind("row ", 0) == 0) rows.push_back(line.substr(4));
    p = e + 1;
  }
  return rows;
}

std::string ProgramTest::PrintDir() const { return (dir_ / "print").string(); }

void ProgramTest::PrinterToPrintDir() {
  const std::string dir = PrintDir();
  // Strictly less, because strcpy also writes the terminating null.
  ASSERT_LT(dir.size(), sizeof platform::M().dos.printDir);
  std::strcpy(platform::M().dos.printDir, dir.c_str());
}

std::vector<std::string> ProgramTest::PrintJobs() const {
  std::vector<fs::path> files;
  std::error_code ec;
  // A folder not made yet sets ec and yields no entries, so the result is empty and nothing is
  // thrown.
  for (const auto& e : fs::directory_iterator(PrintDir(), ec))
    if (e.path().extension() == ".PRN") files.push_back(e.path());
  // Directory order is unspecified; job order here is the order of the file names.
  std::sort(files.begin(), files.end());
  std::vector<std::string> jobs;
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    jobs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return jobs;
}

}  // namespace qevtest
