// RASTO on a large year: the load, the income statement and the balance
// sheet (goal: under 0.2 s at scale 4, growing linearly with the scale), and
// building and sending the F.1/F.4 job with 80 receipts rows and the F.3
// job to a job file (goal: under 20 ms each).
//
// Scale k: KYUNENTOROKU 2 x 100k rows, giskenosi 1 250k, TROFE 750k rows
// over GENKIN 7 500k lines; scale 4 is the goal's size. The books tie, so
// no message box waits for a key.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "db/engine.h"
#include "db/tables.h"
#include "platform/dos.h"
#include "platform/draw.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/printer.h"
#include "platform/reset.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "statements/statements.h"
#include "testing/books.h"
#include "ui/dialog.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace {

const char* const kData = "C:\\DATA\\";
using base::Money;

struct Farm {
  std::filesystem::path dir;
};

void MachineFresh(const std::filesystem::path& dir) {
  platform::ModulesReset();
  platform::MachineCreatePrivate();
  platform::DriveMap('C', dir.string());
  qevtest::BooksSessionSet(kData);
  std::strcpy(platform::M().dos.printDir, (dir / "print").c_str());
}

void Open(const std::string& file, const char* name, int fileNo) {
  const db::TableDef* def = db::TableDefFind(name);
  db::TableOpen(std::string(kData) + file, def->table, fileNo, *def->layout);
  for (const db::IndexDef& i : def->indexes) db::IndexCreate(fileNo, i.name, i.unique, i.columns);
}

std::string Code(int v) {
  char b[4];
  std::snprintf(b, sizeof b, "%03d", v);
  return b;
}

void FarmBuild(Farm& farm, int k) {
  char tmpl[] = "/tmp/qevrastobenchXXXXXX";
  if (!mkdtemp(tmpl)) std::abort();
  farm.dir = tmpl;
  std::filesystem::create_directories(farm.dir / "DATA");
  MachineFresh(farm.dir);
  Open(db::kTouDat, "NOVARTAISYAKU", 1);
  Open(db::kSuiDat, "KYUNENTOROKU", 2);
  Open(db::kSuiDat, "giskenosi", 3);
  Open(db::kTouDat, "GENKIN", 4);
  Open(db::kTouDat, "TROFE", 5);
  Open(db::kTouDat, "bunaomodo", 6);
  const Money capital = Money::Yen(10000000);
  auto novar = [](const std::string& code, Money kar, Money kas) {
    db::Record r(db::kNovartaisyakuLayout);
    r.SetStr("KOD", code);
    r.SetAmount("KAR", kar);
    r.SetAmount("KAS", kas);
    db::RecordInsert(1, r);
  };
  novar("000", capital, {});
  novar("400", {}, capital);

  // Section 1 of year 8 and the same rows as section 2 of year 7.
  for (int section = 1; section <= 2; ++section) {
    int no = 0;
    Money income, owners;
    auto year = [&](const std::string& code, const char8_t* name, Money kin) {
      db::Record r(db::kKyunentorokuLayout);
      r.SetI16("KYUNO", int16_t(section));
      r.SetI16("NO", int16_t(++no));
      r.SetI16("NEN", int16_t(section == 1 ? 8 : 7));
      r.SetStr("KOD", code);
      r.SetStr("KAM", platform::Sj(name));
      r.SetAmount("KIN", kin);
      db::RecordInsert(2, r);
    };
    const int rows = 100 * k;
    for (int i = 0; i < rows - 4; ++i) {
      Money kin;
      if (i < 80) {  // the receipts, one row each
        kin = Money::Yen(-100000 - 1000 * i);
        year(Code(500 + i), u8"販売収入", kin);
        income -= kin;
      } else if (i % 3 != 0) {  // expenses of added rows
        static const int expense[] = {600, 620, 630, 660, 640, 670, 700, 710, 720, 740, 750, 760, 770, 790};
        kin = Money::Yen(100 + i);
        year(Code(expense[i % 14]), u8"経費", kin);
        income -= kin;
      } else {  // the owner's accounts, both ways
        kin = Money::Yen(i % 2 ? 500 + i : -300 - i);
        year(Code(i % 2 ? 981 + i % 18 : 901 + i % 28), u8"事業主", kin);
        owners += kin;
      }
    }
    const Money misc = Money::Yen(-50000);
    year("580", u8"雑収入", misc);
    income -= misc;
    const Money surplus = income - owners;
    year("000", u8"現金", capital + surplus);
    year("400", u8"元入金", -capital);
    year("400", u8"当期経済余剰", surplus);
  }
  for (int i = 1; i <= 1250 * k; ++i) {
    db::Record g(db::kGiskenosiLayout);
    g.SetI16("NO", int16_t(i));
    g.SetI16("NEN", int16_t(8 + i % 2));
    g.SetStr("KOD", Code(500 + i % 80));
    g.SetI16("KUB", int16_t(1 + i % 3 / 2));
    g.SetAmount("RYO", Money::Yen(1 + i % 7));
    g.SetAmount("TAN", Money::FromDouble(99.5));
    db::RecordInsert(3, g);
  }
  for (int i = 1; i <= 7500 * k; ++i) {
    db::Record j(db::kGenkinLayout);
    j.SetI16("NO", int16_t(i));
    j.SetStr("KAM", Code(i % 10 < 4 ? 500 + i % 79 : 600 + i % 100));
    j.SetAmount("NYU", Money::Yen(10));
    j.SetStr("GAM", platform::Sj(u8"整理記入"));
    db::RecordInsert(4, j);
    if (i % 10 == 0) {
      db::Record t(db::kTrofeLayout);
      t.SetI16("NO", int16_t(i));
      t.SetI16("SNO", int16_t(i / 100));
      t.SetStr("MID", platform::Sj(i % 20 == 0 ? u8"家事消" : u8"減価償"));
      db::RecordInsert(5, t);
    }
  }
  db::FileClose();
  db::EngineReset();
}

// The program's tables open and its screen set up, as after start-up.
void ProgramFresh(const Farm& farm) {
  MachineFresh(farm.dir);
  ui::ProgramEndHandlerSet([](int status) { throw ui::ProgramEnded{status}; });
  ui::LibraryTablesAllocate();
  ui::ProgramStart();
  statements::StatementTablesOpen();
}

void Compute() {
  statements::StatementsCompute();
  statements::IncomeStatementCompute();
  statements::BalanceSheetCompute();
}

void BM_LoadAndStatements(benchmark::State& state) {
  Farm farm;
  FarmBuild(farm, int(state.range(0)));
  ProgramFresh(farm);
  for (auto _ : state) Compute();
  if (statements::Statements().receipts.size() != 80) state.SkipWithError("the receipts are not 80 rows");
  state.SetComplexityN(state.range(0));
  db::EngineReset();
  std::filesystem::remove_all(farm.dir);
}
BENCHMARK(BM_LoadAndStatements)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_PrintJob(benchmark::State& state) {
  Farm farm;
  FarmBuild(farm, 4);
  ProgramFresh(farm);
  Compute();
  const int page = int(state.range(0));
  for (auto _ : state) {
    statements::StatementsJobSend(page);
    platform::PrinterJobEnd();
  }
  db::EngineReset();
  std::filesystem::remove_all(farm.dir);
}
// Page 1 (F.1 with F.4) and page 3 (F.3).
BENCHMARK(BM_PrintJob)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
