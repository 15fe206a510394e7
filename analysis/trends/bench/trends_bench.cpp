// ZOVI1 over 13 sections of 400 registrations each and 200 cash-flow lines:
// start to the table (goal under 0.1 s), Return to the drawn graph (under
// 0.3 s) and one print job of the whole table, from the confirmation to the
// eject (under 50 ms). The script's end stops each run at its next wait.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "db/engine.h"
#include "db/tables.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/reset.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "platform/text.h"
#include "testing/books.h"
#include "trends.h"
#include "ui/shell.h"

namespace {

const char* const kData = "C:\\DATA\\";
const std::string kSui = std::string(kData) + db::kSuiDat;

struct Farm {
  std::filesystem::path dir;
  ~Farm() {
    db::EngineReset();
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
};

// The hand-over to the chart menu ends a run as the program's end does.
void MachineFresh(const std::filesystem::path& dir) {
  qevtest::BooksMachineFresh(dir.string(), kData);
  platform::ProgramChainHandlerSet([](const std::string&) { throw ui::ProgramEnded{0}; });
}

void Open(const char* name, int fileNo) {
  const db::TableDef* def = db::TableDefFind(name);
  db::TableOpen(kSui, def->table, fileNo, *def->layout);
  for (const db::IndexDef& i : def->indexes) db::IndexCreate(fileNo, i.name, i.unique, i.columns);
}

// Sections 1-13 of 400 rows over every account range, and 200 cash-flow
// lines of the actual section, half of them uses.
Farm& TheFarm() {
  static Farm farm = [] {
    Farm f;
    char tmpl[] = "/tmp/qevtrendsbenchXXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    f.dir = tmpl;
    std::filesystem::create_directories(f.dir / "DATA");
    std::filesystem::copy_file(std::filesystem::path(QEV_RIZID_FON), f.dir / "RIZID.FON");
    MachineFresh(f.dir);
    Open("KYUNENTOROKU", 1);
    for (int k = 1; k <= 13; ++k)
      for (int n = 1; n <= 400; ++n) {
        db::Record r(db::kKyunentorokuLayout);
        r.SetI16(db::kyunentoroku::KYUNO, int16_t(k));
        r.SetI16(db::kyunentoroku::NO, int16_t(n));
        r.SetI16(db::kyunentoroku::NEN, int16_t(20 - k));
        const int code = (n * 7) % 1000;
        char kod[4];
        std::snprintf(kod, sizeof kod, "%03d", code);
        r.SetStr(db::kyunentoroku::KOD, kod);
        r.SetStr(db::kyunentoroku::KAM, platform::Sj(u8"科目"));
        r.SetAmount(db::kyunentoroku::KIN, db::Money::Yen((n % 2 ? 1 : -1) * (1000 + 37 * n + k)));
        db::RecordInsert(1, r);
      }
    Open("sikinguri", 2);
    for (int j = 1; j <= 200; ++j) {
      db::Record r(db::kSikinguriLayout);
      r.SetI16(db::sikinguri::NENNO, 2);
      r.SetI16(db::sikinguri::JNO, int16_t(j));
      r.SetStr(db::sikinguri::KOD, j == 101 ? "   " : std::to_string(100 + (j * 13) % 900));
      r.SetStr(db::sikinguri::KAM, j == 101 ? platform::Sj(u8"運用の部") : platform::Sj(u8"行"));
      for (int m = 0; m < 13; ++m) r.SetAmount(db::sikinguri::KIN, db::Money::Yen(1000 * (j % 17) + m), m);
      db::RecordInsert(2, r);
    }
    db::FileClose();
    db::EngineReset();
    return f;
  }();
  return farm;
}

// The run of the code with the script until its next wait (or its end).
void Run(int code, const std::string& script, void (*body)()) {
  ui::ChartSelectionSet(code);
  platform::ScriptClear();
  platform::ScriptLoad(script);
  platform::ScriptWatchdog(true);
  try {
    body();
  } catch (const platform::SessionEnd&) {
  } catch (const ui::ProgramEnded&) {
  }
  platform::ScriptWatchdog(false);
}

void BM_StartToTable(benchmark::State& state) {
  const Farm& farm = TheFarm();
  for (auto _ : state) {
    MachineFresh(farm.dir);
    Run(int(state.range(0)), "", [] { trends::StatementChartMain(); });
  }
  if (trends::Trend().TrendChartKind == trends::kNothingLoaded) state.SkipWithError("nothing was loaded");
}
BENCHMARK(BM_StartToTable)->Arg(1)->Arg(4)->Arg(7)->Unit(benchmark::kMillisecond);

void BM_ReturnToGraph(benchmark::State& state) {
  const Farm& farm = TheFarm();
  for (auto _ : state) {
    state.PauseTiming();
    MachineFresh(farm.dir);
    Run(int(state.range(0)), "", [] { trends::StatementChartMain(); });
    state.ResumeTiming();
    Run(int(state.range(0)), "", [] {
      platform::Cls();
      platform::GraphicsClear();
      trends::StatementGraphDraw();
    });
  }
}
BENCHMARK(BM_ReturnToGraph)->Arg(1)->Arg(4)->Arg(7)->Unit(benchmark::kMillisecond);

void BM_PrintJob(benchmark::State& state) {
  const Farm& farm = TheFarm();
  const std::filesystem::path print = farm.dir / "print";
  for (auto _ : state) {
    state.PauseTiming();
    MachineFresh(farm.dir);
    std::strcpy(platform::M().dos.printDir, print.c_str());
    Run(int(state.range(0)), "", [] { trends::StatementChartMain(); });
    trends::TrendPercentsMake();
    state.ResumeTiming();
    Run(int(state.range(0)), "enter enter", [] { trends::StatementTablePrint(); });
    state.PauseTiming();
    if (!std::filesystem::exists(print / "JOB0001.PRN")) state.SkipWithError("no print job");
    std::filesystem::remove_all(print);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PrintJob)->Arg(1)->Arg(7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
