// The books as a bookkeeping program finds them, for tests and benchmarks:
// the session the main menu leaves it, and every table of the two database
// files read back as the next program would find them.
#pragma once

#include <string>

#include "testing/program_test.h"

namespace qevtest {

// Drive C: (mapped already) current at its root, which is the program
// directory; the data directory dataPath (a DOS path ending in "\", made
// when missing) in DataPath; 平成 8 and 農業　太郎 in the hand-over block; the
// mouse there, no drawing state left and the library tables fresh.
void BooksSessionSet(const std::string& dataPath);

// A program's run in a benchmark starts here: ResetAll's fresh
// machine with drive C: on the host directory, the books session
// above, and the program's end thrown as ui::ProgramEnded.
void BooksMachineFresh(const std::string& hostDir, const std::string& dataPath);

// Every table of SUI.DAT and TOU.DAT under dataPath in the fixture form,
// the engine reset before and after (what a program left pending is not
// read).
std::string BooksDump(const std::string& dataPath);

// The run harness on the books session of C:\DATA\ (BooksSessionSet), the
// books built from fixture texts there.
class BooksTest : public ProgramTest {
 protected:
  static constexpr const char* kBooksDataPath = "C:\\DATA\\";
  void SetUp() override;
  static void Build(const std::u8string& fixture) { ProgramTest::Build(fixture, kBooksDataPath); }
};

}  // namespace qevtest
