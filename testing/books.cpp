#include "testing/books.h"

#include "platform/dos.h"
#include "platform/draw.h"
#include "platform/mouse.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "ui/shell.h"

namespace qevtest {

void BooksMachinePrepare(const std::filesystem::path& root) {
  std::filesystem::create_directories(root / "DATA");
  platform::DrawReset();
  platform::DriveMap('C', root.string());
  platform::ChDrive('C');
  platform::ChDir("\\");
  platform::ProgramDirSet("C:\\");
  platform::SetDataPath(kBooksDataPath);
  ui::EraNameSet(platform::Sj(u8"平成"));
  ui::FiscalYearSet(8);
  ui::ManagerNameSet(platform::Sj(u8"農業　太郎"));
  platform::MouseAttach(true);
  ui::LibraryTablesAllocate();
}

void RunToFirstWait(const std::function<void()>& body) {
  platform::ScriptClear();
  platform::ScriptWatchdog(true);
  try {
    body();
  } catch (const platform::SessionEnd&) {
  }
  platform::ScriptWatchdog(false);
}

void BooksTest::SetUp() {
  ProgramTest::SetUp();
  if (HasFatalFailure()) return;
  BooksMachinePrepare(dir_);
}

}  // namespace qevtest
