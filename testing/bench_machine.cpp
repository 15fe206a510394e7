/*
 * Resets the global state of engine, DOS, machine, session and drawing first, and only then sets
 * drive, directories and hand-over values, so that nothing from an earlier run reaches the next
 * one.
 */
#include "testing/bench_machine.h"

#include "db/engine.h"
#include "platform/dos.h"
#include "platform/draw.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "ui/shell.h"

namespace qevtest {

void BenchMachineOn(const std::filesystem::path& dir, const std::string& dataPath) {
  db::EngineReset();
  platform::DosReset();
  platform::MachineCreatePrivate();
  platform::SessionReset();
  platform::DrawReset();
  // The mapping comes before C: is made current and its root selected.
  platform::DriveMap('C', dir.string());
  platform::ChDrive('C');
  platform::ChDir("\\");
  platform::ProgramDirSet("C:\\");
  platform::SetDataPath(dataPath);
  ui::EraNameSet(platform::Sj(u8"平成"));
  ui::FiscalYearSet(8);
  ui::ManagerNameSet(platform::Sj(u8"農業　太郎"));
  platform::MouseAttach(true);
}

}  // namespace qevtest
