// DAXIM's run: options, the file list shown picture by picture, the end.
#pragma once

namespace daxim {

// The run over the command line; the exit code (0 after a run, 1 after the
// usage or the help text). The last picture stays on the graphics screen.
int BmpViewerMain(int count, char** arguments);

void BmpUsagePrint();
void BmpHelpPrint();

}  // namespace daxim
