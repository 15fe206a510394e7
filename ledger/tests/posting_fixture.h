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

// Assets and a journal with an earlier depreciation entry among other lines:
// the posting deletes the old entry and writes four lines and four links.
inline const char8_t* const kBooksWithDepreciationEntry =
    u8"table SUI.DAT GENKA\n"
    u8"row NO=1 SYUR=\"機械\" MEIS=\"耕運機\" SYUT=11000 SYOK=10010 TAI=10 SYUTN=\"平 5.\" SYUTT=1 SENY=33 BUM1=100\n"
    u8"row NO=2 SYUR=\"建物\" MEIS=\"牛舎\" SYUT=1000000 SYOK=900000 TAI=20 SYUTN=\"平 2.\" SYUTT=4 SENY=100 BUM1=100\n"
    u8"table TOU.DAT GENKIN\n"
    u8"row NO=6 TUK=4 HIN=1 TEK=\"肥料代\" BUM=1 KAM=\"660\" KAN=\"飼料費\" SYU=12000 GAM=\"現金出納簿\"\n"
    u8"row NO=7 TUK=12 HIN=31 TEK=\"7年分減価償却費\" KAM=\"790\" KAN=\"減価償却費\" SYU=900 GAM=\"整理記入\"\n"
    u8"row NO=8 TUK=12 HIN=31 TEK=\"減価償却累計へ合算\" KAM=\"310\" KAN=\"減価償却累計\" NYU=900 GAM=\"整理記入\"\n"
    u8"row NO=9 TUK=12 HIN=31 TEK=\"減価償却の家計費分\" KAM=\"790\" KAN=\"減価償却費\" NYU=100 GAM=\"整理記入\"\n"
    u8"row NO=10 TUK=12 HIN=31 TEK=\"減価償却の家計費分\" KAM=\"980\" KAN=\"家計費\" SYU=100 GAM=\"整理記入\"\n"
    u8"row NO=11 TUK=5 HIN=2 TEK=\"種代\" BUM=2 KAM=\"650\" KAN=\"種苗費\" SYU=3000 GAM=\"現金出納簿\"\n"
    u8"table TOU.DAT TROFE\n"
    u8"row NO=7 SNO=2 MID=\"減価償\"\n"
    u8"row NO=8 SNO=2 MID=\"減価償\"\n"
    u8"row NO=9 SNO=2 MID=\"減価償\"\n"
    u8"row NO=10 SNO=2 MID=\"減価償\"\n";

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
