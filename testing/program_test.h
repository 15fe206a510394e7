// The headless run harness: a program's body run on a fixture with a key
// script, in this process, on a fresh machine with drive C: on a temporary
// directory; the run read back as a user sees and keeps it (the screen, the
// tables, the print jobs, how the program ended).
//
// A run lasts until the script is used up (the watchdog ends the program at
// its next wait, after the idle hooks committed what it did), the program
// ends (ui::ProgramEnd) or it hands over (platform::ProgramChain). An error
// nobody trapped leaves Run as the BasicError it is, so that the test fails
// naming it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "testing/screen.h"
#include "testing/temp_dir.h"

namespace qevtest {

// What the harness throws for a hand-over.
struct Chained {
  std::string name;
};

// A program's body run until its first wait for a key, where an empty script
// ends it (the start-up the benchmarks time).
void RunToFirstWait(const std::function<void()>& body);

class ProgramTest : public DriveTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds database files from a fixture text (db/fixture.h) under a DOS
  // path ("C:\DATA\"), closed again.
  static void Build(const std::u8string& fixture, const std::string& dataPath);
  // A file of that name (a marker, as the launcher makes for a program) in
  // the temporary directory, the root of C:.
  void ProgramFile(const std::string& name);

  // The state a program finds when it is started again in the same session:
  // every module reset, the machine powered on again (screens, keyboard
  // buffer, mouse, input front end) with its drives, hand-over block and
  // clock kept, no script.
  static void ProgramRestart();

  // How a run ended.
  enum class End { ScriptUsedUp, ProgramEnd, Chain };
  struct Outcome {
    End end = End::ScriptUsedUp;
    int status = 0;        // the program's exit status (ScriptUsedUp: 2)
    std::string chained;   // the program file handed over to
  };

  // The body with the script (UTF-8, platform::ScriptLoad) until one of the
  // ends above.
  Outcome Run(const std::function<void()>& body, const std::string& script);
  // The program arguments a started program finds (UTF-8 here, Shift-JIS to
  // the body, as the launcher hands them over), then as Run.
  Outcome RunWithArgs(const std::function<void(const std::vector<std::string>&)>& body,
                      const std::vector<std::string>& args, const std::string& script);
  // A program's main (argc, argv) with argv[0] the program's name and the
  // arguments as RunWithArgs hands them over: what main returns, or the
  // status of a ProgramEnd; -1 when the script ended the run at a wait.
  int RunMain(const std::function<int(int, char**)>& main, const std::string& programName,
              const std::vector<std::string>& args, const std::string& script);
  // A fresh script, then as Run (a loop body that goes on where the last
  // run left the program).
  Outcome Continue(const std::function<void()>& body, const std::string& script);
  // The body without a new script, its end caught as Run catches it.
  static Outcome Catch(const std::function<void()>& body);

  // The committed rows of a table in the fixture form (db::FixtureDump).
  static std::string Dump(const std::string& dbPath, const std::string& table, const std::string& index = "");
  // Its "row" lines without the word "row".
  static std::vector<std::string> Rows(const std::string& dbPath, const std::string& table,
                                       const std::string& index = "");

  // The print folder <dir_>/print (made at the first job); the printer is
  // ready once it is the machine's.
  std::string PrintDir() const;
  void PrinterToPrintDir();
  // The bytes of every print job there, in job order.
  std::vector<std::string> PrintJobs() const;
};

}  // namespace qevtest
