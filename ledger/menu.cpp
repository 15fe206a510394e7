#include "ledger/menu.h"

#include <string>

#include "db/engine.h"
#include "ledger/checks.h"
#include "ledger/disposal.h"
#include "ledger/editing.h"
#include "ledger/ledger.h"
#include "ledger/limits.h"
#include "ledger/posting.h"
#include "ledger/print.h"
#include "ledger/screen.h"
#include "ledger/search.h"
#include "ledger/simulation.h"
#include "ui/menu.h"
#include "ui/shell.h"

namespace ledger {

namespace {

// A new base for the current row: recomputed and shown, stored with the
// row's next save.
void BaseFromMenu() {
  const int slot = Ledger().currentSlot;
  RowTotalsSubtract(slot);
  BaseChoiceDialog();
  RowRecompute(slot);
  RowRedraw(slot);
}

void KindLimitsFromMenu() {
  KindLimitDialog();
  KindLimitTableLoad();
  LedgerTotalsCompute();
  AmountsPageReturn();
}

// The checks leave both modes and the kind order behind them.
void ChecksFromMenu() {
  LedgerCheckRun();
  LedgerState& g = Ledger();
  db::IndexSet(kFileGenka, "NOIDX");
  g.SearchMode = false;
  g.KindTotalsMode = false;
  PutAt(24, 5, std::string(70, ' '));
  LedgerTotalsCompute();
  CurrentPageShow();
}

void SimulationFromMenu() {
  ui::MenuDisable();
  LedgerSimulate();
  LedgerTotalsCompute();
  AmountsPageReturn();
  ui::MenuEnable();
}

}  // namespace

ui::MenuTable LedgerMenuTable() {
  const std::string f1 = ui::ExtendedKey(ui::key::F1), f4 = ui::ExtendedKey(ui::key::F4),
                    f5 = ui::ExtendedKey(ui::key::F5);
  return {
      {1, 0, "ﾒﾆｭ1", 4},
      {1, 1, "S 集計", 1, [] { KindTotalsShow(Ledger().KindTotalsMode, false); }, f1},
      {1, 2, "K 検索", 1, [] { AssetSearch(false); }},
      {1, 3, "D 削除", 1, AssetDelete},
      {1, 4, "Q 終了", 1, ui::HandOver("QEV.EXE")},
      {1, 5, "A 出納簿", 1, ui::HandOver("PELMA.EXE")},
      {1, 6, "Z 整理記入", 1, ui::HandOver("TROFE.EXE")},
      {1, 7, "X 決算", 1, ui::HandOver("BOLDE.EXE")},
      {1, 8, "V 育成家畜台帳", 1, ui::HandOver("DORNU.EXE")},
      {1, 9, "B 育成果樹台帳", 1, ui::HandOver("WIMPA.EXE")},
      {1, 10, "C 仕訳チェック", 1, ui::HandOver("FESTO.EXE")},
      {2, 0, "ﾒﾆｭ2", 4},
      {2, 1, "Z 償却基礎の計算", 1, BaseFromMenu},
      {2, 2, "X 償却可能額の設定（種類別）", 1, KindLimitsFromMenu},
      {2, 3, "S 償却可能額の設定（１項目）", 1, [] { FieldGoTo(LedgerField::Limit); }, f4},
      {2, 4, "A 部門コード", 1, DepartmentCodesShow, f5},
      {3, 0, "T ﾃﾝｷ", 1},
      {3, 1, "A 整理記入に減価償却を転記", 1, DepreciationEntryPost},
      {3, 2, "Z 整理記入に廃用の計算＆転記", 1, DisposalEntryDialog},
      {4, 0, "P ﾌﾟﾘﾝﾄ", 1},
      {4, 1, "P 印刷", 1, PrintDialog},
      {5, 0, "HELP", 1},
      {5, 1, "H 入力のヘルプ", 1, LedgerHelpShow},
      {6, 0, "C ﾁｪｯｸ", 1},
      {6, 1, "Z 開始貸借＆総仕訳チェック", 1, ChecksFromMenu},
      {7, 0, "S ｼﾐｭﾚｰｼｮﾝ", 1},
      {7, 1, "S シミュレーション", 1, SimulationFromMenu},
  };
}

}  // namespace ledger
