/*
 * Hands out memory blocks from expanded memory or, failing that, from the top of DOS memory, and
 * keeps a small far heap beside them. The first block allocation tests the driver and stores the
 * answer, its version and the page frame in the module state, which later allocations rely on. EMS
 * blocks share one page frame, so a block must be mapped again with MemoryBlockMap once another
 * has been allocated or mapped.
 */
#include "saver/memory.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "platform/reset.h"

namespace saver {

namespace {

enum class EmsState { Untested, Usable, NotUsable };

struct MemoryState {
  EmsState ems = EmsState::Untested;
  uint8_t version = 0;
  uint16_t frame[4] = {};
  int frameEntries = 0;
};

MemoryState& St() {
  static MemoryState s;
  return s;
}

void MemoryReset() { St() = MemoryState{}; }

[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("saver.memory", platform::ResetLayer::Program, MemoryReset);

constexpr uint32_t kPageBytes = 16384;

bool MapPages(const MemoryBlock& b) {
  // Logical page i goes to physical page i, so the block reads as one run of bytes from the first
  // frame segment.
  for (int i = 0; i < b.pages; ++i)
    if (platform::EmmMap(b.handle, uint16_t(i), uint8_t(i)) != platform::kEmmOk) return false;
  return true;
}

// The page frame as the driver reports it: the mappable array from 4.0 on,
// else four pages from the frame segment.
void PageFrameRead() {
  MemoryState& s = St();
  // Zeroed first: if the driver then reports an error, no entries remain and the usability test
  // fails.
  s.frameEntries = 0;
  if (s.version >= 0x40) {
    std::vector<platform::EmmMappablePage> pages;
    if (platform::EmmMappableArray(pages) != platform::kEmmOk) return;
    for (auto& p : pages)
      if (s.frameEntries < 4) s.frame[s.frameEntries++] = p.segment;
  } else {
    uint16_t segment = 0;
    if (platform::EmmPageFrame(segment) != platform::kEmmOk) return;
    // 400h paragraphs are 16 KB: a frame at D000h gives D000h, D400h, D800h and DC00h.
    for (int i = 0; i < 4; ++i) s.frame[s.frameEntries++] = uint16_t(segment + 0x400 * i);
  }
}

}  // namespace

int EmsPresent() {
  if (platform::EmmDeviceName() != "EMMXXXX0") return -1;
  if (platform::EmmStatus() != platform::kEmmOk) return -1;
  uint8_t version = 0;
  if (platform::EmmVersion(version) != platform::kEmmOk || version < 0x32) return -1;
  St().version = version;
  return 0;
}

int EmsFreePages() {
  uint16_t unallocated = 0, total = 0;
  return platform::EmmPageCounts(unallocated, total) == platform::kEmmOk ? unallocated : -1;
}

bool EmsUsableTest() {
  MemoryState& s = St();
  bool usable = false;
  if (EmsPresent() == 0) {
    PageFrameRead();
    // Two adjoining pages let a 32000-byte plane be reached through a single segment.
    usable = s.frameEntries >= 2 && s.frame[0] != 0xB000 && s.frame[1] == s.frame[0] + 0x400;
  }
  s.ems = usable ? EmsState::Usable : EmsState::NotUsable;
  return usable;
}

void EmsHandleNameUnique(uint16_t handle) {
  for (int n = 0; n <= 99; ++n) {
    // The number is padded to two places, so the name fills exactly the eight characters of an EMS
    // handle name. An error other than a name in use also ends the search, and after 99 the handle
    // stays unnamed.
    std::string number = n < 10 ? " " + std::to_string(n) : std::to_string(n);
    if (platform::EmmHandleNameSet(handle, "kt.lib" + number) != platform::kEmmNameInUse) return;
  }
}

uint16_t DosHighAlloc(uint32_t bytes) {
  uint8_t strategy = platform::DosStrategyGet();
  // Strategy 2 takes the highest block that fits. The old strategy is put back on failure too, so
  // that other DOS allocations such as FarAlloc keep theirs.
  platform::DosStrategySet(2);
  uint16_t segment = 0, largest = 0;
  uint32_t paragraphs = bytes / 16 + 1;
  uint16_t err =
      paragraphs > 0xFFFF ? platform::kDosErrNoMemory : platform::DosAllocate(uint16_t(paragraphs), segment, largest);
  platform::DosStrategySet(strategy);
  return err == 0 ? segment : 0;
}

MemoryBlock MemoryBlockAlloc(uint32_t bytes) {
  MemoryState& s = St();
  MemoryBlock b;
  // Rounds up without overflow: 16384 bytes take one page, 32000 take two, and 0 still takes one.
  int pages = bytes == 0 ? 1 : int((bytes - 1) / kPageBytes + 1);
  if (s.ems == EmsState::Untested) EmsUsableTest();
  if (s.ems == EmsState::Usable) {
    uint16_t handle = 0;
    if (platform::EmmAllocate(uint16_t(pages), handle) == platform::kEmmOk) {
      b = MemoryBlock{handle, kBlockEms, pages, s.frame[0]};
      if (s.version >= 0x40) EmsHandleNameUnique(handle);
      if (MapPages(b)) return b;
      // The pages are given back before DOS memory is tried, or the handle would be lost.
      platform::EmmRelease(handle);
      b = MemoryBlock{};
    }
  }
  if (uint16_t segment = DosHighAlloc(bytes)) b = MemoryBlock{segment, kBlockDos, 0, segment};
  return b;
}

uint16_t MemoryBlockMap(const MemoryBlock& block) {
  if (block.kind == kBlockEms) return MapPages(block) ? block.segment : 0;
  if (block.kind == kBlockDos) return block.segment;
  return 0;
}

void MemoryBlockFree(const MemoryBlock& block) {
  // The caller's block is left unchanged, so the caller must clear it to avoid a second free.
  if (block.kind == kBlockEms)
    platform::EmmRelease(block.handle);
  else if (block.kind == kBlockDos)
    platform::DosFree(block.handle);
}

void* FarAlloc(size_t bytes) {
  // One paragraph ahead of the bytes keeps the block's segment for FarFree.
  size_t paragraphs = (bytes + 15) / 16 + 1;
  uint16_t segment = 0, largest = 0;
  if (paragraphs > 0xFFFF || platform::DosAllocate(uint16_t(paragraphs), segment, largest) != 0) return nullptr;
  uint8_t* p = platform::FarPointer(segment, uint32_t(paragraphs * 16));
  std::memcpy(p, &segment, sizeof segment);
  return p + 16;
}

void FarFree(void* p) {
  if (!p) return;
  uint16_t segment = 0;
  // The pointer must be the very one FarAlloc returned, as the segment is read from the 16 bytes
  // before it.
  std::memcpy(&segment, static_cast<uint8_t*>(p) - 16, sizeof segment);
  platform::DosFree(segment);
}

}  // namespace saver
