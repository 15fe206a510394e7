// The printed cover: the title, the era, year and manager line, the sign's
// picture as bit-image bands through the printer port, and the list in three
// columns with the marks. Esc during the picture or the list stops the print
// at once (the page is neither finished nor ejected); the print job ends
// either way, and a printer that stopped taking bytes on the way is told in
// a message box (chart::PrintJobFinish).
#pragma once

#include <string>

namespace cover {

// "S: 表紙作成実行". Every unmarked mark becomes "　".
void CoverPrint();
// Returns once the printer BIOS reports the printer ready; until then its
// box stands again after every answer.
void PrinterReadyWait();

// A typed or handed-over text as the cover prints it: control bytes (00h-1Fh,
// 7Fh) as blanks, no lone lead byte at the end, every other byte as it is.
std::string CoverPrintText(const std::string& text);

}  // namespace cover
