/*
 * Turns PBM bytes into a Bitmap and back. Reading goes through a Reader, a cursor over the bytes
 * that skips blanks and comments and parses the size; PbmRead checks the magic, then the size, and
 * only then allocates the dots and reads them packed or as digits. The caller's picture is
 * replaced only once the whole input has been accepted. Writing uses the packed form alone.
 */
#include "tools/coverpic/pbm.h"

namespace coverpic {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

class Reader {
 public:
  explicit Reader(std::string_view bytes) : s_(bytes) {}

  // White space and comments (a "#" to the end of its line).
  void Skip() {
    // Loops because blanks and comments may follow one another in any order; the line end that
    // closes a comment is taken as white space on the next turn.
    while (p_ < s_.size()) {
      if (IsSpace(s_[p_])) {
        ++p_;
      } else if (s_[p_] == '#') {
        while (p_ < s_.size() && s_[p_] != '\n' && s_[p_] != '\r') ++p_;
      } else {
        break;
      }
    }
  }
  // A decimal number after white space; false when there is none or it has
  // more than 6 digits (far past any size taken).
  bool Number(int& value) {
    Skip();
    size_t digits = 0;
    value = 0;
    while (p_ < s_.size() && s_[p_] >= '0' && s_[p_] <= '9') {
      // The seventh digit is refused before it is added, so value stays at or below 999999 and
      // cannot overflow an int.
      if (++digits > 6) return false;
      value = value * 10 + (s_[p_++] - '0');
    }
    return digits > 0;
  }
  bool AtEnd() const { return p_ >= s_.size(); }
  // Does not check for the end; callers must have asked AtEnd or Left first.
  char Take() { return s_[p_++]; }
  size_t Left() const { return s_.size() - p_; }

 private:
  std::string_view s_;
  size_t p_ = 0;
};

}  // namespace

Bitmap BitmapBlank(int width, int height) {
  Bitmap b;
  b.width = width;
  b.height = height;
  b.dots.assign(size_t(width) * size_t(height), 0);
  return b;
}

bool PbmRead(std::string_view bytes, int maxWidth, int maxHeight, Bitmap& out, std::string& reason) {
  if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '1' && bytes[1] != '4')) {
    reason = "not a PBM picture (it does not start with P1 or P4)";
    return false;
  }
  const bool raw = bytes[1] == '4';
  Reader r(bytes.substr(2));
  int width = 0, height = 0;
  if (!r.Number(width) || !r.Number(height)) {
    reason = "the header has no width and height";
    return false;
  }
  if (width < 1 || height < 1) {
    reason = "the picture has no dots (" + std::to_string(width) + " x " + std::to_string(height) + ")";
    return false;
  }
  if (width > maxWidth || height > maxHeight) {
    reason = "the picture is " + std::to_string(width) + " x " + std::to_string(height) + " dots; at most " +
             std::to_string(maxWidth) + " x " + std::to_string(maxHeight) + " are taken";
    return false;
  }
  Bitmap b = BitmapBlank(width, height);
  if (raw) {
    // Exactly one byte is taken here, not a Skip: the first dot byte may itself have the value of
    // a blank or a "#" and would be swallowed.
    if (r.AtEnd() || !IsSpace(r.Take())) {
      reason = "no white space between the header and the dots";
      return false;
    }
    // A line of 10 dots takes (10 + 7) / 8 = 2 bytes. The exact length test below lets the loop
    // call Take without looking for the end.
    const size_t rowBytes = size_t(width + 7) / 8, need = rowBytes * size_t(height);
    if (r.Left() != need) {
      reason = r.Left() < need ? "the dots end after " + std::to_string(r.Left()) + " of " + std::to_string(need) + " bytes"
                               : std::to_string(r.Left() - need) + " bytes follow the dots";
      return false;
    }
    // Each line starts a byte of its own; the bits past the width are padding.
    for (int y = 0; y < height; ++y) {
      uint8_t byte = 0;
      for (int x = 0; x < width; ++x) {
        if (x % 8 == 0) byte = uint8_t(r.Take());
        b.Set(x, y, (byte >> (7 - x % 8)) & 1);
      }
    }
  } else {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // Blanks are optional, so "101" is three dots just as "1 0 1" is.
        r.Skip();
        // The end of the input becomes a NUL, which fails the digit test, so a picture cut short
        // is refused with the place of its first lacking dot.
        const char c = r.AtEnd() ? '\0' : r.Take();
        if (c != '0' && c != '1') {
          reason = "dot " + std::to_string(x + 1) + " of line " + std::to_string(y + 1) + " is not 0 or 1";
          return false;
        }
        b.Set(x, y, uint8_t(c - '0'));
      }
    r.Skip();
    if (!r.AtEnd()) {
      reason = "more than width x height dots";
      return false;
    }
  }
  out = std::move(b);
  return true;
}

std::string PbmWrite(const Bitmap& picture) {
  std::string s = "P4\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n";
  for (int y = 0; y < picture.height; ++y) {
    uint8_t byte = 0;
    for (int x = 0; x < picture.width; ++x) {
      if (picture.At(x, y)) byte = uint8_t(byte | 0x80 >> (x % 8));
      // A byte goes out after eight dots or at the end of the line; at width 10 the second byte
      // holds dots 9 and 10 in its top two bits and zeros below.
      if (x % 8 == 7 || x == picture.width - 1) {
        s += char(byte);
        byte = 0;
      }
    }
  }
  return s;
}

}  // namespace coverpic
