// Font requests, as FontLoad takes them ("N1/N2/N3", "TQEVGothic S10",
// "H16 B"): one request per font, separated by "/", and how a request is
// matched against the registered fonts.
//
// Letters in either case, blanks ignored outside a name: N number (taken at
// once when 1 to the registered count, no match otherwise), T face name (to
// the next "/", outer blanks off, at most 32 bytes, ASCII case ignored), F or
// P pitch, S point size, M display mode of S (84: 96x48 dots an inch; 87, 88
// and -1: 96x96; others: no font matches S), H pixel height, B best fit, R
// memory fonts only. A number is an optional sign and decimal digits.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace chart {

struct FontRequest {
  int number = 0;
  bool numberGiven = false;
  std::string name;  // empty: any face
  char pitch = ' ';  // 'F', 'P' or ' ' for either
  int points = 0;    // S; 0 when not asked
  int mode = -1;     // M
  int height = 0;    // H; 0 when not asked
  bool bestFit = false, memoryOnly = false;
  bool operator==(const FontRequest&) const = default;
};

// Parses the request that starts at pos, up to the next "/" or the end, and
// moves pos past it and its "/". Returns false on a syntax error (a letter
// that needs a number without one, a name that is empty or over 32 bytes, a
// sign after digits, any other character); the request then holds what came
// before the error.
bool FontSpecParse(std::string_view text, size_t& pos, FontRequest& out);

// What matching needs of a registered font.
struct FontCandidate {
  std::string_view face;
  int pixelWidth = 0;  // 0: proportional
  int points = 0, vertRes = 0, horizRes = 0, pixelHeight = 0;
  bool memory = false;
};

// The 1-based number of the font the request asks for, 0 for none: the first
// font matching name, pitch, memory and size exactly; with B, when none
// does, the first of those whose pitch matches with the nearest size.
int FontSpecMatch(const FontRequest& request, std::span<const FontCandidate> fonts);

}  // namespace chart
