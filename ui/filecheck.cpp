// FileCheck: before a hand-over, wait until the next program file is in the
// current directory, then close all files and show the loading line.
#include <vector>

#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace ui {

namespace {

// Runs one step; a disk that is not ready, or a media error, gives the
// notice box and the step again. False for any other error.
template <typename Step>
bool WithDiskRetry(Step step) {
  for (;;) {
    try {
      step();
      return true;
    } catch (const platform::BasicError& e) {
      if (e.number() != platform::kErrDiskNotReady && e.number() != platform::kErrDiskMedia)
        return false;
      MessageBox(1, "   　　  注　意　| |ディスクが準備されていません", 18, 20, 23, 50, "", "", "");
    }
  }
}

// Only an exact match counts, so a name in lower case or with a directory is
// never found.
bool Present(const std::string& fileName) {
  std::vector<platform::DirEntry> found;
  try {
    found = platform::DirList(fileName);
  } catch (const platform::BasicError& e) {
    if (e.number() == platform::kErrFileNotFound) return false;
    throw;
  }
  return !found.empty() && found.front().name == fileName;
}

}  // namespace

bool MissingFileAsk(const std::string& fileName) {
  return MessageBox(1, "  ファイルがありません | |" + fileName + " フアイル | |" + "実行　確認ボタン　　中止　ＥＳＣキー", 10, 20,
                    16, 60, "", "", "") != 0;
}

void FileCheck(const std::string& fileName, int& flag) {
  for (;;) {
    flag = 0;
    bool present = false;
    if (!WithDiskRetry([&] { present = Present(fileName); })) return;
    if (present) break;
    if (!MissingFileAsk(fileName)) return;
  }
  TextColorSet(7, 0);
  if (!WithDiskRetry([] { platform::CloseAll(); })) return;
  platform::Cls();
  TextColorSet(0, 6);
  platform::Locate(10, 30);
  platform::Print("フアイル読み込み中");
  TextColorSet(7, 0);
  flag = -1;
}

}  // namespace ui
