/*
 * Reads font requests out of a "/"-separated list and finds the registered font that answers one.
 * FontSpecParse handles a single request per call and moves pos on, so a caller repeats it until
 * pos reaches the end of the text. The FontRequest it fills then goes to FontSpecMatch together
 * with the candidates. Neither keeps state between calls.
 */
#include "chart/fontrequest.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "base/text.h"

namespace chart {

namespace {

constexpr size_t kNameMax = 32;
constexpr int kNumberLimit = 1000000;  // far beyond any size or count; saturates

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (base::AsciiUpper(a[i]) != base::AsciiUpper(b[i])) return false;
  return true;
}

// The vertical resolution that S refers to under mode M; 0 for none.
int VerticalResolution(int mode) {
  if (mode == 84) return 48;
  if (mode == 87 || mode == 88 || mode == -1) return 96;
  return 0;
}

}  // namespace

bool FontSpecParse(std::string_view text, size_t& pos, FontRequest& out) {
  const size_t end = std::min(text.find('/', pos), text.size());
  // Moves pos past the slash on failure too, so that a caller can go on with the next request
  // after a bad one.
  auto finish = [&](bool ok) {
    pos = end < text.size() ? end + 1 : end;
    return ok;
  };
  auto skipBlanks = [&](size_t& i) {
    while (i < end && text[i] == ' ') ++i;
  };
  // Blanks may stand before the sign, after it and between digits, so "S 1 0" reads as 10. Without
  // a digit value keeps what it had.
  auto number = [&](size_t& i, int& value) {
    skipBlanks(i);
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
      negative = text[i] == '-';
      ++i;
      skipBlanks(i);
    }
    int64_t v = 0;
    bool digits = false;
    while (i < end && ((text[i] >= '0' && text[i] <= '9') || text[i] == ' ')) {
      if (text[i] != ' ') {
        // Limiting v after each digit keeps v * 10 + 9 far inside 64 bits, however long the run of
        // digits is.
        v = std::min<int64_t>(v * 10 + (text[i] - '0'), kNumberLimit);
        digits = true;
      }
      ++i;
    }
    if (!digits) return false;
    value = int(negative ? -v : v);
    return true;
  };

  size_t i = pos;
  for (;;) {
    skipBlanks(i);
    if (i >= end) return finish(true);
    const char letter = base::AsciiUpper(text[i++]);
    switch (letter) {
      case 'N':
        if (!number(i, out.number)) return finish(false);
        out.numberGiven = true;
        break;
      case 'S':
        if (!number(i, out.points)) return finish(false);
        break;
      case 'M':
        if (!number(i, out.mode)) return finish(false);
        break;
      case 'H':
        if (!number(i, out.height)) return finish(false);
        break;
      case 'F':
      case 'P':
        out.pitch = letter;
        break;
      case 'B': out.bestFit = true; break;
      case 'R': out.memoryOnly = true; break;
      // The name takes everything up to the slash, so other letters of the request have to stand
      // before the T.
      case 'T': {
        std::string_view name = text.substr(i, end - i);
        name.remove_prefix(std::min(name.find_first_not_of(' '), name.size()));
        // For a name of blanks only, find_last_not_of gives npos; npos + 1 wraps to 0 and the
        // already empty view loses nothing.
        name.remove_suffix(name.size() - (name.find_last_not_of(' ') + 1));
        if (name.empty() || name.size() > kNameMax) return finish(false);
        out.name = std::string(name);
        return finish(true);
      }
      default: return finish(false);
    }
  }
}

int FontSpecMatch(const FontRequest& r, std::span<const FontCandidate> fonts) {
  // A given number decides alone: name, pitch, size and B are not looked at.
  if (r.numberGiven) return r.number >= 1 && size_t(r.number) <= fonts.size() ? r.number : 0;
  const int specVertical = VerticalResolution(r.mode);
  int best = 0, bestD = INT_MAX;
  for (size_t i = 0; i < fonts.size(); ++i) {
    const FontCandidate& f = fonts[i];
    const bool nameOk = r.name.empty() || SameName(r.name, f.face);
    const bool pitchOk = r.pitch == ' ' || (r.pitch == 'F') == (f.pixelWidth != 0);
    const bool memoryOk = !r.memoryOnly || f.memory;
    bool sizeOk = true, measured = false;
    int d = 0;
    // S goes before H when a request has both.
    if (r.points) {
      // A font of another resolution neither matches nor comes near.
      if (specVertical && f.horizRes == 96 && f.vertRes == specVertical) {
        d = std::abs(f.points - r.points);
        measured = true;
      }
      sizeOk = measured && d == 0;
    } else if (r.height) {
      d = std::abs(f.pixelHeight - r.height);
      measured = true;
      sizeOk = d == 0;
    }
    if (nameOk && pitchOk && memoryOk && sizeOk) return int(i + 1);
    // The strict comparison keeps the earlier of two equally near fonts: for S10, 8 points listed
    // before 12 wins.
    if (r.bestFit && !sizeOk && measured && pitchOk && d < bestD) {
      best = int(i + 1);
      bestD = d;
    }
  }
  return best;
}

}  // namespace chart
