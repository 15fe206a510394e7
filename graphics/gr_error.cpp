/*
 * Runs a graphics operation and recovers from one kind of failure, a path that is not found.
 * GrGuard calls the operation, has GrTreeMake build the directories and copy the files, then calls
 * it again; other BasicErrors end in GrUnexpected. The two disk functions stand apart from this
 * path: they classify a drive error and ask whether to try again.
 */
#include "graphics/gr_error.h"

#include <cstdlib>

#include "graphics/field_edit.h"
#include "graphics/screen.h"
#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "ui/screen.h"

namespace graphics {

namespace {

constexpr const char* kSaverFolders[] = {"NURBAL", "KOPA8", "VELM2"};

void MkDirIfMissing(const std::string& dir) {
  try {
    platform::MkDir(dir);
  } catch (const platform::BasicError& e) {
    // 75: the name is taken; a directory of that name is what was wanted.
    if (e.number() != platform::kErrPathAccess) throw;
    platform::DirList(dir + "\\*.*");  // 76 when it is a file
  }
}

}  // namespace

void GrTreeMake(const std::string& p) {
  const std::string gr = p + "\\GR";
  MkDirIfMissing(gr);
  for (const char* folder : kSaverFolders) MkDirIfMissing(gr + "\\" + folder);
  // The folders must exist by now, since each copy names one as its target.
  for (const char* folder : kSaverFolders) {
    if (!platform::FileExists(p + "\\" + folder + ".EXE")) continue;
    for (const platform::DirEntry& e : platform::DirList(p + "\\" + folder + ".*"))
      if (!e.directory) platform::FileCopy(p + "\\" + e.name, gr + "\\" + folder);
  }
  if (platform::FileExists(p + "\\SAVER.DDD") && !platform::FileExists(gr + "\\SAVER.DAT"))
    platform::FileCopy(p + "\\SAVER.DDD", gr + "\\SAVER.DAT");
}

bool DiskError(int n) {
  return n == platform::kErrDeviceUnavailable || n == platform::kErrDiskNotReady || n == platform::kErrDiskMedia;
}

bool DiskRetryAsk(int n) {
  TextAt(17, 65, n == platform::kErrDiskMedia ? "ディスクの異常！" : "ディスクの準備？");
  TextAt(18, 65, "終了 ＥＳＣ");
  return ui::KeyWait() != key::Esc;
}

void GrUnexpected(const GrContext& context, int number) {
  platform::Color(7, 0);
  // Clears from column 1 because GrGuard's own message on this row starts at column 7, left of the
  // error text.
  TextAt(10, 1, std::string(65, ' '));
  TextAt(14, 10, std::string(65, ' '));
  TextAt(10, 10, 5, 0, "予期しないエラーです 終了します. エラーコード" + std::to_string(number));
  TextAt(14, 10, "なにかキーを押して下さい");
  platform::Color(7, 0);
  ui::KeyWait();
  context.unexpectedEnd(number);
  std::abort();  // the end does not return
}

void GrGuard(const GrContext& context, const std::function<void()>& op) {
  try {
    op();
    return;
  } catch (const platform::BasicError& e) {
    if (e.number() != platform::kErrPathNotFound) GrUnexpected(context, e.number());
  }
  // One handler covers both the building and the second run, so a second 76 ends the program
  // instead of building again. op starts over from its beginning and must bear being run twice.
  try {
    TextAt(10, 7, context.programDir + "の下に GR ディレクトリーがありませんので作成します");
    TextAt(11, 7, "このディレクトリーにグラフィックのデータファイルをＣｏｐｙします");
    GrTreeMake(context.programDir);
    TextAt(14, 20, "なにかキーを押して下さい");
    ui::KeyWait();
    op();
  } catch (const platform::BasicError& e) {
    GrUnexpected(context, e.number());
  }
}

}  // namespace graphics
