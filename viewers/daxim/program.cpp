/*
 * Runs the viewer from the arguments to the exit code. The options are parsed in a first pass over
 * the arguments, then a second file list feeds ShowItem one item at a time, with one DibHeader and
 * its reader shared by all pictures. The screen and the break flag are touched only once the
 * options are accepted, so the usage and help paths have nothing to undo. Ctrl-C at the polls and
 * key waits ends the loop, not the program, so the closing steps still run.
 */
#include "viewers/daxim/program.h"

#include <string>

#include "platform/console.h"
#include "viewers/daxim/draw.h"
#include "viewers/daxim/file_list.h"
#include "viewers/daxim/header.h"
#include "viewers/daxim/options.h"
#include "viewers/daxim/screen.h"

namespace daxim {

namespace {

constexpr int kExitRun = 0, kExitUsage = 1;

void Lines(std::initializer_list<const char*> lines) {
  for (const char* line : lines) platform::ConsoleWrite(std::string(line) + "\r\n");
}

// One item of the file list; false when the run stops after it.
bool ShowItem(DibHeader& picture, const FileList& list, const std::string& item, const BmpOptions& o) {
  // BmpOptionsParse has already taken the options, so this pass only steps over them.
  if (item[0] == '/') return true;
  // The list yields "*" for a name without a match and keeps the name it looked for in searched.
  if (item[0] == '*') {
    platform::ConsoleWrite(list.searched + " - not found\r\n");
    return true;
  }
  if (!DibHeaderRead(picture, item)) {
    platform::ConsoleWrite(item + " - not DIB file\r\n");
    return true;
  }
  if (o.i) {
    platform::ConsoleWrite(DibHeaderDumpText(picture));
    if (ConsoleCtrlCPoll()) return false;
    return !(o.k && ConsoleKeyWait());
  }
  if (!DibDisplayableTest(picture)) {
    platform::ConsoleWrite(item + " - cannot display\r\n");
    return true;
  }
  if (!o.t) platform::ConsoleWrite(DibCaptionText(picture));
  if (DibDraw(picture, o.v, o.x, o.y, o.f, o.mode) != kDrawn) {
    platform::ConsoleWrite("Failed!\r\n");
    return true;
  }
  // The poll has to come before the flush, which would throw a waiting Ctrl-C away.
  if (ConsoleCtrlCPoll()) return false;
  ConsoleKeyFlush();
  if (o.k && ConsoleKeyWait()) return false;
  if (o.c) BmpPlanesClear();
  return true;
}

}  // namespace

void BmpUsagePrint() {
  Lines({"", "書式 : DAXIM [<ｵﾌﾟｼｮﾝ>...][<ﾌｧｲﾙﾈｰﾑ>...]", "       DAXIM /? で詳細なヘルプメッセージを表示します."});
}

void BmpHelpPrint() {
  Lines({"",
         "名称  : DAXIM version 1.2",
         "機能  : DIB ファイル(拡張子.BMP)のグラフィックを表示します.",
         "        PC-9801(640×400ﾄﾞｯﾄ/4096色中16色)専用です.",
         "        (DIB ファイルは 2/16/256 色の圧縮なしのものに限ります.)",
         "書式  : DAXIM [<ｵﾌﾟｼｮﾝ>...][<ﾌｧｲﾙ名>...]",
         "ｵﾌﾟｼｮﾝ: /v[n:0-100]      明るさを変更します.",
         "        /x[n:-1000～639] 表示開始 X 座標を設定します(8単位).",
         "        /y[n:-1000～399] 表示開始 Y 座標を設定します.",
         "        /k    表示ごとにキー入力を待ちます.",
         "        /c    一画面ごとに消去します.",
         "        /t    テキストを表示しません.",
         "        /i    DIB ヘッダ情報を表示します.",
         "        /f    敷きつめて壁紙にします. /v 併用推奨.",
         "        /0    256 色画像表示・高速版",
         "        /1    256 色画像表示・通常版(ﾃﾞﾌｫﾙﾄ)",
         "        /2    256 色画像表示・2 画面切替(未実装)"});
}

int BmpViewerMain(int count, char** arguments) {
  DibHeader picture;
  DibReaderCreate(picture.reader);
  FileList list;
  FileListCreate(list, count, arguments, ".bmp");
  BreakState breakState;
  BreakStateCreate(breakState);

  BmpOptions o;
  // The first argument is the program name, so a count below 2 means that nothing was asked for.
  int parsed = count < 2 ? kOptionsUsage : BmpOptionsParse(count, arguments, o);
  if (parsed != kOptionsRun) {
    if (parsed == kOptionsHelp) BmpHelpPrint();
    else BmpUsagePrint();
    return kExitUsage;
  }
  if (o.t) {
    BmpTextClear();
    platform::ConsoleWrite("\x1b[>5h");
  }
  DibScreenInit();
  if (o.c) BmpPlanesClear();
  // Saving must come before BreakOff, or the restore at the end would put back 0 instead of the
  // earlier flag.
  BreakStateSave(breakState);
  BreakOff();
  for (std::string item; FileListBuild(list, item);)
    if (!ShowItem(picture, list, item, o)) break;
  if (o.t) platform::ConsoleWrite("\x1b[>5l\x1b[2J");
  ConsoleKeyFlush();
  BreakStateRestore(breakState);
  DibReaderDestroy(picture.reader);
  return kExitRun;
}

}  // namespace daxim
