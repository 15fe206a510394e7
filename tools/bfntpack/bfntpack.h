// Sprite patterns from text art into a BFNT pattern file, and pack members
// as the saver's pack reader reads them.
//
// Art files hold blocks "pattern N" followed by its rows, one hex digit a
// dot (0 transparent); a palette file holds lines "N R G B", levels 0-15.
// "#" starts a comment, blank lines are skipped.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bfntpack {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

struct Art {
  int width = 16, height = 16;
  Rgb palette[16];
  std::map<int, std::vector<std::string>> patterns;  // number -> rows of hex digits
};

// Adds the file's palette lines or patterns; false with a reason naming the
// file and line.
bool PaletteRead(const std::string& text, const std::string& name, Art& art, std::string& error);
bool PatternsRead(const std::string& text, const std::string& name, Art& art, std::string& error);
// The checks the saver's art must pass: entry 0 black, the patterns first to
// last each present, each with at least minDots dots of a colour that is not
// black.
bool ArtCheck(const Art& art, int first, int last, int minDots, std::string& error);

// The BFNT file: colour byte 83h (a palette, 4 bits a dot), the palette as
// blue, red, green with the level in the upper four bits, the patterns first
// to last.
std::string BfntBuild(const Art& art, int first, int last);

// The run-length coding of the pack: a byte equal to the one before it is
// followed by a count (0-255) of further copies.
std::string RunLengthEncode(const std::string& bytes);

struct MemberOptions {
  uint8_t type = 1;   // 0 stored, 1 run-length
  uint8_t flags = 0;  // bit 0 scrambled
  uint8_t key = 0;
  uint16_t time = 0, date = 0x5C21;  // 1 January 2026, 00:00
};
// A member: its 32-byte entry header and its stored bytes (coded, then
// scrambled when the flag is set).
std::string PackMember(const std::string& name, const std::string& bytes, const MemberOptions& options = {});

}  // namespace bfntpack
