/*
 * Compares bytes a test produced with a stored file, or rewrites that file when asked to by the
 * environment. Both public checks go through Expect and differ only in the function that describes
 * a mismatch. Expect first offers the bytes to Update, and a written file ends the check without a
 * comparison.
 */
#include "testing/golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace qevtest {

namespace fs = std::filesystem;

namespace {

// Only the exact value 1 switches an option on; unset, empty or "true" all count as off.
bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && std::string(v) == "1";
}

// The range is clipped to the string, so callers may pass an end beyond it. The cast keeps bytes
// from 0x80 up from being sign-extended, which would overflow the two digits that buf has room
// for.
std::string Hex(const std::string& s, size_t from, size_t to) {
  std::string out;
  char buf[4];
  for (size_t i = from; i < to && i < s.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%02X ", static_cast<unsigned char>(s[i]));
    out += buf;
  }
  return out;
}

// A newline ends a line and does not start another: "a\nb\n" gives two lines, "a\n\nb" three.
std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> lines;
  size_t p = 0;
  while (p < s.size()) {
    size_t e = s.find('\n', p);
    if (e == std::string::npos) e = s.size();
    lines.push_back(s.substr(p, e - p));
    p = e + 1;
  }
  return lines;
}

// Both sides written, so that the file can be updated or compared by hand.
bool Update(const fs::path& golden, const std::string& bytes) {
  if (!EnvSet("QEV_UPDATE_GOLDEN")) return false;
  fs::create_directories(golden.parent_path());
  std::ofstream(golden, std::ios::binary) << bytes;
  return true;
}

void Expect(const fs::path& golden, const std::string& got,
            std::string (*difference)(const std::string&, const std::string&)) {
  if (Update(golden, got)) return;
  // Leaves Expect alone, not the calling test, which runs on.
  ASSERT_TRUE(fs::exists(golden)) << golden << " is missing (QEV_UPDATE_GOLDEN=1 writes it)";
  const std::string want = FileBytes(golden);
  if (want == got) return;
  // Length of the common start. When one side is a prefix of the other, this is the shorter one's
  // length.
  size_t at = 0;
  while (at < want.size() && at < got.size() && want[at] == got[at]) ++at;
  std::string message = golden.filename().string() + " differs from byte " + std::to_string(at) + " (" +
                        std::to_string(got.size()) + " bytes, golden " + std::to_string(want.size()) + ")";
  if (EnvSet("QEV_GOLDEN_DIFF"))
    message += "\n" + difference(want, got);
  else
    message += "; QEV_GOLDEN_DIFF=1 shows the difference";
  ADD_FAILURE() << message;
}

}  // namespace

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string BytesDifference(const std::string& want, const std::string& got) {
  if (want == got) return {};
  size_t at = 0;
  while (at < want.size() && at < got.size() && want[at] == got[at]) ++at;
  // Shows 16 bytes before the difference and 32 from it on: a difference at 20 gives 4 to 52. Near
  // the start it begins at 0, as the unsigned subtraction would wrap.
  const size_t from = at >= 16 ? at - 16 : 0, to = at + 32;
  return "at byte " + std::to_string(at) + ", from byte " + std::to_string(from) + ":\n  golden: " +
         Hex(want, from, to) + "\n  now:    " + Hex(got, from, to);
}

std::string TextDifference(const std::string& want, const std::string& got) {
  if (want == got) return {};
  const std::vector<std::string> a = Lines(want), b = Lines(got);
  std::string out;
  const size_t n = std::max(a.size(), b.size());
  size_t shown = 0;
  // Lines are paired by position and never realigned, so one inserted line can make all later ones
  // differ; the limit of 20 keeps the message readable.
  for (size_t i = 0; i < n && shown < 20; ++i) {
    // Null marks a side that has run out of lines, printed as "(none)".
    const std::string* x = i < a.size() ? &a[i] : nullptr;
    const std::string* y = i < b.size() ? &b[i] : nullptr;
    if (x && y && *x == *y) continue;
    out += "line " + std::to_string(i + 1) + ":\n";
    if (i > 0 && i - 1 < a.size()) out += "    " + a[i - 1] + "\n";
    out += "  - " + (x ? *x : std::string("(none)")) + "\n";
    out += "  + " + (y ? *y : std::string("(none)")) + "\n";
    if (i + 1 < a.size()) out += "    " + a[i + 1] + "\n";
    ++shown;
  }
  return out;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  // Moves on by one character and not by the length of what, so "aa" is found twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

void ExpectGoldenBytes(const fs::path& golden, const std::string& bytes) { Expect(golden, bytes, BytesDifference); }
void ExpectGoldenText(const fs::path& golden, const std::string& text) { Expect(golden, text, TextDifference); }

}  // namespace qevtest
