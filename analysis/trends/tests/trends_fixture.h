// The trend charts on the run harness: drive C: on a fresh directory with the
// books built from a fixture under C:\DATA\, the committed RIZID.FON and a
// character-generator subset in the program directory C:\, the chart menu's
// marker ZOVI.EXE, and the hand-over block as the chart menu leaves it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db/tables.h"
#include "platform/dos.h"
#include "platform/draw.h"
#include "platform/fontrom.h"
#include "platform/host/compose.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/printer.h"
#include "platform/sjis.h"
#include "testing/golden.h"
#include "testing/program_test.h"
#include "trends.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace trendstest {

inline const char* const kDataPath = "C:\\DATA\\";

inline std::filesystem::path SourceDir() { return std::filesystem::path(__FILE__).parent_path(); }
inline std::filesystem::path GoldenDir() { return SourceDir() / "golden"; }

inline std::string U(const char8_t* s) { return reinterpret_cast<const char*>(s); }
inline std::string U(const std::u8string& s) { return std::string(s.begin(), s.end()); }

class TrendsTest : public qevtest::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    platform::DrawReset();
    std::filesystem::create_directories(dir_ / "DATA");
    platform::ChDrive('C');
    platform::ChDir("\\");
    platform::ProgramDirSet("C:\\");
    platform::SetDataPath(kDataPath);
    ui::EraNameSet(platform::Sj(u8"平成"));
    ui::FiscalYearSet(8);
    ui::ManagerNameSet(platform::Sj(u8"農業　太郎"));
    ui::ChartSelectionSet(1);
    platform::MouseAttach(true);
    ProgramFile("ZOVI.EXE");
    std::filesystem::copy_file(SourceDir().parent_path().parent_path().parent_path() / "chart" / "fonts" / "RIZID.FON", dir_ / "RIZID.FON");
    platform::FontRomPathSet((SourceDir() / "golden" / "kanji.hex").string());
  }
  void TearDown() override {
    platform::FontRomPathSet("");
    ProgramTest::TearDown();
  }

  void Build(const std::u8string& fixture) { ProgramTest::Build(fixture, kDataPath); }

  // The program started with a chart code and fed the script (UTF-8).
  Outcome RunChart(int code, const std::string& script) {
    ui::ChartSelectionSet(code);
    return Run([] { trends::StatementChartMain(); }, script);
  }

  static std::string Cells(int row, int col, int count) { return qevtest::Cells(row, col, count); }
  static std::string Row(int row) { return qevtest::Row(row); }
  std::vector<std::string> Tables() const { return db::StoredTables(std::string(kDataPath) + db::kSuiDat); }
};

}  // namespace trendstest
