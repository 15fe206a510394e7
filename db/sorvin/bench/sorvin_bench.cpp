// SORVIN on a journal of n lines, half of them department 1, from the first
// prompt to the closing message: the copy into an empty journal, and the
// emptying of a journal of n lines with nothing to copy (department 9). Goal:
// each under 0.5 s at 20 000 lines, growing linearly (the 5 000 and 10 000
// runs).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "base/money.h"
#include "db/engine.h"
#include "db/sorvin/extract.h"
#include "db/tables.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/reset.h"
#include "platform/session.h"

namespace {

// Answers the source and target questions. The final backslash is needed because the program
// appends the file name directly to what was typed.
const std::string kPaths = "text C:\\DATA\\\nenter\ntext C:\\NEW\\\nenter\n";

void MachineFresh(const std::filesystem::path& dir) {
  platform::ModulesReset();
  platform::MachineCreatePrivate();
  platform::DriveMap('C', dir.string());
  // Ending the program throws, so control comes back to Run and the benchmark can go on to its
  // next iteration.
  platform::ProgramEndHandlerSet([](int status) { throw platform::ProgramEnded{status}; });
}

// The books of a directory of C:, their journal of n lines.
void BooksBuild(const std::string& dosDir, int n) {
  for (const char* file : {db::kSuiDat, db::kTouDat}) {
    for (const db::TableDef& def : db::TableCatalogue()) {
      // Lets through only the two tables the books need here, BUMON and GENKIN, whichever of the
      // two files is being built.
      if (std::string(def.dbFile) != file || (def.table != std::string("BUMON") && def.table != std::string("GENKIN")))
        continue;
      db::TableOpen(dosDir + file, def.table, 1, *def.layout);
      // The indexes are made while the table is still empty. They cannot be left out, since
      // ExtractRun selects "noidx" on both journals.
      for (const db::IndexDef& i : def.indexes) db::IndexCreate(1, i.name, i.unique, i.columns);
      if (def.table == std::string("GENKIN")) {
        for (int k = 1; k <= n; ++k) {
          db::Record r(db::kGenkinLayout);
          // The remainder keeps the number within 16 bits; up to 20 000 lines it is simply k.
          r.SetI16("NO", static_cast<int16_t>(k % 30000));
          r.SetI16("TUK", static_cast<int16_t>(1 + k % 12));
          // Even k gives department 1 and odd k department 2, so 20 000 lines hold 10 000 to copy.
          r.SetI16("BUM", static_cast<int16_t>(1 + k % 2));
          r.SetStr("KAM", "640");
          r.SetAmount("SYU", base::Money::Yen(1000 + k % 700));
          db::RecordInsert(1, r);
        }
      }
      db::FileClose();
    }
  }
  db::EngineReset();
}

struct Farm {
  std::filesystem::path dir;
  Farm(int sourceLines, int targetLines) {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char tmpl[] = "/tmp/qevsorvinbenchXXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    dir = tmpl;
    for (const char* d : {"DATA", "NEW", "pristine"}) std::filesystem::create_directories(dir / d);
    MachineFresh(dir);
    BooksBuild("C:\\DATA\\", sourceLines);
    BooksBuild("C:\\NEW\\", targetLines);
    // The copies are taken after BooksBuild has closed the files and reset the engine.
    for (const char* f : {db::kSuiDat, db::kTouDat}) std::filesystem::copy_file(dir / "NEW" / f, dir / "pristine" / f);
  }
  ~Farm() {
    db::EngineReset();
    std::filesystem::remove_all(dir);
  }
  void TargetRestore() {
    // The engine is reset before its files are overwritten, so it carries no state from the
    // previous run into the restored ones.
    db::EngineReset();
    for (const char* f : {db::kSuiDat, db::kTouDat})
      std::filesystem::copy_file(dir / "pristine" / f, dir / "NEW" / f, std::filesystem::copy_options::overwrite_existing);
    MachineFresh(dir);
  }
};

void Run(const std::string& script) {
  platform::ScriptClear();
  platform::ScriptLoad(script);
  platform::ScriptWatchdog(false);
  // ExtractRun does not return; a normal end arrives here as the exception thrown by the handler
  // of MachineFresh.
  try {
    sorvin::ExtractRun();
  } catch (const platform::ProgramEnded&) {
  }
}

void BM_CopyIntoAnEmptyJournal(benchmark::State& state) {
  Farm farm(static_cast<int>(state.range(0)), 0);
  for (auto _ : state) {
    state.PauseTiming();
    // Each run fills the target, so it is put back before the next one, outside the measured time.
    farm.TargetRestore();
    state.ResumeTiming();
    // An empty target brings no deletion questions, so the department follows the paths at once;
    // the second Enter confirms it.
    Run(kPaths + "text 1\nenter\nenter\n");
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CopyIntoAnEmptyJournal)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_EmptyAJournal(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Farm farm(n, n);
  for (auto _ : state) {
    state.PauseTiming();
    farm.TargetRestore();
    state.ResumeTiming();
    // The 1 and the first Enter answer the two deletion questions. Department 9 matches no line,
    // but the source is still read to its end, so the time includes that pass over n lines.
    Run(kPaths + "key 1\nenter\ntext 9\nenter\nenter\n");
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EmptyAJournal)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
