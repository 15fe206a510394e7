// VENDOSK on the run harness: drive C: on a fresh directory, its root the
// program directory with QEV.EXE in it, the books under C:\DATA\ built from a
// fixture text, the hand-over block as the main menu fills it.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "db/engine.h"
#include "db/fixture.h"
#include "db/tables.h"
#include "db/vendosk/program.h"
#include "db/vendosk/repair.h"
#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/handover.h"
#include "platform/host/dump.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "platform/text.h"
#include "testing/books.h"
#include "testing/program_test.h"
#include "testing/screen.h"

namespace vendosktest {

using platform::U8;

inline const char* const kData = "C:\\DATA\\";

// The tables of the first version, as the main menu makes them (with their
// indexes), except the inventory, whose indexes the upgrade makes.
inline const char8_t* const kFirstVersion =
    u8"table TOU.DAT GENKIN\n"
    u8"row NO=5 TUK=4 HIN=1 TEK=\"種苗代\" KAM=\"640\" SYU=3000 GAM=\"現金出納簿\"\n"
    u8"table TOU.DAT TROFE\n"
    u8"table TOU.DAT NOVARTAISYAKU\n"
    u8"row KOD=\"000\" KAM=\"現金\" KAR=50000\n"
    u8"table TOU.DAT bunaomodo\n"
    u8"table SUI.DAT GENKA\n"
    u8"table SUI.DAT SAISYU\n"
    u8"table SUI.DAT kanougendo\n"
    u8"table SUI.DAT BUMON\n"
    u8"row BUMONO=\"01\" BUMONN=\"水稲\" NO=\"01\"\n"
    u8"table SUI.DAT KYUNENTOROKU\n"
    u8"row KYUNO=1 NO=1 NEN=7 KOD=\"000\" KAM=\"現金\" KIN=50000\n"
    u8"table SUI.DAT giskenosi\n"
    u8"index none\n"
    u8"row NO=1 NEN=7 KOD=\"131\" KAM=\"農産物\" KUB=1 HIN=\"米\" RYO=10 TAN=15000\n"
    u8"table SUI.DAT DORNUI\n"
    u8"table SUI.DAT KAMOKU\n"
    u8"table SUI.DAT TEKIYOU\n"
    u8"table SUI.DAT IBUMON\n";

// The tables the upgrade makes, empty, with their indexes: with the first
// version's, a data set upgraded before.
inline const char8_t* const kUpgradeTables =
    u8"table SUI.DAT bukamoku\n"
    u8"table SUI.DAT tekbik\n"
    u8"table SUI.DAT DORNUIWIMPA\n"
    u8"table SUI.DAT ROUDOU\n"
    u8"table SUI.DAT KISYUTYOBOKAKAKU\n"
    u8"table SUI.DAT KEIEIKEISUU\n"
    u8"table SUI.DAT giskenosi\n"
    u8"table SUI.DAT sikinguri\n"
    u8"table SUI.DAT sikintansyuku\n"
    u8"table TOU.DAT BUNSEKISOUKATU\n"
    u8"table SUI.DAT einokeikaku\n"
    u8"table SUI.DAT KANTAN2\n";

// The catalogue names of the tables the upgrade makes.
inline const std::vector<std::string> kUpgradeTableNames = {
    "bukamoku",    "tekbik",        "DORNUIWIMPA",    "ROUDOU",      "KISYUTYOBOKAKAKU", "KEIEIKEISUU",
    "giskenosi",   "sikinguri",     "sikintansyuku",  "BUNSEKISOUKATU", "einokeikaku",   "KANTAN2",
};

// The keys of a run on QEV.DER's directory: run, the path confirmed, the
// review's closing key, the end's key.
inline const char* const kUpgradeKeys = "key 1\nkey 1\nenter\nenter\n";

class VendoskTest : public qevtest::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    qevtest::BooksSessionSet(kData);
    ProgramFile(platform::kMainMenuProgram);
  }

  void Build(const std::u8string& fixture) { ProgramTest::Build(fixture, kData); }
  // QEV.DER in the program directory, as bytes.
  void Der(const std::string& bytes) { std::ofstream(dir_ / "QEV.DER", std::ios::binary) << bytes; }
  void DerOnData() { Der(std::string(kData) + "\r\n\r\n\r\n" + kData + "\r\n"); }

  Outcome Upgrade(const std::string& script) {
    return RunWithArgs([](const std::vector<std::string>& a) { vendosk::VendoskMain(a); }, {"/U"}, script);
  }
  Outcome Repair(const std::string& script) {
    return Run([] { vendosk::VendoskMain({}); }, script);
  }

  static std::string Sui() { return std::string(kData) + db::kSuiDat; }
  static std::string Tou() { return std::string(kData) + db::kTouDat; }
  static std::string Books() { return qevtest::BooksDump(kData); }

  // A row as it shows, without trailing blanks (UTF-8).
  static std::string Text(int row) {
    std::string s = qevtest::Row(row);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  static std::string U(const char8_t* s) { return reinterpret_cast<const char*>(s); }
  // Texts at their columns with blanks between, as Text() shows the row.
  static std::string Cols(std::initializer_list<std::pair<int, const char8_t*>> parts) {
    std::string row;
    int col = 1;
    for (const auto& [at, text] : parts) {
      if (at > col) row += std::string(size_t(at - col), ' ');
      row += U(text);
      col = at + int(platform::Utf8ToSjis(U(text)).size());
    }
    return row;
  }

  static bool AnyFileOpen() {
    for (int n = 1; n <= 255; ++n)
      if (platform::FileSlot(n)) return true;
    return false;
  }

  // The first screen waited on that shows the text at its cell.
  const std::vector<std::string>* ScreenWith(int row, int col, const std::string& text) const {
    const std::string want = std::string(size_t(col - 1), ' ') + text;
    for (const auto& screen : waits_)
      if (screen[size_t(row - 1)].rfind(want, 0) == 0) return &screen;
    return nullptr;
  }

  // The screens the program waited on, each once: rows 1-25 as text, taken
  // at every wait for input where the screen changed.
  std::vector<std::vector<std::string>> waits_;
  void WatchWaits() {
    platform::IdleHookAdd([this] {
      std::vector<std::string> screen;
      for (int r = 1; r <= 25; ++r) screen.push_back(Text(r));
      if (waits_.empty() || waits_.back() != screen) waits_.push_back(screen);
    });
  }
};

}  // namespace vendosktest
