/*
 * Prepares the session a bookkeeping program starts from and reads its books back as text.
 * BooksSessionSet is the common part: the benchmark entry calls it after a full reset and the
 * drive mapping, the test fixture after its base class has set up the machine.
 */
#include "testing/books.h"

#include "db/engine.h"
#include "db/fixture.h"
#include "db/tables.h"
#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/draw.h"
#include "platform/mouse.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "testing/machine_test.h"
#include "ui/shell.h"

namespace qevtest {

void BooksSessionSet(const std::string& dataPath) {
  platform::DrawReset();
  platform::ChDrive('C');
  platform::ChDir("\\");
  platform::ProgramDirSet("C:\\");
  const std::string dir = dataPath.substr(0, dataPath.find_last_not_of('\\') + 1);
  try {
    // Serves only as a test for existence: the path is not used, and an error leads to making the
    // directory.
    platform::HostPath(dir);
  } catch (const platform::BasicError&) {
    platform::MkDir(dir);
  }
  platform::SetDataPath(dataPath);
  ui::EraNameSet(platform::Sj(u8"平成"));
  ui::FiscalYearSet(8);
  ui::ManagerNameSet(platform::Sj(u8"農業　太郎"));
  platform::MouseAttach(true);
  ui::LibraryTablesAllocate();
}

void BooksMachineFresh(const std::string& hostDir, const std::string& dataPath) {
  ResetAll();
  platform::DriveMap('C', hostDir);
  BooksSessionSet(dataPath);
  ui::ProgramEndHandlerSet([](int status) { throw ui::ProgramEnded{status}; });
}

void BooksTest::SetUp() {
  ProgramTest::SetUp();
  // A fatal failure in the base SetUp returns from that function only, so it has to be asked for
  // here.
  if (HasFatalFailure()) return;
  BooksSessionSet(kBooksDataPath);
}

std::string BooksDump(const std::string& dataPath) {
  db::EngineReset();
  std::string s;
  for (const char* file : {db::kSuiDat, db::kTouDat}) {
    const std::string path = dataPath + file;
    for (const std::string& table : db::StoredTables(path)) s += db::FixtureDump(path, table);
  }
  db::EngineReset();
  return s;
}

}  // namespace qevtest
