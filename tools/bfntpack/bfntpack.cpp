/*
 * Reads a palette and hex-digit patterns from text into one Art, and turns a range of those
 * patterns into a BFNT image. The readers and ArtCheck return false with a message in error, and a
 * reader that fails may leave the Art partly filled. BfntBuild reports nothing itself and looks
 * patterns up with at(), which throws on a missing one, so ArtCheck should pass for the same range
 * first. PackMember works on any bytes: it can compress and scramble them, and puts a 32-byte
 * header in front.
 */
#include "tools/bfntpack/bfntpack.h"

#include <sstream>

#include "base/bytes.h"
#include "base/number.h"

namespace bfntpack {

namespace {

// Returns false so that a caller can set the message and leave in one statement.
bool Fail(std::string& error, const std::string& name, int line, const std::string& why) {
  error = name + ":" + std::to_string(line) + ": " + why;
  return false;
}

// Drops everything from the first #, then blanks at both ends and the carriage return of a DOS
// line. A line with only a comment becomes empty; the readers skip it but still count it.
std::string Clean(std::string line) {
  size_t hash = line.find('#');
  if (hash != std::string::npos) line.erase(hash);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.pop_back();
  size_t start = line.find_first_not_of(" \t");
  return start == std::string::npos ? std::string() : line.substr(start);
}

void Put16(std::string& s, size_t at, uint16_t v) { base::StoreLe<uint16_t>(s.data() + at, v); }

}  // namespace

bool PaletteRead(const std::string& text, const std::string& name, Art& art, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  for (int line = 1; std::getline(in, raw); ++line) {
    std::string s = Clean(raw);
    if (s.empty()) continue;
    std::istringstream fields(s);
    int n = -1;
    Rgb c{-1, -1, -1};
    std::string rest;
    // A fifth field makes the second read succeed, so extra text is refused as well as missing
    // numbers.
    if (!(fields >> n >> c.r >> c.g >> c.b) || (fields >> rest)) return Fail(error, name, line, "want N R G B");
    if (n < 0 || n > 15) return Fail(error, name, line, "entry outside 0-15");
    for (int level : {c.r, c.g, c.b})
      if (level < 0 || level > 15) return Fail(error, name, line, "level outside 0-15");
    // A repeated entry replaces the earlier one, and entries the text leaves out keep their
    // previous value.
    art.palette[n] = c;
  }
  return true;
}

bool PatternsRead(const std::string& text, const std::string& name, Art& art, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  std::vector<std::string>* rows = nullptr;
  int startLine = 0;
  for (int line = 1; std::getline(in, raw); ++line) {
    std::string s = Clean(raw);
    if (s.empty()) continue;
    if (s.rfind("pattern ", 0) == 0) {
      // A short pattern shows only when the next one starts or the text ends, so the message gives
      // the line where the pattern began.
      if (rows && int(rows->size()) != art.height) return Fail(error, name, startLine, "pattern is not 16 rows");
      int n = -1;
      std::istringstream fields(s.substr(8));
      if (!(fields >> n) || n < 0 || n > 511) return Fail(error, name, line, "bad pattern number");
      if (art.patterns.count(n)) return Fail(error, name, line, "pattern " + std::to_string(n) + " twice");
      rows = &art.patterns[n];
      startLine = line;
      continue;
    }
    if (!rows) return Fail(error, name, line, "a row before any \"pattern N\"");
    if (int(s.size()) != art.width) return Fail(error, name, line, "a row is not 16 hex digits");
    for (char c : s)
      if (base::HexDigit(c) < 0) return Fail(error, name, line, "not a hex digit: " + std::string(1, c));
    if (int(rows->size()) == art.height) return Fail(error, name, line, "pattern is longer than 16 rows");
    rows->push_back(s);
  }
  if (rows && int(rows->size()) != art.height) return Fail(error, name, startLine, "pattern is not 16 rows");
  return true;
}

bool ArtCheck(const Art& art, int first, int last, int minDots, std::string& error) {
  const Rgb& zero = art.palette[0];
  if (zero.r || zero.g || zero.b) {
    error = "palette entry 0 is not black";
    return false;
  }
  for (int n = first; n <= last; ++n) {
    auto it = art.patterns.find(n);
    if (it == art.patterns.end()) {
      error = "pattern " + std::to_string(n) + " is missing";
      return false;
    }
    int dots = 0;
    for (const std::string& row : it->second)
      for (char c : row) {
        const Rgb& rgb = art.palette[base::HexDigit(c)];
        // A dot counts only if its digit is not 0 and its palette entry is not black, so dots
        // drawn in another black entry do not help reach minDots.
        dots += c != '0' && (rgb.r || rgb.g || rgb.b);
      }
    if (dots < minDots) {
      error = "pattern " + std::to_string(n) + " has " + std::to_string(dots) + " coloured dots, fewer than " +
              std::to_string(minDots);
      return false;
    }
  }
  return true;
}

std::string BfntBuild(const Art& art, int first, int last) {
  std::string out(32, '\0');
  out.replace(0, 5, "BFNT\x1A", 5);
  out[5] = char(0x83);
  Put16(out, 8, uint16_t(art.width));
  Put16(out, 10, uint16_t(art.height));
  Put16(out, 12, uint16_t(first));
  Put16(out, 14, uint16_t(last));
  // Entries are written blue, red, green, each 4-bit level in the high half of its byte: 15
  // becomes 0xF0.
  for (const Rgb& c : art.palette) {
    out += char(c.b << 4);
    out += char(c.r << 4);
    out += char(c.g << 4);
  }
  // Two dots share a byte, the left one in the high half, so 16 digits make 8 bytes. The width
  // must be even, as x + 1 is read too.
  for (int n = first; n <= last; ++n)
    for (const std::string& row : art.patterns.at(n))
      for (size_t x = 0; x < row.size(); x += 2) out += char(base::HexDigit(row[x]) << 4 | base::HexDigit(row[x + 1]));
  return out;
}

// A byte equal to the one before it is followed by a count of further repeats: AAAAA becomes A, A,
// 3 and AA becomes A, A, 0. A count covers at most 256 bytes; last is kept after a run, so a
// longer one goes on with another byte and count. Starting at -1 makes the first byte a literal.
std::string RunLengthEncode(const std::string& bytes) {
  std::string out;
  int last = -1;
  for (size_t i = 0; i < bytes.size();) {
    const uint8_t b = uint8_t(bytes[i]);
    out += char(b);
    if (b != last) {
      last = b;
      ++i;
      continue;
    }
    size_t run = 1;
    while (i + run < bytes.size() && uint8_t(bytes[i + run]) == b && run < 256) ++run;
    out += char(run - 1);
    i += run;
  }
  return out;
}

std::string PackMember(const std::string& name, const std::string& bytes, const MemberOptions& o) {
  std::string data = o.type == 1 ? RunLengthEncode(bytes) : bytes;
  if (o.flags & 1)
    for (char& c : data) {
      // Applied after compression, so a reader must XOR with the key, swap the halves and only
      // then expand. The header is built later and stays unscrambled.
      const uint8_t swapped = uint8_t(uint8_t(c) << 4 | uint8_t(c) >> 4);
      c = char(swapped ^ o.key);
    }
  std::string h(32, '\0');
  h[0] = char(o.type);
  h[1] = char(o.type ^ 0xFF);
  h[2] = char(o.flags);
  // Replaces as many bytes as it inserts, so the header stays 32 bytes long. Names are cut to 12
  // bytes, and byte 15 remains zero.
  h.replace(3, std::min<size_t>(name.size(), 12), name.substr(0, 12));
  // The stored size comes first, then the size before compression; they are equal unless type is 1
  // and the encoding changed the length.
  base::StoreLe<uint32_t>(h.data() + 16, uint32_t(data.size()));
  base::StoreLe<uint32_t>(h.data() + 20, uint32_t(bytes.size()));
  Put16(h, 24, o.time);
  Put16(h, 26, o.date);
  return h + data;
}

}  // namespace bfntpack
