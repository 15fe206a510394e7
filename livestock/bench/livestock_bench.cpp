// DORNU with many animals: start-up to the first page (3 000 animals of four
// kinds, the current kind last in kind order; goal under 0.2 s, growing
// linearly: see the 1 000 and 2 000 runs), one scroll step (goal under
// 2 ms at any size), renumbering 1 999 animals (under 1 s), printing 2 000
// animals of four kinds into a job file (under 0.5 s) and a posting against
// 10 000 journal lines (under 50 ms). Each user action runs from its menu
// keys; the script's "quit" ends the run at the next wait.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "db/engine.h"
#include "db/tables.h"
#include "livestock/editing.h"
#include "livestock/livestock.h"
#include "livestock/maintenance.h"
#include "livestock/print.h"
#include "livestock/rows.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/printer.h"
#include "platform/reset.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "testing/books.h"
#include "ui/shell.h"

namespace {

const char* const kData = "C:\\DATA\\";
const std::string kSui = std::string(kData) + db::kSuiDat;
const std::string kTou = std::string(kData) + db::kTouDat;
const char* const kWagyu = "down\nenter\n";  // 繁殖和牛 in the kind dialog

struct Farm {
  std::filesystem::path dir;
  ~Farm() {
    db::EngineReset();
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
};

void MachineFresh(const std::filesystem::path& dir) { qevtest::BooksMachineFresh(dir.string(), kData); }

void Open(const std::string& file, const char* name, int fileNo) {
  const db::TableDef* def = db::TableDefFind(name);
  db::TableOpen(file, def->table, fileNo, *def->layout);
  for (const db::IndexDef& i : def->indexes) db::IndexCreate(fileNo, i.name, i.unique, i.columns);
}

// n animals spread over the four kinds, numbered 1..n, a fifth of them
// matured; the journal with `journal` lines, a fifth of them in adjusting
// entries of other headings, and an earlier entry of 和牛育.
void FarmBuild(Farm& farm, int n, int journal = 0) {
  char tmpl[] = "/tmp/qevdornubenchXXXXXX";
  if (!mkdtemp(tmpl)) std::abort();
  farm.dir = tmpl;
  std::filesystem::create_directories(farm.dir / "DATA");
  MachineFresh(farm.dir);
  Open(kSui, "DORNUI", 1);
  Open(kSui, "BUMON", 2);
  Open(kSui, "KAMOKU", 3);
  Open(kSui, "TEKIYOU", 4);
  Open(kSui, "IBUMON", 5);
  for (int i = 1; i <= n; ++i) {
    db::Record r(db::kDornuiLayout);
    r.SetI16(db::dornui::NO, int16_t(i));
    r.SetStr(db::dornui::NAM, platform::Sj(u8"子牛") + std::to_string(i));
    r.SetStr(db::dornui::KNYU, i % 3 ? platform::Sj(u8"自家") : platform::Sj(u8"家畜市場"));
    r.SetI16(db::dornui::SNEN, int16_t(7 + i % 2));
    r.SetStr(db::dornui::GAM, livestock::LivestockKinds()[1 + i % 4].gam);
    r.SetAmount(db::dornui::KMOT, db::Money::Yen(100000 + i));
    r.SetAmount(db::dornui::MOT, db::Money::Yen(5000 + i % 100));
    r.SetAmount(db::dornui::SIR, db::Money::FromDouble(3000.5 + i % 50));
    if (i % 5 == 0) r.SetI16(db::dornui::ONEN, 8);
    db::RecordInsert(1, r);
  }
  db::FileClose();
  Open(kTou, "GENKIN", 6);
  Open(kTou, "TROFE", 7);
  for (int i = 1; i <= journal; ++i) {
    db::Record g(db::kGenkinLayout);
    g.SetI16(db::genkin::NO, int16_t(i));
    g.SetStr(db::genkin::TEK, platform::Sj(u8"飼料購入"));
    g.SetStr(db::genkin::KAM, "660");
    g.SetAmount(db::genkin::SYU, db::Money::Yen(1000 + i));
    g.SetStr(db::genkin::GAM, platform::Sj(i % 5 ? u8"現金出納帳" : u8"整理記入"));
    db::RecordInsert(6, g);
    if (i % 5 == 0) {
      db::Record t(db::kTrofeLayout);
      t.SetI16(db::trofe::NO, int16_t(i));
      t.SetI16(db::trofe::SNO, int16_t(i % 1000 == 0 ? 9999 : i / 100));
      t.SetStr(db::trofe::MID, platform::Sj(i % 1000 == 0 ? u8"和牛育" : u8"家計仕"));
      db::RecordInsert(7, t);
    }
  }
  db::FileClose();
  db::EngineReset();
}

// DORNU from its start on the keys, until the script ends it.
void Run(const Farm& farm, const std::string& keys) {
  MachineFresh(farm.dir);
  platform::ScriptClear();
  platform::ScriptLoad(keys + "quit\n");
  try {
    livestock::LivestockLedgerStart();
  } catch (const platform::SessionEnd&) {
  }
}

void Copy(const std::filesystem::path& from, const std::filesystem::path& to) {
  for (const char* f : {"SUI.DAT", "TOU.DAT"})
    std::filesystem::copy_file(from / f, to / f, std::filesystem::copy_options::overwrite_existing);
}

void BM_StartUp(benchmark::State& state) {
  Farm farm;
  FarmBuild(farm, int(state.range(0)));
  Run(farm, kWagyu);  // the empty rows of the page are in the table from now on
  for (auto _ : state) Run(farm, kWagyu);
  state.counters["last"] = livestock::Livestock().page[9].record.I16(db::dornui::NO);
  state.counters["S1"] = double(livestock::Livestock().S[0].RoundYen());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StartUp)->Arg(1000)->Arg(2000)->Arg(3000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ScrollStep(benchmark::State& state) {
  Farm farm;
  FarmBuild(farm, int(state.range(0)));
  Run(farm, kWagyu);
  bool up = true;
  for (auto _ : state) {
    if (up)
      livestock::PageScrollUp();
    else
      livestock::PageScrollDown();
    up = !up;
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScrollStep)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::o1);

void BM_Renumber(benchmark::State& state) {
  Farm farm;
  FarmBuild(farm, livestock::kRenumberLimit);
  Run(farm, kWagyu);
  const std::filesystem::path keep = farm.dir / "keep";
  std::filesystem::create_directories(keep);
  db::EngineReset();
  Copy(farm.dir / "DATA", keep);
  for (auto _ : state) {
    state.PauseTiming();
    db::EngineReset();
    Copy(keep, farm.dir / "DATA");
    state.ResumeTiming();
    Run(farm, std::string(kWagyu) + "grph\nkey n\nkey n\nenter\n");
  }
}
BENCHMARK(BM_Renumber)->Unit(benchmark::kMillisecond);

void BM_Print(benchmark::State& state) {
  Farm farm;
  FarmBuild(farm, 2000);
  Run(farm, kWagyu);
  const std::string print = (farm.dir / "print").string();
  std::vector<std::string> all;
  for (int k = 1; k <= 4; ++k) all.push_back(livestock::KindField(livestock::LivestockKinds()[k].gam));
  for (auto _ : state) {
    std::strcpy(platform::M().dos.printDir, print.c_str());
    livestock::LivestockLedgerPrint(all);
    state.PauseTiming();
    std::filesystem::remove_all(print);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Print)->Unit(benchmark::kMillisecond);

void BM_Posting(benchmark::State& state) {
  Farm farm;
  FarmBuild(farm, 400, 10000);
  Run(farm, kWagyu);
  for (auto _ : state) {
    state.PauseTiming();
    Run(farm, kWagyu);  // to the wait before the menu: not timed
    platform::ScriptClear();
    platform::ScriptLoad("grph\nkey t\nkey s\nenter\nenter\nquit\n");
    state.ResumeTiming();
    try {
      for (;;) livestock::EditRound();
    } catch (const platform::SessionEnd&) {
    }
  }
}
BENCHMARK(BM_Posting)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
