// A private machine with drive C: on a fresh directory holding a data set
// built from a fixture text, and the ledger run on a headless script until
// the script is used up.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "db/engine.h"
#include "db/fixture.h"
#include "db/tables.h"
#include "db/tests/db_test_util.h"
#include "ledger/asset.h"
#include "ledger/editing.h"
#include "ledger/ledger.h"
#include "ledger/screen.h"
#include "platform/dos.h"
#include "platform/draw.h"
#include "platform/dump.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "platform/text.h"
#include "ui/dialog.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace ledgertest {

inline const char* const kDataPath = "C:\\DATA\\";

// Three departments, as most tests want them.
inline const char8_t* const kDepartments =
    u8"table SUI.DAT BUMON\n"
    u8"row BUMONO=\" 1\" BUMONN=\"水稲\" NO=\" 1\"\n"
    u8"row BUMONO=\" 2\" BUMONN=\"酪農部門の牛舎\" NO=\" 2\"\n"
    u8"row BUMONO=\" 3\" BUMONN=\"野菜\" NO=\" 3\"\n";

// The ledger's tables, empty, with their indexes.
inline const char8_t* const kLedgerTables =
    u8"table SUI.DAT GENKA\n"
    u8"table SUI.DAT SAISYU\n"
    u8"table SUI.DAT KISYUTYOBOKAKAKU\n"
    u8"table SUI.DAT kanougendo\n";

// Three assets of three kinds, numbered 4, 7 and 9.
inline const char8_t* const kThreeAssets =
    u8"table SUI.DAT GENKA\n"
    u8"row NO=4 SYUR=\"建物\" MEIS=\"牛舎\" SYUT=1000000 SYOK=900000 TAI=10 SYUTN=\"平 5.\" SYUTT=4 SENY=100 BUM1=100\n"
    u8"row NO=7 SYUR=\"機械\" MEIS=\"トラクター\" SYUT=2000000 SYOK=1800000 TAI=8 SYUTN=\"平 7.\" SYUTT=1 SENY=60 "
    u8"BUM1=50 BUM2=50\n"
    u8"row NO=9 SYUR=\"車両\" MEIS=\"軽トラック\" SYUT=600000 SYOK=540000 TAI=4 SYUTN=\"平 8.\" SYUTT=10 SENY=80 "
    u8"BUM3=100\n";

// An 80-cell row as the machine's text: texts placed at their columns on
// blanks (a double-width character is two bytes in two cells).
inline std::string Layout(std::initializer_list<std::pair<int, const char8_t*>> fields) {
  std::string row(80, ' ');
  for (const auto& [col, text] : fields) {
    std::string t = platform::Sj(text);
    row.replace(static_cast<size_t>(col - 1), t.size(), t);
  }
  return row;
}

struct Chained {
  std::string name;
};

class LedgerTest : public dbtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (HasFatalFailure()) return;
    platform::ScriptClear();
    platform::ScriptWatchdog(false);
    platform::DrawReset();
    std::filesystem::create_directories(dir_ / "DATA");
    platform::ChDrive('C');
    platform::ChDir("\\");
    platform::ProgramDirSet("C:\\");
    platform::SetDataPath(kDataPath);
    ui::EraNameSet(platform::Sj(u8"平成"));
    ui::FiscalYearSet(8);
    ui::ManagerNameSet(platform::Sj(u8"農業　太郎"));
    platform::MouseAttach(true);
    ui::ScreenModuleReset();
    ui::MenuModuleReset();
    ui::DialogModuleReset();
    ui::LibraryTablesAllocate();
    ledger::LedgerModuleReset();
    ui::ProgramEndHandlerSet([](int status) { throw ui::ProgramEnded{status}; });
    platform::ProgramChainHandlerSet([](const std::string& name) { throw Chained{name}; });
  }

  void TearDown() override {
    ui::ProgramEndHandlerSet(nullptr);
    platform::ProgramChainHandlerSet(nullptr);
    platform::ScriptWatchdog(false);
    platform::ScriptClear();
    ledger::LedgerModuleReset();
    DbTest::TearDown();
  }

  void Build(const std::u8string& fixture) {
    db::FixtureBuild(reinterpret_cast<const char*>(fixture.c_str()), kDataPath);
    db::FileClose();
  }

  // A program file in the program directory.
  void ProgramFile(const std::string& name) { std::ofstream(dir_ / name) << "x"; }

  // How a run ended.
  enum class End { ScriptUsedUp, ProgramEnd, Chain };
  struct Outcome {
    End end = End::ScriptUsedUp;
    int status = 0;
    std::string chained;
  };

  // Starts the ledger and feeds it the script (UTF-8) until it is used up.
  Outcome Run(const std::string& script) {
    platform::ScriptLoad(script);
    platform::ScriptWatchdog(true);
    return Catch([] { ledger::LedgerStart(); });
  }
  // Goes on with the loop where the last run left it.
  Outcome Continue(const std::string& script) {
    platform::ScriptClear();
    platform::ScriptLoad(script);
    platform::ScriptWatchdog(true);
    return Catch([] {
      for (;;) ledger::LedgerRound();
    });
  }

  template <typename F>
  Outcome Catch(F&& f) {
    Outcome o;
    try {
      f();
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

  static std::string Row(int row) { return platform::TextRowUtf8(row); }
  static std::string Cells(int row, int col, int count) { return platform::TextCellsUtf8(row, col, count); }
  static std::string U(const char8_t* s) { return reinterpret_cast<const char*>(s); }

  // The committed rows of a table in the fixture form.
  std::string Dump(const std::string& table, const std::string& index = "") {
    return db::FixtureDump(std::string(kDataPath) + db::kSuiDat, table, index);
  }
  // The rows of a table, one line each, without the table and index lines.
  std::vector<std::string> Rows(const std::string& table, const std::string& index = "") {
    std::vector<std::string> rows;
    std::string dump = Dump(table, index);
    size_t p = 0;
    while (p < dump.size()) {
      size_t e = dump.find('\n', p);
      if (e == std::string::npos) e = dump.size();
      std::string line = dump.substr(p, e - p);
      if (line.rfind("row ", 0) == 0) rows.push_back(line.substr(4));
      p = e + 1;
    }
    return rows;
  }
};

}  // namespace ledgertest
