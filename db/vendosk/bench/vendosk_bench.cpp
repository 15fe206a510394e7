// A second upgrade (every table and index there already, the names to
// correct) over n journal lines, one in a hundred on account 014, and n / 10
// cash-flow lines, from the first key to the hand-over. Goal: under 1 s at
// 20 000 journal and 2 000 cash-flow lines, growing linearly (the 5 000 and
// 10 000 runs).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/money.h"
#include "db/engine.h"
#include "db/tables.h"
#include "db/vendosk/program.h"
#include "platform/dos.h"
#include "platform/handover.h"
#include "platform/machine.h"
#include "platform/reset.h"
#include "platform/session.h"
#include "platform/sjis.h"

namespace {

const char* const kData = "C:\\DATA\\";
// Thrown by the chain handler instead of starting the next program; catching it tells the
// benchmark that the hand-over was reached.
struct Chained {};

// Both handlers throw, so that a program end or a chain unwinds back into the benchmark loop and
// the process lives on for the next run.
void MachineFresh(const std::filesystem::path& dir) {
  platform::ModulesReset();
  platform::MachineCreatePrivate();
  platform::DriveMap('C', dir.string());
  platform::ProgramEndHandlerSet([](int status) { throw platform::ProgramEnded{status}; });
  platform::ProgramChainHandlerSet([](const std::string&) { throw Chained{}; });
}

// Only GENKIN and sikinguri get rows; the other tables stay empty.
void Fill(int fileNo, const char* table, int journalLines) {
  const std::string table_ = table;
  if (table_ == "GENKIN") {
    for (int k = 1; k <= journalLines; ++k) {
      db::Record r(db::kGenkinLayout);
      // The line number must fit 16 bits, so journalLines may not go above 32767; the largest run
      // uses 20 000.
      r.SetI16("NO", static_cast<int16_t>(k));
      r.SetI16("TUK", static_cast<int16_t>(1 + k % 12));
      r.SetStr("KAM", k % 100 == 0 ? "014" : "640");
      r.SetStr("GAM", platform::Sj(k % 2 ? u8"現金出納簿" : u8"普通１出納"));
      r.SetAmount("SYU", base::Money::Yen(1000 + k % 700));
      db::RecordInsert(fileNo, r);
    }
  } else if (table_ == "sikinguri") {
    // Names 0 and 1 are the old cash and depreciation names that NamesCorrect replaces, so half of
    // the lines need an update. Neither the new cash name nor a retired one occurs, so no line is
    // deleted.
    const char8_t* const names[] = {u8"現金 貯金", u8"原価償却費", u8"種苗費", u8"肥料費"};
    for (int k = 1; k <= journalLines / 10; ++k) {
      db::Record r(db::kSikinguriLayout);
      r.SetI16("NENNO", static_cast<int16_t>(1 + k % 3));
      r.SetStr("KOD", k % 4 == 1 ? "790" : "640");
      r.SetStr("KAM", platform::Sj(names[k % 4]));
      r.SetI16("JNO", static_cast<int16_t>(k));
      for (int m = 0; m < 13; ++m) r.SetAmount("KIN", base::Money::Yen(k + m), m);
      db::RecordInsert(fileNo, r);
    }
  }
}

// Builds the filled data set once and keeps a copy in "pristine", from which Restore brings back
// the uncorrected state for each run.
struct Farm {
  std::filesystem::path dir;
  explicit Farm(int journalLines) {
    // mkdtemp writes the final name into this array, so it cannot be a pointer to a literal.
    char tmpl[] = "/tmp/qevvendoskbenchXXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    dir = tmpl;
    for (const char* d : {"DATA", "pristine"}) std::filesystem::create_directories(dir / d);
    std::ofstream(dir / "QEV.DER", std::ios::binary) << kData << "\r\n\r\n\r\n" << kData << "\r\n";
    std::ofstream(dir / platform::kMainMenuProgram) << "";
    MachineFresh(dir);
    std::vector<std::string> made;
    for (const db::TableDef& def : db::TableCatalogue()) {
      const std::string key = std::string(def.dbFile) + def.table;
      // Catalogue entries can share a stored table, as GENKA27 does with GENKA; it is made and
      // filled once, with the layout of the entry met first.
      if (std::find(made.begin(), made.end(), key) != made.end()) continue;
      made.push_back(key);
      db::TableOpen(std::string(kData) + def.dbFile, def.table, 1, *def.layout);
      for (const db::IndexDef& i : def.indexes) db::IndexCreate(1, i.name, i.unique, i.columns);
      Fill(1, def.table, journalLines);
      db::FileClose();
    }
    // The engine is reset before the files are copied, so that no copy is taken of a database
    // still in use.
    db::EngineReset();
    for (const char* f : {db::kSuiDat, db::kTouDat}) std::filesystem::copy_file(dir / "DATA" / f, dir / "pristine" / f);
  }
  ~Farm() {
    db::EngineReset();
    std::filesystem::remove_all(dir);
  }
  void Restore() {
    db::EngineReset();
    for (const char* f : {db::kSuiDat, db::kTouDat})
      std::filesystem::copy_file(dir / "pristine" / f, dir / "DATA" / f, std::filesystem::copy_options::overwrite_existing);
    MachineFresh(dir);
  }
};

void BM_SecondUpgrade(benchmark::State& state) {
  Farm farm(static_cast<int>(state.range(0)));
  bool chained = false;
  for (auto _ : state) {
    state.PauseTiming();
    // Without the restore a later run would find the names corrected already and measure less
    // work. It stays outside the timed part.
    farm.Restore();
    platform::ScriptClear();
    platform::ScriptLoad("key 1\nkey 1\nenter\nenter\n");
    platform::ScriptWatchdog(false);
    state.ResumeTiming();
    try {
      vendosk::VendoskMain({"/U"});
    } catch (const Chained&) {
      chained = true;
    } catch (const platform::ProgramEnded&) {
    }
  }
  if (!chained) state.SkipWithError("the upgrade did not reach its hand-over");
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SecondUpgrade)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
