/*
 * Turns register files into 30 numbered slots of name and author, and back. Reading goes from the
 * file's bytes through RegisterParse, which cuts lines and takes two fields from each; writing
 * goes from RegisterText through a temporary file that is moved over the old one. Slots count from
 * 1, which leaves 0 to mean "none free". A picture register can also be built from a directory, in
 * memory only.
 */
#include "graphics/plov/lists.h"

#include <vector>

#include "base/text.h"
#include "platform/dos.h"
#include "platform/doshandle.h"
#include "platform/errors.h"

namespace plov {

namespace {

// One field from at; at moves past its comma (or to the line's end).
std::string Field(const std::string& line, size_t& at) {
  while (at < line.size() && line[at] == ' ') ++at;
  std::string out;
  if (at < line.size() && line[at] == '"') {
    // For "A.BMP","x" the closing quote is at 6 and the comma at 7, so at becomes 8. Without a
    // closing quote the rest of the line is the field.
    size_t close = line.find('"', at + 1);
    out = line.substr(at + 1, close == std::string::npos ? std::string::npos : close - at - 1);
    at = close == std::string::npos ? line.size() : close + 1;
    size_t comma = line.find(',', at);
    at = comma == std::string::npos ? line.size() : comma + 1;
    return out;
  }
  size_t comma = line.find(',', at);
  out = base::Trim(line.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
  at = comma == std::string::npos ? line.size() : comma + 1;
  return out;
}

std::string ReadWhole(const std::string& dosPath) {
  int h = platform::HandleOpen(dosPath, platform::HandleAccess::Read);
  std::string bytes;
  char buf[4096];
  try {
    for (size_t n; (n = platform::HandleRead(h, buf, sizeof buf)) > 0;) bytes.append(buf, n);
  } catch (...) {
    platform::HandleClose(h);
    throw;
  }
  platform::HandleClose(h);
  return bytes;
}

}  // namespace

Register RegisterParse(const std::string& bytes) {
  Register r;
  std::string text = bytes.substr(0, bytes.find('\x1a'));
  size_t at = 0;
  // An empty line still uses up its number, so later lines keep their slots.
  for (int n = 1; n <= kSlots && at < text.size(); ++n) {
    size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t pos = 0;
    r.slot[size_t(n)].name = Field(line, pos);
    r.slot[size_t(n)].author = pos < line.size() ? Field(line, pos) : std::string();
  }
  return r;
}

std::string RegisterText(const Register& r) {
  std::string out;
  for (int n = 1; n <= kSlots; ++n)
    out += "\"" + r.slot[size_t(n)].name + "\",\"" + r.slot[size_t(n)].author + "\"\r\n";
  return out;
}

Register RegisterRead(const std::string& dosPath) { return RegisterParse(ReadWhole(dosPath)); }

void RegisterWrite(const std::string& dosPath, const Register& r) {
  std::string full = platform::FullPath(dosPath);
  // "C:\P\GR\GRF.DAT" gives "C:\P\GR\REGISTER.$$$".
  std::string temp = full.substr(0, full.rfind('\\') + 1) + "REGISTER.$$$";
  int f = platform::FreeFile();
  platform::Open(temp, platform::OpenMode::Output, f);
  try {
    platform::PrintTo(f, RegisterText(r));
  } catch (...) {
    platform::Close(f);
    throw;
  }
  // Closed before the move, so that the whole text is in the file.
  platform::Close(f);
  platform::FileMove(temp, full);
}

int FreeSlot(const Register& r) {
  for (int n = 1; n <= kSlots; ++n)
    if (base::Trim(r.slot[size_t(n)].name).empty()) return n;
  return 0;
}

Register PictureRegisterOf(const std::string& dosDir) {
  Register r;
  int n = 0;
  for (const platform::DirEntry& e : platform::DirList(dosDir + "\\*.*")) {
    // Shorter names would make the subtraction below wrap around.
    if (e.directory || e.name.size() < 3) continue;
    std::string last = e.name.substr(e.name.size() - 3);
    if (last != "BMP" && last != "MAG") continue;
    r.slot[size_t(++n)].name = e.name;
    // Stops before the index could pass the last slot.
    if (n == kSlots) break;
  }
  return r;
}

}  // namespace plov
