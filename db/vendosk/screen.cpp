/*
 * Places, prints and clears text through the platform's calls and keeps no state of its own.
 */
#include "db/vendosk/screen.h"

#include "platform/text.h"

namespace vendosk {

void At(int row, int col, const std::string& text) {
  platform::Locate(row, col);
  platform::Print(text);
}

void Blank(int row, int blanks) { At(row, 1, std::string(size_t(blanks), ' ')); }

void EmptyLine() { platform::PrintLine(""); }

void ScreenClear() {
  // Window and colour come before Cls, so that it blanks the whole screen in 7 on 0.
  platform::ViewPrintReset();
  platform::Color(7, 0);
  platform::CursorShow(false);
  platform::Cls();
}

}  // namespace vendosk
