// The ledger on the run harness: drive C: on a fresh directory holding a
// data set built from a fixture text under C:\DATA\, the hand-over block as
// the main menu fills it, the ledger run on a headless script.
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
#include "ledger/asset.h"
#include "ledger/editing.h"
#include "ledger/ledger.h"
#include "ledger/screen.h"
#include "platform/dos.h"
#include "platform/draw.h"
#include "platform/errors.h"
#include "platform/host/dump.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "platform/text.h"
#include "testing/books.h"
#include "testing/program_test.h"
#include "testing/screen.h"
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

using qevtest::Layout;

class LedgerTest : public qevtest::BooksTest {
 protected:

  // Starts the ledger and feeds it the script (UTF-8) until it is used up.
  Outcome Run(const std::string& script) { return ProgramTest::Run([] { ledger::LedgerStart(); }, script); }
  // Goes on with the loop where the last run left it.
  Outcome Continue(const std::string& script) {
    return ProgramTest::Continue(
        [] {
          for (;;) ledger::LedgerRound();
        },
        script);
  }

  static std::string Row(int row) { return qevtest::Row(row); }
  static std::string Cells(int row, int col, int count) { return qevtest::Cells(row, col, count); }
  static std::string U(const char8_t* s) { return reinterpret_cast<const char*>(s); }

  // The committed rows of a table in the fixture form.
  std::string Dump(const std::string& table, const std::string& index = "") {
    return ProgramTest::Dump(std::string(kDataPath) + db::kSuiDat, table, index);
  }
  // The rows of a table, one line each, without the table and index lines.
  std::vector<std::string> Rows(const std::string& table, const std::string& index = "") {
    return ProgramTest::Rows(std::string(kDataPath) + db::kSuiDat, table, index);
  }
};

}  // namespace ledgertest
