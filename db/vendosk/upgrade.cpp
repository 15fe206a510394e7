// The upgrade's start, its data directory, the ten blocks, the error handler
// and the end.
#include "db/vendosk/upgrade.h"

#include <algorithm>
#include <vector>

#include "base/number.h"
#include "db/engine.h"
#include "db/tables.h"
#include "db/vendosk/der.h"
#include "db/vendosk/screen.h"
#include "db/vendosk/upgrade_steps.h"
#include "platform/dos.h"
#include "platform/handover.h"
#include "platform/session.h"
#include "platform/text.h"
#include "ui/lineinput.h"
#include "ui/screen.h"

namespace vendosk {

// Leads the operator from the title screen through the choice of the data directory to a fixed
// list of blocks, then hands over to the main menu. PathChoose must settle path_ before the blocks
// run, since BlockRun builds its file names from it. Database work goes through Guarded, which on
// an error asks Handle whether to retry the operation or pass over it; otherwise Handle ends the
// program. BlockRun and Handle share name_ for the messages, and Handle leaves word in
// summaryIndexed_ that the data set was upgraded before, which AfterSummary reads.
struct Upgrade::Block {
  // A table of the block: opened under its file number, then every index
  // the catalogue gives it created, each shown under its name in `shown`
  // (the last name stays for the indexes after it).
  struct Table {
    const char* layoutName;
    const char* dbFile;
    int fileNo;
    // Needs at least one name: BlockRun takes front() and size() - 1 without a check.
    std::vector<const char*> shown;
  };
  const char* name;
  std::vector<Table> tables;
  void (Upgrade::*then)() = nullptr;  // before the block closes its files
};

void UpgradeRun() {
  Upgrade upgrade;
  upgrade.Run();
}

void Upgrade::Run() {
  ScreenClear();
  At(1, 5, "ＱＥＶ農業簿記　Ｖｅｒ．０５");
  At(3, 10, "ＩＳＡＭデータベース　テーブル＆ＩＮＤＥＸ作成プログラム");
  At(7, 3, "バージョンアップに伴って新しくテーブルとＩＮＤＥＸを作成します");
  platform::Color(6, 0);
  At(9, 3, "Ｖｅｒ．０１～→Ｖｅｒ．０５　アップ");
  platform::Color(7, 0);
  At(11, 5, "実行　１　　　中止　２　　入力して下さい");
  platform::Locate(11, 47);
  // Only the value 2 leaves here; every other key starts the upgrade. End does not return.
  if (base::Val(ui::KeyWait()) == 2) End(false);

  Blank(9, 75);
  Blank(11, 75);
  PathChoose();

  Blank(10, 70);
  At(12, 5, "ＱＥＶ 農業簿記のテーブル＆ＩＮＤＥＸ作成中            ");
  Blank(23, 75);
  Blank(24, 75);
  for (const Block& b : Blocks()) BlockRun(b);
  End(true);
}

std::string Upgrade::PathAsk() {
  At(10, 4, "『SUI.DAT』 ファイルのあるドライブ及びディレクトリーのフルパス名を");
  At(12, 4, "入力して,『SUI.DAT』ファイルをセットして下さい         ");
  Blank(15, 70);
  Blank(23, 75);
  platform::Locate(15, 5);
  return ui::LineRead("パス名");
}

// The path from QEV.DER is accepted with any key but 2. Both it and a typed path then pass the
// same SUI.DAT test.
void Upgrade::PathChoose() {
  DerItems der;
  if (Guarded([&] { return DerRead(der); })) {
    path_ = der[0];
    At(10, 4, "『SUI.DAT』のあるパス名は" + path_);
    At(12, 4, "で間違いありませんか ＹＥＳ 1　 ＮＯ 2  キーを押す");
    if (ui::KeyWait() == "2") path_ = PathAsk();
  } else {
    path_ = PathAsk();
  }
  // Path and file name are joined as they stand, so path_ must end in "\": C:\DATA would be looked
  // for as C:\DATASUI.DAT and refused.
  while (!platform::FileExists(path_ + db::kSuiDat)) {
    At(23, 5, path_ + "に『SUI.DAT』がありません。やり直し！");
    RunOrStop();
    path_ = PathAsk();
  }
  // Set only after the loop, so a refused directory does not become the session's data path.
  platform::SetDataPath(path_);
}

// Serves both the path question and the error handler. Only the value 1 returns to the caller; any
// other key ends the program with the normal status, even when an error led here.
void Upgrade::RunOrStop() {
  Blank(24, 70);
  At(24, 5, "実行　１　　　中止　２　　入力して下さい");
  const std::string k = ui::KeyWait();
  Blank(24, 70);
  if (base::Val(k) == 1) return;
  EmptyLine();
  Stop(platform::kExitNormal);
}

void Upgrade::BlockRun(const Block& block) {
  At(18, 5, std::string(block.name) + "作成中　フロッピーは抜かないで下さい");
  for (const Block::Table& t : block.tables) {
    // The result is used without a null check, so each layoutName in Blocks() must be in the
    // catalogue.
    const db::TableDef& def = *db::TableDefFind(t.layoutName);
    name_ = t.shown.front();
    // Passing def.table as the opening name is what allows Handle to delete and remake a table.
    // The index creation below passes none, so a type mismatch there ends the run and the rows
    // stay.
    Guarded([&] { db::TableOpen(path_ + t.dbFile, def.table, t.fileNo, *def.layout); }, def.table);
    for (size_t i = 0; i < def.indexes.size(); ++i) {
      const db::IndexDef& index = def.indexes[i];
      // Set before the call because Handle prints it. With one shown name and four indexes, i = 3
      // gives min(3, 0) = 0, so the one name serves all four.
      name_ = t.shown[std::min(i, t.shown.size() - 1)];
      Guarded([&] { db::IndexCreate(t.fileNo, index.name, index.unique, index.columns); });
    }
  }
  if (block.then) (this->*block.then)();
  Guarded([] { db::FileClose(); });
}

// The flag can only have been set while this block's own index was being created, just before this
// call. On a first run that creation succeeds, and the names are left alone.
void Upgrade::AfterSummary() {
  if (summaryIndexed_) NamesCorrect();
}

void Upgrade::AfterTemplates() {
  // The review opens the journal under KANTAN2's number.
  Guarded([] { db::FileClose(1); });
  Review014();
}

// Retry makes Guarded run the same operation again; Next makes it return an empty result of the
// operation's type, which for an index creation simply moves on to the next index.
Upgrade::Resume Upgrade::Handle(const platform::BasicError& e, const char* opening) {
  const int n = e.number();
  const char* retried = nullptr;
  switch (n) {
    case platform::kErrDeviceUnavailable: retried = "デバイスが準備されていません"; break;
    case platform::kErrPermissionDenied: retried = "ファイル、デスクが書込み禁止です"; break;
    case platform::kErrDiskNotReady: retried = "ディスクが準備されていません"; break;
    case platform::kErrDiskMedia: retried = "ディスクが異常です"; break;
    case platform::kErrDatabaseDamaged: retried = "データベースの修復が必要です"; break;
    default: break;
  }
  if (retried) {
    At(23, 5, retried);
    RunOrStop();
    return Resume::Retry;
  }
  if (n == platform::kErrDuplicateDefinition) {
    Blank(18, 70);
    Blank(23, 70);
    At(23, 5, "すでに" + name_ + "のＩＮＤＥＸが作成されています ");
    // Must match the shown name in Blocks() letter for letter. If only one of the two were
    // changed, the flag would stay false and the name corrections would be skipped without a
    // message.
    if (name_ == "MURVELTBL NOIDX") summaryIndexed_ = true;
    return Resume::Next;
  }
  if (n == platform::kErrTypeMismatch || n == platform::kErrTableLayout) {
    // Made anew, rows lost, only the two tables whose columns changed
    // between the versions, and each only once: any other table (or a
    // second failure) would lose its rows for nothing.
    const bool wimpa = opening && db::NameEquals(opening, "DORNUIWIMPA") && !wimpaRecreated_;
    const bool kantan = opening && db::NameEquals(opening, "KANTAN2") && !kantanRecreated_;
    if (wimpa || kantan) {
      Blank(18, 70);
      Blank(23, 70);
      if (wimpa) {
        // Marked before the retry: if the new open fails in the same way, the test above is false
        // and the run ends as an unexpected error instead of deleting again.
        wimpaRecreated_ = true;
        At(23, 5, "テーブルの列の型が違います新たに作り直します 何かキーを押して下さい");
        At(24, 5, "育成果樹のデータが消えます新たに作り直して下さい");
      } else {
        kantanRecreated_ = true;
        At(23, 5, "簡単入力が変りました。現在の登録は削除します。");
        At(24, 5, "f.4で登録し直してください  何かキーを押してください");
      }
      ui::KeyWait();
      Blank(23, 75);
      Blank(24, 75);
      // The deletion has its own error handling and names no table, so it cannot come back into
      // this branch. The Retry after it repeats the open, which makes the table with the current
      // columns.
      Guarded([&] { db::TableDelete(path_ + db::kSuiDat, opening); });
      return Resume::Retry;
    }
  }
  if (n == platform::kErrAdvancedFeature) {
    Blank(18, 70);
    At(23, 5, "PROISAMD.EXE が常駐していません 終了します 何かキーを押して下さい");
  } else {
    At(24, 5, "予期しないエラーです　終了します　何かキーを押して下さい");
    At(25, 5, base::Str(n) + " エラーコード");
  }
  ui::KeyWait();
  Stop(platform::kExitUntrappedError);
}

void Upgrade::Stop(int status) {
  // Nothing half done stays: only the name corrections write rows, and
  // they are undone as one when they fail.
  db::Rollback();
  // A plain try instead of Guarded: Handle may itself call Stop, and an error in closing must not
  // keep the program from ending.
  try {
    db::FileClose();
  } catch (const platform::BasicError&) {
  }
  platform::ProgramEnd(status);
}

// Reached both after the last block and from the refusal on the first screen, which skips the
// closing texts. Either way the main menu is started if its file is found.
void Upgrade::End(bool withTexts) {
  if (withTexts) {
    Blank(23, 75);
    Blank(24, 75);
    Blank(18, 70);
    Blank(12, 70);
    At(18, 5, "   テーブルおよびＩＮＤＥＸを作成しました");
    At(20, 5, "Ｖｅｒ．０５が使用できます　終了します 何かキーを押して下さい");
    ui::KeyWait();
  }
  if (platform::FileExists(platform::kMainMenuProgram))
    Guarded([] { platform::ProgramChain(platform::kMainMenuProgram); });
  At(23, 5, "QEV.EXE がありません。メインメニューに戻れません。終了します");
  ui::KeyWait();
  platform::ProgramEnd(platform::kExitNormal);
}

// Three tables open their file in lower case, as the outside programs that
// use them do.
const std::vector<Upgrade::Block>& Upgrade::Blocks() {
  // File numbers need to differ only within a block, because BlockRun closes the files after each
  // one: number 1 serves four blocks, while sikinguri and sikintansyuku are open together as 2 and
  // 1.
  static const std::vector<Block> blocks = {
      {"bukatbl", {{"bukamoku", "sui.dat", 8, {"bukatbl"}}, {"tekbik", "sui.dat", 9, {"tebitbl"}}}},
      {"WIMPATBL", {{"DORNUIWIMPA", db::kSuiDat, 22, {"WIMPATBL NOIDX", "WIMPATBL BUMIDX"}}}},
      {"ROUTBL", {{"ROUDOU", db::kSuiDat, 24, {"ROUTBL"}}}},
      {"KISYUTBL", {{"KISYUTYOBOKAKAKU", db::kSuiDat, 23, {"KISYUTBL"}}}},
      {"KEIEITBL", {{"KEIEIKEISUU", db::kSuiDat, 1, {"KEIEITBL"}}}},
      {"tanatbl", {{"giskenosi", db::kSuiDat, 1, {"tanatbl"}}}},
      {"kingritbl", {{"sikinguri", db::kSuiDat, 2, {"kingritbl"}}, {"sikintansyuku", "sui.dat", 1, {"kingritbl"}}}},
      {"MURVELTBL", {{"BUNSEKISOUKATU", db::kTouDat, 3, {"MURVELTBL NOIDX"}}}, &Upgrade::AfterSummary},
      {"einotbl", {{"einokeikaku", db::kSuiDat, 4, {"EINOTBL NENIDX"}}}},
      {"kantbl", {{"KANTAN2", db::kSuiDat, 1, {"kamIDX", "NOIDX"}}}, &Upgrade::AfterTemplates},
  };
  return blocks;
}

}  // namespace vendosk
