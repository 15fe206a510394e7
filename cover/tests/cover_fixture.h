// MELKA on the run harness: drive C: on a fresh directory (the program
// directory, current), the hand-over block as the main menu fills it (平成 8,
// 農業　太郎), the printer writing into the test's print folder, and the tool
// run on a headless script that starts past the opening screen's key wait.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cover/cover.h"
#include "platform/printer.h"
#include "platform/sjis.h"
#include "testing/books.h"
#include "testing/golden.h"
#include "testing/program_test.h"
#include "testing/screen.h"

namespace covertest {

// Past the opening screen.
inline const char* const kPastOpening = "key x\n";
// A menu item by its title's and its own access letter. The menu bar takes
// GRPH again only once it has seen it released, as it is between two
// choices of an operator.
inline std::string MenuKeys(char title, char item) {
  return std::string("wait 5\ngrph\nkey ") + title + "\nkey " + item + "\n";
}
// "A:１２子" and the sign (1 to 12) picked from the list.
inline std::string SignKeys(int sign) {
  std::string s = MenuKeys('a', 'a');
  for (int i = 1; i < sign; ++i) s += "down\n";
  return s + "enter\n";
}
inline const std::string kPrintKeys = MenuKeys('s', 's');
inline const std::string kQuitKeys = MenuKeys('a', 'q');
inline const std::string kYearKeys = MenuKeys('a', 'd');

inline std::string U(const char8_t* s) { return reinterpret_cast<const char*>(s); }
inline std::string Sj(const char8_t* s) { return platform::Sj(s); }

class CoverTest : public qevtest::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    qevtest::BooksSessionSet("C:\\DATA\\");
    platform::PrinterReset();
    PrinterToPrintDir();
  }
  void TearDown() override {
    platform::PrinterReset();
    ProgramTest::TearDown();
  }

  // MELKA from its start; the script (UTF-8) follows the opening key.
  Outcome Start(const std::string& script) {
    return Run([] { cover::CoverToolStart(); }, std::string(kPastOpening) + script);
  }
  // A picture file of the program directory.
  void Picture(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  // The sign's picture file with bytes, the sign chosen, and the rest.
  Outcome StartWithSign(int sign, const std::string& bytes, const std::string& script) {
    Picture(cover::ZodiacPictureFiles()[sign], bytes);
    return Start(SignKeys(sign) + script);
  }
  // The one print job there is (a failure when there are others or none).
  std::string OnlyJob() const {
    const std::vector<std::string> jobs = PrintJobs();
    EXPECT_EQ(jobs.size(), 1u);
    return jobs.empty() ? std::string() : jobs.front();
  }

  static cover::CoverState& C() { return cover::Cover(); }
};

// The bit-image bands of a job, in order (the 600 bytes after each ESC "S" "0600").
inline std::vector<std::string> JobBands(const std::string& job) {
  std::vector<std::string> bands;
  const std::string head = "\x1BS0600";
  for (size_t at = job.find(head); at != std::string::npos; at = job.find(head, at + head.size() + 600))
    bands.push_back(job.substr(at + head.size(), 600));
  return bands;
}

using qevtest::Count;

}  // namespace covertest
