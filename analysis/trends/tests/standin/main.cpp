// ZOVIMENU: a stand-in for the outside chart menu in the end-to-end runs.
// Started as ZOVI.EXE, it shows the chart code the trend chart handed back
// and ends the session.
#include <string>

#include "platform/text.h"
#include "ui/shell.h"

int main(int argc, char** argv) {
  return ui::ProgramMain(argc, argv, "ZOVI.EXE", [] {
    platform::Locate(1, 1);
    platform::Print("CHART=" + std::to_string(ui::ChartSelection()));
    ui::ProgramEnd(0);
  });
}
