#include "platform/memory.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/reset.h"

namespace platform {

namespace {

struct DosBlock {
  uint16_t paragraphs = 0;
  std::vector<uint8_t> bytes;
};

struct EmmHandle {
  std::string name;  // 8 bytes once named, "" before
  std::vector<std::vector<uint8_t>> pages;
};

struct Mapping {
  uint16_t handle = 0;  // 0: nothing mapped
  uint16_t logical = 0;
};

struct MemoryModule {
  uint32_t budget = kDosMemoryParagraphs;
  uint8_t strategy = 0;
  std::map<uint16_t, DosBlock> blocks;  // by segment
  EmmSettings emm;
  std::map<uint16_t, EmmHandle> handles;
  Mapping mapped[kEmmFramePages];
  std::vector<uint8_t> frame = std::vector<uint8_t>(size_t(kEmmFramePages) * kEmmPageBytes);
};

MemoryModule& Mem() {
  static MemoryModule m;
  return m;
}

void MemoryReset() { Mem() = MemoryModule{}; }

[[maybe_unused]] const bool kResetJoined = ModuleResetJoin("platform.memory", ResetLayer::Platform, MemoryReset);

uint32_t ArenaEnd() { return kDosMemoryFirst + Mem().budget; }

struct Gap {
  uint32_t start = 0, size = 0;
};

std::vector<Gap> Gaps() {
  std::vector<Gap> gaps;
  uint32_t at = kDosMemoryFirst;
  for (auto& [segment, block] : Mem().blocks) {
    if (segment > at) gaps.push_back({at, segment - at});
    at = std::max(at, uint32_t(segment) + block.paragraphs);
  }
  if (ArenaEnd() > at) gaps.push_back({at, ArenaEnd() - at});
  return gaps;
}

uint8_t* FramePage(int physical) { return Mem().frame.data() + size_t(physical) * kEmmPageBytes; }

// The frame's bytes go back to the logical page they show before another
// page takes the place.
void Unmap(int physical) {
  MemoryModule& m = Mem();
  Mapping& at = m.mapped[physical];
  auto it = m.handles.find(at.handle);
  if (at.handle && it != m.handles.end() && at.logical < it->second.pages.size())
    std::memcpy(it->second.pages[at.logical].data(), FramePage(physical), kEmmPageBytes);
  at = Mapping{};
}

bool Driver() { return Mem().emm.driver; }
bool Version4() { return Mem().emm.version >= 0x40; }

uint16_t PagesTaken() {
  size_t n = 0;
  for (auto& [id, h] : Mem().handles) n += h.pages.size();
  return uint16_t(n);
}

std::string EightBytes(const std::string& name) {
  std::string n = name.substr(0, 8);
  n.resize(8, '\0');
  return n;
}

}  // namespace

uint16_t DosAllocate(uint16_t paragraphs, uint16_t& segment, uint16_t& largest) {
  MemoryModule& m = Mem();
  std::vector<Gap> gaps = Gaps();
  const Gap* chosen = nullptr;
  uint32_t biggest = 0;
  for (const Gap& g : gaps) {
    biggest = std::max(biggest, g.size);
    if (g.size < paragraphs) continue;
    if (!chosen || m.strategy == 2 || (m.strategy == 1 && g.size < chosen->size)) chosen = &g;
    // First fit stops at the first; last fit keeps the highest; best fit the smallest.
    if (m.strategy == 0) break;
  }
  if (!chosen) {
    largest = uint16_t(std::min<uint32_t>(biggest, 0xFFFF));
    return kDosErrNoMemory;
  }
  uint32_t at = m.strategy == 2 ? chosen->start + chosen->size - paragraphs : chosen->start;
  segment = uint16_t(at);
  DosBlock& b = m.blocks[segment];
  b.paragraphs = paragraphs;
  b.bytes.assign(size_t(paragraphs) * 16, 0);
  return 0;
}

uint16_t DosFree(uint16_t segment) { return Mem().blocks.erase(segment) ? 0 : kDosErrBadBlock; }

uint8_t DosStrategyGet() { return Mem().strategy; }

uint16_t DosStrategySet(uint8_t strategy) {
  if (strategy > 2) return kDosErrFunction;
  Mem().strategy = strategy;
  return 0;
}

void DosMemoryBudgetSet(uint32_t paragraphs) { Mem().budget = std::min(paragraphs, kDosMemoryParagraphs); }

uint32_t DosMemoryFree() {
  uint32_t n = 0;
  for (const Gap& g : Gaps()) n += g.size;
  return n;
}

void EmmSettingsSet(const EmmSettings& settings) {
  MemoryModule& m = Mem();
  m.emm = settings;
  m.handles.clear();
  for (Mapping& at : m.mapped) at = Mapping{};
}

std::string EmmDeviceName() { return Driver() ? std::string("EMMXXXX0") : std::string(8, '\0'); }

uint8_t EmmStatus() { return Driver() ? kEmmOk : kEmmBadFunction; }

uint8_t EmmPageFrame(uint16_t& segment) {
  if (!Driver()) return kEmmBadFunction;
  segment = Mem().emm.frame;
  return kEmmOk;
}

uint8_t EmmPageCounts(uint16_t& unallocated, uint16_t& total) {
  if (!Driver()) return kEmmBadFunction;
  total = Mem().emm.pages;
  unallocated = uint16_t(total - std::min(total, PagesTaken()));
  return kEmmOk;
}

uint8_t EmmAllocate(uint16_t pages, uint16_t& handle) {
  if (!Driver()) return kEmmBadFunction;
  MemoryModule& m = Mem();
  if (pages == 0) return kEmmZeroPages;
  if (pages > m.emm.pages) return kEmmTooManyPages;
  if (pages > m.emm.pages - std::min(m.emm.pages, PagesTaken())) return kEmmNotEnoughPages;
  uint16_t id = 1;
  while (m.handles.count(id)) ++id;
  if (id > 254) return kEmmNoHandles;
  EmmHandle& h = m.handles[id];
  h.pages.assign(pages, std::vector<uint8_t>(kEmmPageBytes, 0));
  handle = id;
  return kEmmOk;
}

uint8_t EmmMap(uint16_t handle, uint16_t logical, uint8_t physical) {
  if (!Driver()) return kEmmBadFunction;
  MemoryModule& m = Mem();
  auto it = m.handles.find(handle);
  if (it == m.handles.end()) return kEmmBadHandle;
  if (physical >= kEmmFramePages) return kEmmBadPhysical;
  if (logical == 0xFFFF && Version4()) {
    Unmap(physical);
    return kEmmOk;
  }
  if (logical >= it->second.pages.size()) return kEmmBadLogical;
  Unmap(physical);
  std::memcpy(FramePage(physical), it->second.pages[logical].data(), kEmmPageBytes);
  m.mapped[physical] = Mapping{handle, logical};
  return kEmmOk;
}

uint8_t EmmRelease(uint16_t handle) {
  if (!Driver()) return kEmmBadFunction;
  MemoryModule& m = Mem();
  if (!m.handles.count(handle)) return kEmmBadHandle;
  for (Mapping& at : m.mapped)
    if (at.handle == handle) at = Mapping{};
  m.handles.erase(handle);
  return kEmmOk;
}

uint8_t EmmVersion(uint8_t& version) {
  if (!Driver()) return kEmmBadFunction;
  version = Mem().emm.version;
  return kEmmOk;
}

uint8_t EmmHandleNameSet(uint16_t handle, const std::string& name) {
  if (!Driver() || !Version4()) return kEmmBadFunction;
  MemoryModule& m = Mem();
  auto it = m.handles.find(handle);
  if (it == m.handles.end()) return kEmmBadHandle;
  std::string n = EightBytes(name);
  for (const std::string& held : m.emm.namesInUse)
    if (EightBytes(held) == n) return kEmmNameInUse;
  for (auto& [id, h] : m.handles)
    if (id != handle && h.name == n) return kEmmNameInUse;
  it->second.name = n;
  return kEmmOk;
}

uint8_t EmmMappableArray(std::vector<EmmMappablePage>& pages) {
  if (!Driver() || !Version4()) return kEmmBadFunction;
  pages.clear();
  for (int i = 0; i < kEmmFramePages; ++i) pages.push_back({uint16_t(Mem().emm.frame + 0x400 * i), uint16_t(i)});
  return kEmmOk;
}

std::string EmmHandleName(uint16_t handle) {
  auto it = Mem().handles.find(handle);
  return it == Mem().handles.end() ? std::string() : it->second.name;
}

int EmmHandlesOpen() { return int(Mem().handles.size()); }

uint8_t* FarPointer(uint16_t segment, uint32_t count) {
  MemoryModule& m = Mem();
  if (Driver() && segment >= m.emm.frame) {
    uint32_t from = uint32_t(segment - m.emm.frame) * 16;
    if (from + uint64_t(count) <= m.frame.size()) return m.frame.data() + from;
  }
  auto it = m.blocks.upper_bound(segment);
  if (it == m.blocks.begin()) return nullptr;
  --it;
  uint32_t from = uint32_t(segment - it->first) * 16;
  if (from + uint64_t(count) > it->second.bytes.size()) return nullptr;
  return it->second.bytes.data() + from;
}

}  // namespace platform
