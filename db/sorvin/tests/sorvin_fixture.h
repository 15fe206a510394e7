// SORVIN on the run harness: the books to copy from in C:\DATA\, the books to
// copy into in C:\NEW\, each built from a fixture text; SORVIN run as its
// main runs it, so that an error nobody traps ends it with its number.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db/engine.h"
#include "db/sorvin/extract.h"
#include "db/tables.h"
#include "platform/dos.h"
#include "platform/host/dump.h"
#include "platform/machine.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "testing/books.h"
#include "testing/program_test.h"
#include "testing/screen.h"

namespace sorvintest {

using platform::U8;

inline const char* const kSource = "C:\\DATA\\";
inline const char* const kTarget = "C:\\NEW\\";

// Four lines: department 1 twice, 2 once, none once.
inline const char8_t* const kSourceJournal =
    u8"table SUI.DAT BUMON\n"
    u8"table TOU.DAT GENKIN\n"
    u8"row NO=5 TUK=4 HIN=1 TEK=\"種苗代\" BUM=1 KAM=\"640\" KAN=\"種苗費\" SYU=3000 GAM=\"現金出納簿\"\n"
    u8"row NO=6 TUK=4 HIN=2 TEK=\"子牛\" BUM=2 KAM=\"620\" SYU=150000 GAM=\"普通１出納\"\n"
    u8"row NO=7 TUK=4 HIN=3 TEK=\"電話\" KAM=\"740\" SYU=800 GAM=\"現金出納簿\"\n"
    u8"row NO=8 TUK=5 HIN=9 TEK=\"米\" BUM=1 KAM=\"500\" NYU=98000.5 BIK=\"農協\" GAM=\"普通１出納\"\n";
// The other data set, with a journal of its own.
inline const char8_t* const kTargetJournal =
    u8"table SUI.DAT BUMON\n"
    u8"table TOU.DAT GENKIN\n"
    u8"row NO=5 TUK=1 HIN=1 TEK=\"古い\" BUM=3 KAM=\"640\" SYU=1 GAM=\"現金出納簿\"\n"
    u8"row NO=40 TUK=1 HIN=2 TEK=\"古い\" KAM=\"640\" SYU=2 GAM=\"現金出納簿\"\n";

class SorvinTest : public qevtest::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    qevtest::BooksSessionSet(kSource);
    qevtest::BooksSessionSet(kTarget);
  }

  // Both data sets anew.
  void Books(const std::u8string& source, const std::u8string& target) {
    db::EngineReset();
    for (const char* d : {"DATA", "NEW"})
      for (const char* f : {"SUI.DAT", "TOU.DAT"}) std::filesystem::remove(dir_ / d / f);
    if (!source.empty()) Build(source, kSource);
    if (!target.empty()) Build(target, kTarget);
  }

  // SORVIN's run: how it ended and its exit status (1 for an error nobody
  // trapped, the number in untrappedError).
  struct Result {
    End end = End::ScriptUsedUp;
    int status = 0;
  };
  Result Sorvin(const std::string& script) {
    platform::M().session.untrappedError = 0;
    int status = -1;
    const Outcome o = Run([&] { status = platform::RunProgram([] { sorvin::ExtractRun(); }); }, script);
    return {o.end, o.end == End::ProgramEnd ? o.status : status};
  }

  static std::vector<std::string> TargetRows() {
    db::EngineReset();
    return Rows(std::string(kTarget) + db::kTouDat, "GENKIN");
  }
  static std::vector<std::string> SourceRows() {
    db::EngineReset();
    return Rows(std::string(kSource) + db::kTouDat, "GENKIN");
  }
  // The rows of the screen from the first to the last that is not blank.
  static std::vector<std::string> Lines() {
    std::vector<std::string> rows;
    for (int r = 1; r <= 25; ++r) {
      std::string s = qevtest::Row(r);
      s.erase(s.find_last_not_of(' ') + 1);
      rows.push_back(s);
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
  }
  static std::string U(const char8_t* s) { return reinterpret_cast<const char*>(s); }
};

}  // namespace sorvintest
