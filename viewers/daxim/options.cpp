/*
 * Turns the command line into a BmpOptions and one of three results. The parser walks a file list
 * of its own, which hands a leading "-" over as "/", and lets a later option overwrite an earlier
 * one. Help and unknown letters end the walk at once, so whichever comes first decides, while the
 * number ranges wait until the end.
 */
#include "viewers/daxim/options.h"

#include <string>

#include "base/text.h"
#include "viewers/daxim/file_list.h"

namespace daxim {

namespace {

// Leading blanks, a sign, digits; no digits give 0; the value wraps to 16 bits.
int16_t Number(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint16_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = uint16_t(value * 10 + (text[i] - '0'));
  // The sign is applied in 16 bits: "-16" becomes 65520, which reads back as -16.
  return int16_t(negative ? uint16_t(-value) : value);
}

}  // namespace

int BmpOptionsParse(int count, char** arguments, BmpOptions& o) {
  FileList list;
  FileListCreate(list, count, arguments, ".$$$");
  for (std::string item; FileListBuild(list, item);) {
    if (item.empty() || item[0] != '/') continue;  // a file, looked up and passed over
    char letter = item.size() > 1 ? base::AsciiLower(item[1]) : '\0';
    bool on = !(item.size() > 2 && item[2] == '-');
    switch (letter) {
      case '0': o.mode = Mode256::Fast; break;
      case '1': o.mode = Mode256::Normal; break;
      case '2': o.mode = Mode256::TwoScreen; break;
      case '?': return kOptionsHelp;
      case 'c': o.c = on; break;
      case 'f': o.f = on; break;
      case 'i': o.i = on; break;
      case 'k': o.k = on; break;
      case 't': o.t = on; break;
      case 'v': o.v = Number(item.substr(2)); break;
      case 'x': o.x = Number(item.substr(2)); break;
      case 'y': o.y = Number(item.substr(2)); break;
      default: return kOptionsUsage;
    }
  }
  // Only the final values count, so "/x700 /x8" is accepted with x at 8.
  if (o.v < 0 || o.v > 100 || o.x < -1000 || o.x > 639 || o.y < -1000 || o.y > 399) return kOptionsUsage;
  return kOptionsRun;
}

}  // namespace daxim
