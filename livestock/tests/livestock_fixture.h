// DORNU on the run harness: drive C: on a fresh directory holding a data set
// built from a fixture text under C:\DATA\, the hand-over block as the main
// menu fills it (平成 8), the ledger run on a headless script.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/engine.h"
#include "db/fixture.h"
#include "db/tables.h"
#include "livestock/editing.h"
#include "livestock/livestock.h"
#include "livestock/rows.h"
#include "platform/mouse.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "testing/books.h"
#include "testing/program_test.h"
#include "testing/screen.h"
#include "ui/shell.h"

namespace livestocktest {

inline const char* const kDataPath = "C:\\DATA\\";

// The ledger's tables, empty, with their indexes.
inline const char8_t* const kTables =
    u8"table SUI.DAT DORNUI\n"
    u8"table SUI.DAT BUMON\n"
    u8"table SUI.DAT KAMOKU\n"
    u8"table SUI.DAT TEKIYOU\n"
    u8"table SUI.DAT IBUMON\n";

// The kind dialog's answers: Down n times, then Enter.
inline std::string KindKeys(int kindIndex) {
  std::string s;
  for (int i = 1; i < kindIndex; ++i) s += "down\n";
  return s + "enter\n";
}

inline std::u8string U8(const std::string& ascii) { return std::u8string(ascii.begin(), ascii.end()); }

class LivestockTest : public qevtest::BooksTest {
 protected:

  void Build(const std::u8string& fixture) { ProgramTest::Build(std::u8string(kTables) + fixture, kDataPath); }

  // Starts DORNU, chooses a kind and feeds it the rest of the script (UTF-8).
  Outcome Start(int kindIndex, const std::string& script = "") {
    return ProgramTest::Run([] { livestock::LivestockLedgerStart(); }, KindKeys(kindIndex) + script);
  }
  // Goes on with the edit loop where the last run left it.
  Outcome Continue(const std::string& script) {
    return ProgramTest::Continue(
        [] {
          for (;;) livestock::EditRound();
        },
        script);
  }

  static std::string Row(int row) { return qevtest::Row(row); }
  static std::string Cells(int row, int col, int count) { return qevtest::Cells(row, col, count); }
  static std::string U(const char8_t* s) { return reinterpret_cast<const char*>(s); }

  static std::string Sui() { return std::string(kDataPath) + db::kSuiDat; }
  static std::string Tou() { return std::string(kDataPath) + db::kTouDat; }
  // The committed rows of a table, one line each, without the table and index lines.
  static std::vector<std::string> Rows(const std::string& table, const std::string& index = "") {
    return ProgramTest::Rows(Sui(), table, index);
  }
  static std::vector<std::string> JournalRows(const std::string& table, const std::string& index = "NOIDX") {
    return ProgramTest::Rows(Tou(), table, index);
  }

  static livestock::LivestockState& L() { return livestock::Livestock(); }
  static int16_t SlotNo(int slot) { return L().page[slot].record.I16(db::dornui::NO); }
};

}  // namespace livestocktest
