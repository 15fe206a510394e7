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
#include "platform/host/dump.h"
#include "testing/screen.h"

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
    return ProgramTest::Rows(std::string(kDataPath) + db::kTouDat, table, index);
  }
  std::vector<db::IndexDef> JournalIndexes(const std::string& table) {
    return db::StoredIndexes(std::string(kDataPath) + db::kTouDat, table);
  }

  static bool ScreenShows(const std::u8string& text) { return qevtest::ScreenShows(text); }
  // The screen cells that an expected text (UTF-8) would cover from a cell.
  static std::string CellsLike(int row, int col, const std::string& utf8) { return qevtest::CellsLike(row, col, utf8); }

  // An operation run on a script of its own (the ledger started before).
  Outcome Call(const std::string& script, const std::function<void()>& op) {
    return ProgramTest::Continue(op, script);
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
