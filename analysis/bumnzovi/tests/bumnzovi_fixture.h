// BUMNZOVI on the run harness: drive C: on a fresh directory holding a data
// set built from a fixture text under C:\DATA\, the hand-over block as the
// main menu fills it (平成 8, 農業　太郎), the program run on a headless script.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "analysis/bumnzovi/bumnzovi.h"
#include "platform/fontrom.h"
#include "testing/books.h"
#include "testing/program_test.h"
#include "testing/screen.h"

namespace bumnzovitest {

inline const char* const kDataPath = "C:\\DATA\\";
inline const std::filesystem::path kTestDir = std::filesystem::path(__FILE__).parent_path();
inline const std::filesystem::path kGoldenDir = kTestDir / "golden";
inline const std::filesystem::path kRizid = kTestDir.parent_path().parent_path().parent_path() / "chart" / "fonts" / "RIZID.FON";

// Three departments; a summary whose figures are easy to work by hand
// (columns: unused, farm total, departments 1 to 3); labour hours for all
// six department numbers, so that no message stops the start.
inline const char8_t* const kFarm =
    u8"table SUI.DAT BUMON\n"
    u8"row BUMONO=\" 1\" BUMONN=\"稲作\" NO=\" 1\"\n"
    u8"row BUMONO=\" 2\" BUMONN=\"野菜\" NO=\" 2\"\n"
    u8"row BUMONO=\" 3\" BUMONN=\"果樹\" NO=\" 3\"\n"
    u8"table TOU.DAT BUNSEKISOUKATU\n"
    u8"row KAMOKU=\"（２０）家族労働費\" NO=17 KIN=0,90,50,40\n"
    u8"row KAMOKU=\"(21)流動資本利子\" NO=18 KIN=0,10,6,4\n"
    u8"row KAMOKU=\"(22)固定資本利子\" NO=19 KIN=0,20,12,8\n"
    u8"row KAMOKU=\"(24)地 代\" NO=20 KIN=0,15,9,6\n"
    u8"row KAMOKU=\"(25)地代\" NO=21 KIN=0,7,7\n"
    u8"row KAMOKU=\"(9)　固定費の見積\" NO=40 KIN=0,30,18,12\n"
    u8"row KAMOKU=\"生産量\" NO=50 KIN=0,100,60,40\n"
    u8"row KAMOKU=\"面積\" NO=51 KIN=0,10,6,2\n"
    u8"row KAMOKU=\"売上高\" NO=60 KIN=0,1000,600,400,0\n"
    u8"row KAMOKU=\"副産物\" NO=61 KIN=0,50,30,20,0\n"
    u8"row KAMOKU=\"粗収益\" NO=62 KIN=0,1050,630,420,0\n"
    u8"row KAMOKU=\"家族労働報酬\" NO=68 KIN=0,222,111,111\n"
    u8"row KAMOKU=\"農業純生産\" NO=69 KIN=0,500,300,200,0\n"
    u8"row KAMOKU=\"農業所得\" NO=70 KIN=0,420,252,168,10\n"
    u8"row KAMOKU=\"労働生産性\" NO=81 KIN=0,1500,1600,1400\n"
    u8"row KAMOKU=\"変動費\" NO=85 KIN=0,300,200,100,50\n"
    u8"row KAMOKU=\"限界利益\" NO=86 KIN=0,700,400,300,-50\n"
    u8"row KAMOKU=\"固定費\" NO=87 KIN=0,250,150,100,20\n"
    u8"row KAMOKU=\"（２０）家族労働費\" NO=120 KIN=0,999,999,999\n"
    u8"row KAMOKU=\"    流動資本利子\" NO=150 KIN=0,888,888,888\n"
    u8"table SUI.DAT ROUDOU\n"
    u8"row NO=1 NOR=2000 ROU=1500\n"
    u8"row NO=2 NOR=1800 ROU=1200\n"
    u8"row NO=3 NOR=900 ROU=400\n"
    u8"row NO=4\n"
    u8"row NO=5\n"
    u8"row NO=6\n";

class BumnzoviTest : public qevtest::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    qevtest::BooksSessionSet(kDataPath);
    // The fonts the repository fixes: RIZID.FON in the program directory,
    // the character generator from the committed subset.
    std::filesystem::copy_file(kRizid, dir_ / "RIZID.FON");
    platform::FontRomPathSet((kGoldenDir / "fontrom.hex").string());
  }
  void TearDown() override {
    platform::FontRomPathSet("");
    ProgramTest::TearDown();
  }

  void Build(const std::u8string& fixture) { ProgramTest::Build(fixture, kDataPath); }
  // BUMNZOVI from its start with the script (UTF-8).
  Outcome Start(const std::string& script = "") {
    return Run([] { bumnzovi::DepartmentComparisonMain(); }, script);
  }

  static std::string Row(int row) { return qevtest::Row(row); }
  static std::string Cells(int row, int col, int count) { return qevtest::Cells(row, col, count); }
  static std::string U(const char8_t* s) { return reinterpret_cast<const char*>(s); }
  static bool Shows(const char8_t* s) { return qevtest::ScreenShows(s); }
  static const bumnzovi::WorkRow& Item(int i) { return bumnzovi::Work().rows[size_t(i)]; }
};

}  // namespace bumnzovitest
