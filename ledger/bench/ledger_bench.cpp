// VARD2 with 5 000 assets: start-up to the first full screen (with the
// opening values already registered, and the first start that registers
// them all), and LedgerTotalsCompute alone. The goal for start-up is under
// 0.3 s, growing linearly with the number of assets (see the 1 000 and
// 2 500 asset runs), and within twice the time the sqlite3 tool takes to
// read the rows start-up reads (BM_Sqlite3ToolReadsTheStartUpRows). The
// printed ledger of every kind: under 0.3 s for 5 000 assets, linear from
// 1 000 to 20 000.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "base/era_year.h"
#include "db/engine.h"
#include "db/tables.h"
#include "ledger/asset.h"
#include "ledger/ledger.h"
#include "ledger/print.h"
#include "platform/dos.h"
#include "platform/draw.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "testing/books.h"
#include "testing/program_test.h"
#include "ui/dialog.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace {

const char* const kData = "C:\\DATA\\";

struct Farm {
  std::filesystem::path dir;
  int assets = 0;
};

void MachineFresh(const std::filesystem::path& dir) {
  db::EngineReset();
  platform::DosReset();
  platform::MachineCreatePrivate();
  platform::SessionReset();
  platform::DrawReset();
  platform::DriveMap('C', dir.string());
  qevtest::BooksSessionSet(kData);
}

// A data set of n assets of every kind and several eras, with departments.
void FarmBuild(Farm& farm, int n) {
  char tmpl[] = "/tmp/qevledgerbenchXXXXXX";
  if (!mkdtemp(tmpl)) std::abort();
  farm.dir = tmpl;
  farm.assets = n;
  std::filesystem::create_directories(farm.dir / "DATA");
  MachineFresh(farm.dir);
  const std::string sui = std::string(kData) + db::kSuiDat;
  auto open = [&](const char* name, int fileNo) {
    const db::TableDef* def = db::TableDefFind(name);
    db::TableOpen(sui, def->table, fileNo, *def->layout);
    for (const db::IndexDef& i : def->indexes) db::IndexCreate(fileNo, i.name, i.unique, i.columns);
  };
  open("BUMON", 1);
  db::Record dep(db::kBumonLayout);
  dep.SetStr("BUMONO", " 1");
  dep.SetStr("BUMONN", platform::Sj(u8"水稲"));
  db::RecordInsert(1, dep);
  open("GENKA", 2);
  open("SAISYU", 3);
  open("KISYUTYOBOKAKAKU", 4);
  open("kanougendo", 6);
  for (int k = 1; k <= 9; ++k) {
    db::Record s(db::kSaisyuLayout);
    s.SetStr("SAI", k == 1 ? "95" : "  ");
    s.SetI16("NO", static_cast<int16_t>(k));
    s.SetStr("TOS", "1");
    db::RecordInsert(3, s);
  }
  for (int i = 1; i <= n; ++i) {
    db::Record r(db::kGenkaLayout);
    const int kind = 1 + i % 9;
    r.SetI16("NO", static_cast<int16_t>(i));
    r.SetStr("SYUR", ledger::AssetKinds()[kind].name);
    r.SetStr("MEIS", platform::Sj(u8"資産") + std::to_string(i));
    r.SetAmount("SYUT", db::Money::Yen(100000 + 1000 * (i % 500)));
    r.SetAmount("SYOK", db::Money::Yen(90000 + 900 * (i % 500)));
    r.SetI16("TAI", static_cast<int16_t>(2 + i % 40));
    r.SetStr("SYUTN", base::EraYearText(i % 7 == 0 ? base::EraYear{base::Era::Showa, 60}
                                                   : base::EraYear{base::Era::Heisei, 1 + i % 8}));
    r.SetI16("SYUTT", static_cast<int16_t>(1 + i % 12));
    r.SetI16("SENY", 100);
    r.SetI16("BUM1", 100);
    db::RecordInsert(2, r);
    if (i % 50 == 0) {
      db::Record l(db::kKanougendoLayout);
      l.SetI16("NO", static_cast<int16_t>(i));
      l.SetAmount("KANO", db::Money::Yen(80000));
      db::RecordInsert(6, l);
    }
  }
  db::FileClose();
  db::EngineReset();
}

void ProgramFresh(const Farm& farm) {
  MachineFresh(farm.dir);
  ui::ScreenModuleReset();
  ui::MenuModuleReset();
  ui::DialogModuleReset();
  ledger::LedgerModuleReset();
  ui::ProgramEndHandlerSet([](int status) { throw ui::ProgramEnded{status}; });
}

// Start-up up to the first wait for a key, where the script ends the run.
void StartUp() { qevtest::RunToFirstWait(ledger::LedgerStart); }

void BM_StartUp(benchmark::State& state) {
  Farm farm;
  FarmBuild(farm, static_cast<int>(state.range(0)));
  ProgramFresh(farm);
  StartUp();  // registers the opening values once
  for (auto _ : state) {
    ProgramFresh(farm);
    StartUp();
  }
  state.SetComplexityN(state.range(0));
  db::EngineReset();
  std::filesystem::remove_all(farm.dir);
}
BENCHMARK(BM_StartUp)->Arg(1000)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_FirstStartUpRegistersOpeningValues(benchmark::State& state) {
  Farm farm;
  FarmBuild(farm, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    db::EngineReset();
    ProgramFresh(farm);
    db::TableOpen(std::string(kData) + db::kSuiDat, "KISYUTYOBOKAKAKU", 1, db::kKisyutyobokakakuLayout);
    db::MoveFirst(1);
    while (!db::TableEof(1)) db::RecordDelete(1);
    db::FileClose();
    db::EngineReset();
    state.ResumeTiming();
    StartUp();
  }
  db::EngineReset();
  std::filesystem::remove_all(farm.dir);
}
BENCHMARK(BM_FirstStartUpRegistersOpeningValues)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_LedgerTotalsCompute(benchmark::State& state) {
  Farm farm;
  FarmBuild(farm, static_cast<int>(state.range(0)));
  ProgramFresh(farm);
  StartUp();
  for (auto _ : state) ledger::LedgerTotalsCompute();
  state.SetComplexityN(state.range(0));
  db::EngineReset();
  std::filesystem::remove_all(farm.dir);
}
BENCHMARK(BM_LedgerTotalsCompute)
    ->Arg(1000)
    ->Arg(2500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The printed ledger of all nine kinds, from the message box's Enter to the
// end of the job; the keyboard is polled between records, so every record is
// read after a commit point.
void BM_PrintedLedger(benchmark::State& state) {
  Farm farm;
  FarmBuild(farm, static_cast<int>(state.range(0)));
  ProgramFresh(farm);
  StartUp();
  const std::filesystem::path print = farm.dir / "print";
  std::strcpy(platform::M().dos.printDir, print.c_str());
  const std::vector<std::string> kinds = ledger::AssetKindNames();
  for (size_t k = 0; k < ledger::PrintKinds().size(); ++k) ledger::PrintKinds()[k] = kinds[k];
  for (auto _ : state) {
    platform::ScriptClear();
    platform::ScriptLoad("enter");
    platform::ScriptWatchdog(false);
    ledger::LedgerPrint();
    state.PauseTiming();
    std::filesystem::remove_all(print);
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
  db::EngineReset();
  std::filesystem::remove_all(farm.dir);
}
BENCHMARK(BM_PrintedLedger)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The sqlite3 command-line tool (a process started for each run, its output
// thrown away) reading what VARD2's start-up reads: the departments, the kind
// limits, every asset in number order with its opening value and its own
// limit.
void BM_Sqlite3ToolReadsTheStartUpRows(benchmark::State& state) {
  Farm farm;
  FarmBuild(farm, static_cast<int>(state.range(0)));
  const std::string file = (farm.dir / "DATA" / db::kSuiDat).string();
  const char* sql = "SELECT * FROM BUMON; SELECT * FROM SAISYU;"
                    "SELECT g.*, k.KISYU, l.KANO FROM GENKA g LEFT JOIN KISYUTYOBOKAKAKU k ON k.NO = g.NO"
                    " LEFT JOIN KANOUGENDO l ON l.NO = g.NO ORDER BY g.NO;";
  std::vector<std::string> args = {"sqlite3", "-readonly", file, sql};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, "sqlite3", &actions, nullptr, argv.data(), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || status != 0) {
      state.SkipWithError("the sqlite3 tool did not run");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  std::filesystem::remove_all(farm.dir);
}
BENCHMARK(BM_Sqlite3ToolReadsTheStartUpRows)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
