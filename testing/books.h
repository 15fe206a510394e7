// The machine a book program finds when the outside main menu starts it, for
// the tests and the benchmarks of the programs that work on the books: drive
// C: on a host directory with the books under C:\DATA\, C:\ the current and
// the program directory, the hand-over block of the demo farm's manager in
// fiscal year Heisei 8, a mouse, no drawing viewport, the library tables
// fresh. Programs on it hand over and end as the run harness catches them.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "testing/program_test.h"

namespace qevtest {

inline constexpr const char* kBooksDataPath = "C:\\DATA\\";

// On the machine as it is (a private one made fresh by the caller): the
// folder DATA under root made, and all of the above.
void BooksMachinePrepare(const std::filesystem::path& root);

// A program's body run until its first wait for a key, where an empty script
// ends it (the start-up the benchmarks time).
void RunToFirstWait(const std::function<void()>& body);

// The run harness on that machine, the books built from fixtures.
class BooksTest : public ProgramTest {
 protected:
  void SetUp() override;
  void Build(const std::u8string& fixture) { ProgramTest::Build(fixture, kBooksDataPath); }
};

}  // namespace qevtest
