#include "db/vendosk/repair.h"

#include <string>

#include "base/number.h"
#include "base/text.h"
#include "db/engine.h"
#include "db/tables.h"
#include "db/vendosk/der.h"
#include "db/vendosk/screen.h"
#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/handover.h"
#include "platform/session.h"
#include "platform/text.h"
#include "ui/lineinput.h"
#include "ui/screen.h"

namespace vendosk {

namespace {

constexpr int kFileJournal = 1;
const std::string kEsc = "\x1b";

// The indexes the books outside leave on the journal, in the order they are
// removed: {shown as, removed under}.
struct OutsideIndex {
  const char* shown;
  const char* removed;
};
// Only the first entry is shown in another case than it is removed under.
constexpr OutsideIndex kOutsideIndexes[] = {
    {"PRNIDX", "prnidx"}, {"TUKIDX", "TUKIDX"}, {"BUMIDX", "BUMIDX"}, {"KAMIDX", "KAMIDX"}, {"BIKIDX", "BIKIDX"},
    {"TEKIDX", "TEKIDX"}, {"CHKIDX", "CHKIDX"}, {"BUIDX", "BUIDX"},   {"kodidx", "kodidx"},
};

class Repair {
 public:
  [[noreturn]] void Run();

 private:
  // Where the handler sends the repair after an error.
  enum class After { Retry, End };
  After Handle(const platform::BasicError& e);
  std::string Directory();
  void Refuse();
  void Work(const std::string& dir);
  void Listed(const std::string& text, int colour);
  [[noreturn]] void End();

  std::string handOnPath_;  // line 4 of QEV.DER
  // Turns to the error status when Handle gives up or the closing in End fails.
  int status_ = platform::kExitNormal;
};

void Repair::Run() {
  ScreenClear();
  At(1, 20, "TOU.DAT のＰＲＮＩＤＸ  削除システム");
  At(4, 5, "ＱＥＶのデータファイルでインデックスが残っているためにデータファイルが");
  At(6, 5, "オープンできないエラー処理");
  At(8, 10, "総勘定元帳が開かない、出納簿、掛け帳の検索で、転記チェックが開かない");
  At(10, 10, "経営分析で");
  At(12, 10, "次のエラーメッセージが出た場合に有効です");
  At(14, 12, "Duplicate definition");
  At(16, 10, "実行--リターン　　　　中止--ＥＳＣ　　　　キーを押す");
  if (ui::KeyWait() == kEsc) End();
  Blank(16, 55);

  for (;;) {
    try {
      Work(Directory());
      break;
    } catch (const platform::BasicError& e) {
      if (Handle(e) == After::End) End();
      Blank(18, 50);
      // The rollback comes before the closing, because closing a file commits what is pending.
      db::Rollback();
      try {
        // An error while closing is dropped; the next pass opens everything anew.
        platform::CloseAll();
      } catch (const platform::BasicError&) {
      }
    }
  }
  platform::ViewPrintReset();
  At(18, 5, "終了します。ＱＥＶ を起動して下さい");
  ui::KeyWait();
  End();
}

std::string Repair::Directory() {
  DerItems der;
  if (DerRead(der)) {
    handOnPath_ = der[3];
    if (platform::FileExists(der[0] + db::kTouDat)) return der[0];
    Refuse();
  }
  for (;;) {
    platform::Locate(16, 4);
    const std::string dir = base::Trim(ui::LineRead("TOU.DAT のあるフルパスを入れて下さい"));
    if (platform::FileExists(dir + db::kTouDat)) return dir;
    Refuse();
  }
}

// Returns for another try. Esc ends the program here with the normal status, without the hand-over
// in End.
void Repair::Refuse() {
  Blank(16, 75);
  At(18, 4, "間違いです再度フルパスの入力（ディレクトリーでは最後に \\マークを）");
  At(20, 4, "中止－ＥＳＣ 　   実行－リターン");
  if (ui::KeyWait() == kEsc) platform::ProgramEnd(platform::kExitNormal);
}

void Repair::Work(const std::string& dir) {
  Blank(18, 70);
  Blank(20, 50);
  At(16, 4, "TOU.DATのパス　");
  platform::Color(5, 0);
  platform::Print(dir + db::kTouDat + "                  ");
  platform::Color(7, 0);
  platform::ViewPrint(5, 18);

  db::TableOpen(dir + db::kTouDat, "GENKIN", kFileJournal, db::kGenkinLayout);
  for (const OutsideIndex& index : kOutsideIndexes) {
    try {
      db::IndexDrop(kFileJournal, index.removed);
    } catch (const platform::BasicError& e) {
      // A missing index is an expected case and the loop goes on; any other error leaves Work for
      // the handler in Run.
      if (e.number() != platform::kErrIndexNotFound) throw;
      // Listed as a removal is, within the scrolling lines.
      Listed(std::string("TOU.DATの　") + index.shown + "　は設定してありません", 7);
      continue;
    }
    Listed(std::string("TOU.DATの　") + index.shown + "　を削除しました", 5);
  }
}

void Repair::Listed(const std::string& text, int colour) {
  EmptyLine();
  platform::Color(colour, 0);
  At(18, 5, text);
  platform::Color(7, 0);
  EmptyLine();
}

// Only write protection and a drive that is not ready can be put right by the user, so only these
// offer a retry; the other errors end the repair.
Repair::After Repair::Handle(const platform::BasicError& e) {
  platform::Color(5, 0);
  platform::ViewPrintReset();
  const int n = e.number();
  After after = After::End;
  switch (n) {
    case platform::kErrAdvancedFeature: At(18, 5, "PROISAMD.EXE が常駐しておりません。常駐して下さい"); break;
    case platform::kErrDatabaseDamaged:
      At(18, 5, "データファイルに問題があります。ＱＥＶメインで修復措置をして下さい");
      break;
    case platform::kErrPermissionDenied:
      At(18, 5, "ファイル、ディスクが書込み禁止です");
      after = After::Retry;
      break;
    case platform::kErrDiskNotReady:
    case platform::kErrDeviceUnavailable:
      At(18, 5, "ドライブ、ディスクが準備されておりません");
      after = After::Retry;
      break;
    default: At(18, 5, "予期しないエラーです" + base::Str(n)); break;
  }
  // Esc at a retry question gives up instead.
  if (ui::KeyWait() == kEsc) after = After::End;
  if (after == After::End) status_ = platform::kExitUntrappedError;
  return after;
}

void Repair::End() {
  platform::ViewPrintReset();
  try {
    db::FileClose();
  } catch (const platform::BasicError& e) {
    // Called for its message only, as the program ends either way; the status is set separately
    // because Handle leaves it alone when it answers Retry.
    Handle(e);
    status_ = platform::kExitUntrappedError;
  }
  if (platform::FileExists(platform::kMainMenuProgram)) {
    if (!handOnPath_.empty()) platform::SetDataPath(handOnPath_);
    platform::ProgramChain(platform::kMainMenuProgram);
  }
  At(20, 5, "QEV.EXEファイルがない。ＤＯＳに帰ります");
  // Reached only without the main menu program; only here is the status passed on.
  platform::ProgramEnd(status_);
}

}  // namespace

void RepairRun() {
  Repair repair;
  repair.Run();
}

}  // namespace vendosk
