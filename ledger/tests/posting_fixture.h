// The ledger fixture with the journal side: TOU.DAT tables read back in the
// fixture form, the screen searched for a text, operations called on a
// script once the ledger has started.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ledger/checks.h"
#include "ledger/search.h"
#include "ledger_fixture.h"
#include "platform/dump.h"

namespace ledgertest {

// Menu keys: the title's access letter, then the item's.
inline const char* const kDepreciationPostingKeys = "grph\nkey t\nkey a\n";
inline const char* const kDisposalPostingKeys = "grph\nkey t\nkey z\n";
inline const char* const kChecksKeys = "grph\nkey c\nkey z\n";
inline const char* const kSearchKeys = "grph\nkey 1\nkey k\n";
inline const char* const kDeleteKeys = "grph\nkey 1\nkey d\n";
inline const char* const kKindLimitKeys = "grph\nkey 2\nkey x\n";
inline const char* const kSimulationKeys = "grph\nkey s\nkey s\n";

class PostingsTest : public LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    ledger::SearchReset();
    ledger::ChecksReset();
  }
  void TearDown() override {
    ledger::SearchReset();
    ledger::ChecksReset();
    LedgerTest::TearDown();
  }

  // The rows of a TOU.DAT table in index order, one fixture line each.
  std::vector<std::string> Journal(const std::string& table, const std::string& index = "NOIDX") {
    std::vector<std::string> rows;
    const std::string dump = db::FixtureDump(std::string(kDataPath) + db::kTouDat, table, index);
    size_t p = 0;
    while (p < dump.size()) {
      size_t e = dump.find('\n', p);
      if (e == std::string::npos) e = dump.size();
      const std::string line = dump.substr(p, e - p);
      if (line.rfind("row ", 0) == 0) rows.push_back(line.substr(4));
      p = e + 1;
    }
    return rows;
  }
  std::vector<db::IndexDef> JournalIndexes(const std::string& table) {
    return db::StoredIndexes(std::string(kDataPath) + db::kTouDat, table);
  }

  bool ScreenShows(const std::u8string& text) {
    const std::string t = platform::U8(text.c_str());
    for (int row = 1; row <= 25; ++row)
      if (Row(row).find(t) != std::string::npos) return true;
    return false;
  }

  // The screen cells that an expected text (UTF-8) would cover from a cell.
  static std::string CellsLike(int row, int col, const std::string& utf8) {
    return Cells(row, col, static_cast<int>(platform::Utf8ToSjis(utf8).size()));
  }

  // An operation run on a script of its own (the ledger started before).
  Outcome Call(const std::string& script, const std::function<void()>& op) {
    platform::ScriptClear();
    platform::ScriptLoad(script);
    platform::ScriptWatchdog(true);
    return Catch(op);
  }

  // Debits and credits of the lines as the dump shows them.
  static db::Money Amount(const std::string& row, const std::string& column) {
    const std::string key = " " + column + "=";
    const std::string padded = " " + row;
    const size_t p = padded.find(key);
    if (p == std::string::npos) return db::Money{};
    const size_t start = p + key.size();
    const size_t end = padded.find(' ', start);
    return *db::MoneyParse(padded.substr(start, end == std::string::npos ? std::string::npos : end - start));
  }
};

}  // namespace ledgertest
