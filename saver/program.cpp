/*
 * Runs one session from command line to exit: take over the screen, read the arguments, animate,
 * then hand the screen back before printing any text. A bad argument or a failed pattern load only
 * sets a flag; nothing returns early, so the teardown in SaverMain runs either way. The settings
 * reach the animation through the shared Saver() state, so they are filled in before CatsInit.
 */
#include "saver/program.h"

#include <cmath>
#include <cstring>
#include <string>

#include "base/text.h"
#include "platform/doshandle.h"
#include "platform/graphics.h"
#include "platform/session.h"
#include "saver/bfnt.h"
#include "saver/cats.h"
#include "saver/glyphs.h"
#include "saver/graphics.h"
#include "saver/input.h"
#include "saver/vsync.h"

namespace saver {

namespace {

constexpr const char* kPatternMember = "NURBAL.BFT";

void KeysFlush() {
  while (KeyWaiting()) KeyRead();
}

void BlackPalette() {
  for (int i = 0; i < 16; ++i) PaletteEntrySet(i, 0, 0, 0);
}

void Print(const std::string& text) {
  std::string buffer = text;
  ConsoleStringPrint(buffer.data());
}

}  // namespace

int RepeatSwitch(const char* argument) {
  std::string s = base::AsciiUpper(argument);
  if (s.size() < 2 || s[1] != 'R') return kArgumentsUsage;
  long n = 0;
  // The cap stops a long digit string from overflowing yet still fails the range test: 99999 and
  // another 9 give 999999, held at 100000. Reading ends at the first non-digit, so "-R12x" gives
  // 12; "-R" alone leaves 0 and is refused.
  for (size_t i = 2; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) n = std::min(n * 10 + (s[i] - '0'), 100000L);
  return n >= 1 && n <= 10000 ? int(n) : kArgumentsUsage;
}

int SaverMain(int argc, char** argv) {
  // DOS names a program's own file in its first command-line word.
  const std::string programPath = platform::ProgramFilePath();

  VsyncHook();
  GraphicsStart();
  GraphicsPageSave(1);
  BlackPalette();
  VsyncWait();
  platform::OutPort(platform::port::TextGdcCommand, 0x0C);
  InputInit(0);
  DrawBankSet(0);
  DrawPageClear();
  DrawBankSet(1);
  DrawPageClear();
  DrawBankSet(0);

  SaverState& s = Saver();
  s.drawPage = 0;
  s.characters = 0;
  s.repeat = 0;
  SaverRandSeed(uint32_t(std::floor(platform::Timer())));

  bool usage = false, memory = false;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') {
      int repeat = RepeatSwitch(argv[i]);
      if (repeat == kArgumentsUsage)
        usage = true;
      else
        s.repeat = repeat;
    } else {
      s.characters = TextGlyphsBuild(argv[i]);
    }
  }
  if (s.characters <= 0) usage = true;
  if (!usage && BfntLoad(programPath, kPatternMember, 0, 1) < 1) memory = true;
  KeysFlush();
  if (!usage && !memory) {
    CatsInit();
    CatsAnimate();
  }

  BlackPalette();
  // Page 1 is cleared before GraphicsPageRestore puts its saved contents back; the other order
  // would wipe them.
  DrawBankSet(1);
  DrawPageClear();
  DrawBankSet(0);
  DisplayBankSet(0);
  DrawPageClear();
  GraphicsPageRestore();
  GraphicsEnd();
  VsyncUnhook();
  VsyncWait();
  platform::OutPort(platform::port::TextGdcCommand, 0x6B);

  Print("\x1b[32m\r\nポロテカ\x1b[m ver 1.0\r\n");
  if (usage)
    Print("\x1b[m\n  つかいかた: NURBAL [-R<繰り返し回数(1～10000)>] <文字列(16文字以内)>\r\n\n");
  else if (memory)
    Print("\x1b[m\n  空きメモリが足りないみたい。\r\n\n");
  KeysFlush();
  return 0;
}

}  // namespace saver
