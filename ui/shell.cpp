// Program shell: start-up steps, key loop, program end and the hand-over.
#include "ui/shell.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/text.h"
#include "platform/dos.h"
#include "platform/session.h"
#include "platform/text.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace ui {

namespace {
std::function<void(int)> gProgramEndHandler;

void FixedCopy(char* dst, int width, const std::string& src) {
  const std::string field = base::FitField(src, width);
  std::memcpy(dst, field.data(), field.size());
}
}  // namespace

void ProgramEnd(int status) {
  if (gProgramEndHandler) gProgramEndHandler(status);
  if (status != 0) platform::CurrentExitKindSet(platform::ExitKind::Error);
  platform::RunExitHooks();
  std::exit(status);
}

void ProgramEndHandlerSet(std::function<void(int)> handler) { gProgramEndHandler = std::move(handler); }

void LibraryTablesAllocate() {
  MenuTablesAllocate();
  WindowTablesAllocate();
}

void ProgramStart() {
  MenuInit();
  WindowInit();
  MouseShow();
  FepControl("OFF");
  TextColorSet(7, 0);
}

void MenuBarFinish(const std::array<int, 7>& c) {
  MenuColorsSet(c[0], c[1], c[2], c[3], c[4], c[5], c[6]);
  MenuLayout();
  MenuShow();
}

void KeyLoop(const std::function<void(const std::string&)>& onKey, const std::function<void(int, int)>& onMenu) {
  for (;;) {
    const std::string k = MenuKey();
    if (k == "menu") {
      const int menu = MenuQuery(0);
      const int item = MenuQuery(1);
      onMenu(menu, item);
    } else if (!k.empty()) {
      onKey(k);
    }
  }
}

void HandOverTo(const std::string& programName) {
  int flag = 0;
  FileCheck(programName, flag);
  if (flag != -1) return;
  platform::CloseAll();
  platform::ProgramChain(programName);
}

std::string DataPath() { return platform::DataPath(); }

std::string EraName() { return std::string(platform::HandOver().eraName, 4); }

int FiscalYear() { return platform::HandOver().fiscalYear; }

std::string ManagerName() { return std::string(platform::HandOver().managerName, 16); }

int ChartSelection() { return platform::HandOver().chartSelection; }

void DataPathSet(const std::string& path) { platform::SetDataPath(path); }

void EraNameSet(const std::string& era) { FixedCopy(platform::HandOver().eraName, 4, era); }

void FiscalYearSet(int year) { platform::HandOver().fiscalYear = static_cast<int16_t>(year); }

void ManagerNameSet(const std::string& name) { FixedCopy(platform::HandOver().managerName, 16, name); }

void ChartSelectionSet(int selection) { platform::HandOver().chartSelection = static_cast<int16_t>(selection); }

void HandOverLastWordSet(int value) { platform::HandOver().unused2 = static_cast<int16_t>(value); }

int HandOverLastWord() { return platform::HandOver().unused2; }

}  // namespace ui
