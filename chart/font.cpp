/*
 * Registers bitmap fonts from files or caller memory and loads a requested selection of them for
 * drawing. The state sits in the one object behind F(): the registry, the loaded set, the glyph
 * bytes and the last error. Registering a file font records its header, name and position; loading
 * turns the request text into registry numbers, reads the files again and copies the glyph tables
 * into one shared buffer. A font must therefore be registered before it can be loaded, and loaded
 * before it can be selected.
 */
#include "chart/font.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>

#include "chart/fontrequest.h"
#include "chart/fontstate.h"
#include "chart/glyph.h"
#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/reset.h"

namespace chart {

using fontstate::F;
using fontstate::FontEntry;
using fontstate::LoadedFont;

namespace fontstate {
Fonts& F() {
  static Fonts fonts;
  return fonts;
}
}  // namespace fontstate

namespace {

constexpr size_t kBlock = 100;

enum Error {
  kOpen = 1,
  kSyntax = 2,
  kNoMatch = 3,
  kNotFont = 5,
  kCapacity = 6,
  kFull = 7,
  kNoFont = 8,
  kMemoryType = 10,
  kNumber = 11,
  kNoMemory = 12,
};

// Rounds the glyph bytes up to whole blocks: a resource of 1118 bytes leaves 1000, which is 10
// blocks, and one of 1119 needs 11.
size_t Blocks(const FontHeader& h) { return (h.size - kFontHeaderSize + kBlock - 1) / kBlock; }

// The whole file through DOS; false with FontError set when it cannot be
// read: openError when it cannot be opened at all (0: the error's own number).
bool ReadFontFile(const std::string& name, std::vector<uint8_t>& out, int openError) {
  int fileNo = 0;
  try {
    fileNo = platform::FreeFile();
    // Opening for input first proves that the file exists; in Basic, opening a missing file in
    // binary mode would create it.
    platform::Open(name, platform::OpenMode::Input, fileNo);
    platform::Close(fileNo);
  } catch (const platform::BasicError& e) {
    if (fileNo) platform::Close(fileNo);
    F().error = openError ? openError : e.number();
    return false;
  }
  try {
    platform::Open(name, platform::OpenMode::Binary, fileNo);
    const int64_t size = platform::Lof(fileNo);
    if (size < 0 || size_t(size) > kFontFileMaxBytes) {
      platform::Close(fileNo);
      F().error = kNotFont;
      return false;
    }
    const std::string bytes = platform::ReadBytes(fileNo, size_t(size));
    platform::Close(fileNo);
    out.assign(bytes.begin(), bytes.end());
    return true;
  } catch (const platform::BasicError& e) {
    platform::Close(fileNo);
    F().error = e.number();
    return false;
  }
}

FontInfo Info(const FontEntry& e, int number) {
  FontInfo i;
  i.number = number;
  i.ascent = e.header.ascent;
  i.points = e.header.points;
  i.pixelWidth = e.header.pixelWidth;
  i.pixelHeight = e.header.pixelHeight;
  i.internalLeading = e.header.internalLeading;
  i.averageWidth = e.header.averageWidth;
  i.maximumWidth = e.header.maximumWidth;
  i.fileName = e.memory ? "" : e.fileName;
  i.faceName = e.face;
  return i;
}

// The registered font's glyph tables, from the file read for this load.
bool LoadFromFile(const FontEntry& e, const std::vector<uint8_t>& file, std::span<const uint8_t>& table,
                  size_t& firstBlock) {
  auto& f = F();
  FontHeader h;
  std::string face, why;
  // The file may have changed since it was registered, so the resource is checked again and its
  // header bytes must equal the registered ones. The position is tested first because subspan
  // needs an offset within the file.
  if (e.position >= file.size() ||
      FontResourceCheck(std::span(file).subspan(e.position), h, face, why) != FontCheck::Font ||
      std::memcmp(file.data() + e.position, e.raw.data(), kFontHeaderSize) != 0) {
    f.error = kNotFont;
    return false;
  }
  const size_t bytes = h.size - kFontHeaderSize;
  // Block numbers count from 1: a first font of 1001 glyph bytes starts at byte 0 and takes 11
  // blocks, so the next one gets firstBlock 12 and byte 1100.
  const size_t at = (f.nextBlock - 1) * kBlock;
  if (at + bytes > f.glyphData.size()) {
    f.error = kNoMemory;
    return false;
  }
  std::memcpy(f.glyphData.data() + at, file.data() + e.position + kFontHeaderSize, bytes);
  table = std::span<const uint8_t>(f.glyphData.data() + at, bytes);
  firstBlock = f.nextBlock;
  f.nextBlock += Blocks(h);
  return true;
}

}  // namespace

int FontError() { return F().error; }

int FontRegister(const std::string& fileName) {
  auto& f = F();
  f.error = 0;
  std::vector<uint8_t> file;
  if (!ReadFontFile(fileName, file, kOpen)) return 0;
  const FontFileScan scan = FontFileRead(file);
  int added = 0;
  for (const FontFileFont& font : scan.fonts) {
    // Fonts added before the table filled up stay registered, and the full table is then the error
    // reported, even if the scan also found damage.
    if (f.registry.size() >= size_t(f.maxRegistered)) {
      f.error = kFull;
      return added;
    }
    FontEntry e;
    e.raw = font.raw;
    e.header = font.header;
    e.face = font.face;
    e.fileName = fileName;
    e.position = font.position;
    f.registry.push_back(std::move(e));
    ++added;
  }
  if (scan.damaged) f.error = kNotFont;
  return added;
}

int FontRegisterMemory(std::span<const uint8_t> bytes) {
  auto& f = F();
  f.error = 0;
  FontEntry e;
  std::string why;
  switch (FontResourceCheck(bytes, e.header, e.face, why)) {
    case FontCheck::Skip: f.error = kMemoryType; return 0;
    case FontCheck::Bad: f.error = kNotFont; return 0;
    case FontCheck::Font: break;
  }
  if (f.registry.size() >= size_t(f.maxRegistered)) {
    f.error = kFull;
    return 0;
  }
  std::memcpy(e.raw.data(), bytes.data(), kFontHeaderSize);
  e.memory = true;
  // A view of the caller's bytes, not a copy. It starts after the header, as a file font's table
  // does, while the glyph offsets inside count from the start of the resource.
  e.memTable = bytes.subspan(kFontHeaderSize, e.header.size - kFontHeaderSize);
  f.registry.push_back(std::move(e));
  return 1;
}

int FontLoad(const std::string& spec) {
  auto& f = F();
  f.error = 0;
  // This refusal and the next come before anything is cleared, so the loaded set and the current
  // font survive them.
  if (f.loaded.size() >= size_t(f.maxLoaded)) {
    f.error = kFull;
    return int(f.loaded.size());
  }
  if (f.registry.empty()) {
    f.error = kNoFont;
    return int(f.loaded.size());
  }

  // Built in registry order, so a match number counted from 1 is also the registry number.
  std::vector<FontCandidate> candidates;
  for (const FontEntry& e : f.registry)
    candidates.push_back({e.face, e.header.pixelWidth, e.header.points, e.header.vertRes, e.header.horizRes,
                          e.header.pixelHeight, e.memory});
  std::vector<int> requests;
  size_t pos = 0;
  // Requests beyond the loaded-font room are ignored. A failed parse or match becomes font 1 and
  // the loop goes on, so a later failure replaces the error of an earlier one.
  while (requests.size() < size_t(f.maxLoaded) && pos < spec.size()) {
    FontRequest r;
    if (!FontSpecParse(spec, pos, r)) {
      f.error = kSyntax;
      r = FontRequest{};
      r.number = 1;
      r.numberGiven = true;
    }
    int n = FontSpecMatch(r, candidates);
    if (!n) {
      f.error = kNoMatch;
      n = 1;
    }
    requests.push_back(n);
  }

  // Glyph memory for every font asked for, memory fonts included.
  size_t blocks = 0;
  // A number counts only at its first place in the list: requests 2, 5, 2 reserve room for fonts 2
  // and 5 once each.
  for (size_t k = 0; k < requests.size(); ++k)
    if (std::find(requests.begin(), requests.begin() + ptrdiff_t(k), requests[k]) == requests.begin() + ptrdiff_t(k))
      blocks += Blocks(f.registry[size_t(requests[k] - 1)].header);
  // The tables of loaded file fonts are views into glyphData, so they are dropped before the
  // buffer is resized. It then gets its full size at once, because growing it between fonts could
  // leave earlier views dangling.
  f.loaded.clear();
  f.requests.clear();
  f.current = 0;
  try {
    f.glyphData.assign(blocks * kBlock, 0);
  } catch (const std::bad_alloc&) {
    f.glyphData.clear();
    f.error = kNoMemory;
    return 0;
  }
  f.nextBlock = 1;

  for (FontEntry& e : f.registry) e.loadedSlot = 0;
  std::map<std::string, std::vector<uint8_t>> files;  // each file read once a load
  for (size_t k = 0; k < requests.size(); ++k) {
    FontEntry& reg = f.registry[size_t(requests[k] - 1)];
    const int slot = int(k + 1);
    // f.requests runs parallel to f.loaded, so the index of an earlier equal request finds the
    // loaded font, whose copy shares the same glyph bytes.
    auto earlier = std::find(f.requests.begin(), f.requests.end(), requests[k]);
    if (earlier != f.requests.end()) {
      LoadedFont copy = f.loaded[size_t(earlier - f.requests.begin())];
      f.loaded.push_back(std::move(copy));
    } else {
      LoadedFont lf{reg, reg.memTable};
      if (!reg.memory) {
        auto it = files.find(reg.fileName);
        if (it == files.end()) {
          std::vector<uint8_t> bytes;
          // A failure here or in LoadFromFile ends the whole loop; the fonts loaded so far stay
          // and count in the result.
          if (!ReadFontFile(reg.fileName, bytes, 0)) break;
          it = files.emplace(reg.fileName, std::move(bytes)).first;
        }
        if (!LoadFromFile(reg, it->second, lf.table, lf.entry.firstBlock)) break;
      }
      f.loaded.push_back(std::move(lf));
    }
    f.requests.push_back(requests[k]);
    reg.loadedSlot = slot;
    f.loaded.back().entry.loadedSlot = slot;
  }
  if (!f.loaded.empty()) {
    // FontSelect clears the error, so one left by parsing, matching or reading is put back
    // afterwards.
    const int kept = f.error;
    FontSelect(1);
    f.error = kept;
  }
  return int(f.loaded.size());
}

void FontSelect(int n) {
  auto& f = F();
  f.error = 0;
  if (f.loaded.empty()) {
    f.error = kNoFont;
    return;
  }
  // With 4 fonts loaded, n = 11 gives 10 mod 4 + 1 = 3, and n = 4 stays 4.
  f.current = n <= 0 ? 1 : (n - 1) % int(f.loaded.size()) + 1;
}

void FontInfoGet(FontInfo& out) {
  auto& f = F();
  f.error = 0;
  if (f.loaded.empty() || f.current < 1) {
    f.error = kNoFont;
    return;
  }
  out = Info(f.loaded[size_t(f.current - 1)].entry, f.current);
}

void RegisteredFontInfoGet(int n, FontInfo& out) {
  auto& f = F();
  f.error = 0;
  if (n < 1 || size_t(n) > f.registry.size()) {
    f.error = kNumber;
    return;
  }
  out = Info(f.registry[size_t(n - 1)], n);
}

void FontCountGet(int& registered, int& loaded) {
  F().error = 0;
  registered = int(F().registry.size());
  loaded = int(F().loaded.size());
}

void FontCapacityGet(int& maxRegistered, int& maxLoaded) {
  F().error = 0;
  maxRegistered = F().maxRegistered;
  maxLoaded = F().maxLoaded;
}

// A refused call changes nothing. An accepted one empties both tables even when the room stays the
// same, so fonts must be registered and loaded again.
void FontCapacitySet(int maxRegistered, int maxLoaded) {
  auto& f = F();
  f.error = 0;
  if (maxRegistered < 1 || maxLoaded < 1) {
    f.error = kCapacity;
    return;
  }
  f.maxRegistered = maxRegistered;
  f.maxLoaded = maxLoaded;
  f.registry.clear();
  f.loaded.clear();
  f.requests.clear();
  f.glyphData = {};
  f.nextBlock = 1;
  f.current = 0;
}

void FontRegistryClear() {
  F().error = 0;
  F().registry.clear();
}

void FontModuleReset() { F() = fontstate::Fonts{}; }

namespace {
// The initialiser does the work, handing FontModuleReset to the platform at program start.
[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("chart.font", platform::ResetLayer::Charts, FontModuleReset);
}  // namespace

}  // namespace chart
