// RASTO on the run harness: drive C: on a fresh directory, the program
// directory C:\QEV holding the data under C:\QEV\DATA\ built from a fixture
// text, the hand-over block as the main menu fills it, the program run on a
// headless script.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db/engine.h"
#include "db/tables.h"
#include "platform/dos.h"
#include "platform/draw.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/printer.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "platform/text.h"
#include "statements/statements.h"
#include "testing/program_test.h"
#include "ui/shell.h"

namespace rastotest {

inline const char* const kDataPath = "C:\\QEV\\DATA\\";

// Small books that tie: rice sold for 1 000 000, miscellaneous income
// 50 000, feed 300 000; cash 100 000 at the start and 850 000 at the end.
// The income before the deduction is 750 000, which is the year's surplus.
inline const char8_t* const kBooks =
    u8"table TOU.DAT NOVARTAISYAKU\n"
    u8"row KOD=\"000\" KAR=100000 KAM=\"現金\"\n"
    u8"row KOD=\"400\" KAS=100000 KAM=\"元入金\"\n"
    u8"table TOU.DAT GENKIN\n"
    u8"table TOU.DAT TROFE\n"
    u8"table TOU.DAT bunaomodo\n"
    u8"table SUI.DAT giskenosi\n"
    u8"table SUI.DAT KYUNENTOROKU\n"
    u8"row KYUNO=1 NO=1 NEN=8 KOD=\"000\" KAM=\"現金\" KIN=850000\n"
    u8"row KYUNO=1 NO=2 NEN=8 KOD=\"400\" KAM=\"元入金\" KIN=-100000\n"
    u8"row KYUNO=1 NO=3 NEN=8 KOD=\"400\" KAM=\"当期経済余剰\" KIN=750000\n"
    u8"row KYUNO=1 NO=4 NEN=8 KOD=\"500\" KAM=\"米収入\" KIN=-1000000\n"
    u8"row KYUNO=1 NO=5 NEN=8 KOD=\"580\" KAM=\"雑収入\" KIN=-50000\n"
    u8"row KYUNO=1 NO=6 NEN=8 KOD=\"660\" KAM=\"飼料費\" KIN=300000\n";

// A KYUNENTOROKU row of section 1, fiscal year 8.
inline std::u8string YearRow(int no, const char8_t* code, const char8_t* name, const char8_t* kin, int section = 1,
                             int year = 8) {
  auto n = [](int v) {
    const std::string s = std::to_string(v);
    return std::u8string(s.begin(), s.end());
  };
  return u8"row KYUNO=" + n(section) + u8" NO=" + n(no) + u8" NEN=" + n(year) + u8" KOD=\"" + code + u8"\" KAM=\"" +
         name + u8"\" KIN=" + kin + u8"\n";
}

class RastoTest : public qevtest::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    platform::DrawReset();
    platform::PrinterReset();
    std::filesystem::create_directories(dir_ / "QEV" / "DATA");
    platform::ChDrive('C');
    platform::ChDir("\\QEV");
    platform::ProgramDirSet("C:\\QEV");
    platform::SetDataPath(kDataPath);
    ui::EraNameSet(platform::Sj(u8"平成"));
    ui::FiscalYearSet(8);
    ui::ManagerNameSet(platform::Sj(u8"農業　太郎"));
    platform::MouseAttach(true);
  }
  void TearDown() override {
    platform::PrinterReset();
    ProgramTest::TearDown();
  }

  // A fresh drive and machine, for one case of a table.
  void Fresh() {
    TearDown();
    SetUp();
  }

  void Build(const std::u8string& fixture) { ProgramTest::Build(fixture, kDataPath); }
  // A file in the program directory C:\QEV.
  void QevFile(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / "QEV" / name, std::ios::binary) << bytes;
  }

  // RASTO started on the books with the script (UTF-8) until it is used up.
  Outcome Run(const std::string& script) { return ProgramTest::Run([] { statements::StatementsMain(); }, script); }
  // RASTO started again on the same files (a box seen at a wait of the
  // first run can be answered this way).
  Outcome RunAgain(const std::string& script) {
    ProgramRestart();
    platform::MouseAttach(true);
    return Run(script);
  }
  // Goes on with the key loop where the last run left it (after start-up).
  Outcome Continue(const std::string& script) {
    return ProgramTest::Continue([] { statements::StatementsKeyLoop(); }, script);
  }

  static std::string Row(int row) { return qevtest::Row(row); }
  static std::string Cells(int row, int col, int count) { return qevtest::Cells(row, col, count); }
  static std::string U(const char8_t* s) { return reinterpret_cast<const char*>(s); }
  static std::string Screen() {
    std::string all;
    for (int r = 1; r <= 25; ++r) all += Row(r) + "\n";
    return all;
  }
  static bool Shows(const char8_t* text) { return qevtest::ScreenShows(text); }

  std::vector<std::string> Rows(const std::string& file, const std::string& table, const std::string& index = "") {
    return ProgramTest::Rows(std::string(kDataPath) + file, table, index);
  }

  // The print folder of the session.
  void PrinterOn() { PrinterToPrintDir(); }
};

}  // namespace rastotest
