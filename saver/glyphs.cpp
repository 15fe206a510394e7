/*
 * Turns a Shift-JIS text into the shared dot grid that Glyphs() hands out. Each character waits
 * for a retrace, comes from the font ROM into a 34-byte buffer, and has its bits spread to one
 * byte a dot in its own slot. A build writes just the slots of its own characters, so later slots
 * keep what an earlier text left.
 */
#include "saver/glyphs.h"

#include <cstring>

#include "base/sjis.h"
#include "platform/fontrom.h"
#include "platform/reset.h"
#include "platform/sjis.h"
#include "saver/vsync.h"

namespace saver {

namespace {

GlyphGrid g_glyphs;

void GlyphsReset() { std::memset(g_glyphs, 0, sizeof g_glyphs); }

[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("saver.glyphs", platform::ResetLayer::Program, GlyphsReset);

// INT 18h AH=14h into a buffer that starts with the BIOS's size word (width
// and height in units of 8 dots).
void FontRead(uint16_t code, uint8_t buffer[34]) {
  std::memset(buffer, 0, 34);
  int n = platform::FontRomRead(code, buffer + 2);
  buffer[0] = uint8_t(n == 32 ? 2 : 1);
  buffer[1] = 2;
}

}  // namespace

GlyphGrid& Glyphs() { return g_glyphs; }

int TextGlyphsBuild(const std::string& text) {
  int slot = 0;
  for (size_t i = 0; i < text.size(); ++slot) {
    const uint8_t b = uint8_t(text[i]);
    if (base::SjisIsLead(b) && i + 1 == text.size()) break;
    // Tested after the lone lead byte, so sixteen characters and a stray lead byte still give 16.
    // On -1 the sixteen slots are already overwritten.
    if (slot == kGlyphCharacters) return -1;
    uint8_t buffer[34];
    if (!base::SjisIsLead(b)) {
      VsyncWait();
      FontRead(uint16_t(0x2900 + b), buffer);
      for (int row = 0; row < 16; ++row)
        for (int x = 0; x < 16; ++x) g_glyphs[x][row][slot] = x >= 4 && x < 12 ? (buffer[2 + row] >> (11 - x)) & 1 : 0;
      ++i;
      continue;
    }
    const uint16_t jis = platform::SjisToJis(uint16_t(b << 8 | uint8_t(text[i + 1])));
    VsyncWait();
    if (jis)
      FontRead(jis, buffer);
    else
      std::memset(buffer, 0, sizeof buffer);
    for (int row = 0; row < 16; ++row)
      for (int x = 0; x < 16; ++x)
        g_glyphs[x][row][slot] = x < 8 ? (buffer[2 + 2 * row] >> (7 - x)) & 1 : (buffer[3 + 2 * row] >> (15 - x)) & 1;
    i += 2;
  }
  return slot;
}

}  // namespace saver
