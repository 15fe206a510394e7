// Memory outside a program's own image: DOS memory blocks (INT 21h 48h, 49h
// and the allocation strategy, 5800h/5801h) and the expanded memory driver
// (INT 67h), both kept in host memory of this process, and far addresses
// into them.
//
// What a caller may rely on:
//   - DOS memory is a run of free paragraphs from segment kDosMemoryFirst on
//     (kDosMemoryParagraphs of them, or the budget a test sets). A block is
//     placed in the lowest gap that fits (first fit, strategy 0), the
//     smallest (best fit, 1) or the top of the highest (last fit, 2); it
//     takes exactly the paragraphs asked for and its bytes start at 0.
//   - The driver, when there, is version 4.0 with its page frame of four
//     16 KB physical pages at segment C000h and 64 logical pages, all free.
//     A physical page shows the logical page last mapped to it: mapping
//     another keeps what was written through the frame in the page that
//     leaves. Handles are 1 on; a handle's name is 8 bytes, and no two
//     handles (nor a name another program holds, a test setting) share one.
//   - Every function answers as the service does: DOS with 0 or its error
//     code, the driver with its status in AH (0 or one of kEmm*). Nothing
//     here raises.
//   - FarPointer gives the bytes behind a segment while they belong to a
//     block or lie in the page frame; a block freed or a handle released
//     leaves its pointers dangling, as on the machine.
// Test settings: EmmSettingsSet (no driver, version 3.2, another frame, a
// name in use, fewer pages) and DosMemoryBudgetSet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr uint16_t kDosMemoryFirst = 0x3000;
constexpr uint32_t kDosMemoryParagraphs = 0x7000;  // 448 KB, up to A000h

// DOS error codes.
constexpr uint16_t kDosErrFunction = 1;  // a strategy outside 0-2
constexpr uint16_t kDosErrNoMemory = 8;
constexpr uint16_t kDosErrBadBlock = 9;  // a segment that starts no block

// INT 21h AH=48h: a block of paragraphs. On kDosErrNoMemory, largest holds
// the largest block that could be had.
uint16_t DosAllocate(uint16_t paragraphs, uint16_t& segment, uint16_t& largest);
// AH=49h.
uint16_t DosFree(uint16_t segment);
// AX=5800h and 5801h.
uint8_t DosStrategyGet();
uint16_t DosStrategySet(uint8_t strategy);
// Test setting: the free paragraphs (at most kDosMemoryParagraphs); blocks
// taken so far stay.
void DosMemoryBudgetSet(uint32_t paragraphs);
// The paragraphs free now, in all gaps.
uint32_t DosMemoryFree();

// Driver status codes (AH).
constexpr uint8_t kEmmOk = 0;
constexpr uint8_t kEmmInternal = 0x80;
constexpr uint8_t kEmmBadHandle = 0x83;
constexpr uint8_t kEmmBadFunction = 0x84;  // not in this version
constexpr uint8_t kEmmNoHandles = 0x85;
constexpr uint8_t kEmmTooManyPages = 0x87;    // more than there are
constexpr uint8_t kEmmNotEnoughPages = 0x88;  // more than are free
constexpr uint8_t kEmmZeroPages = 0x89;
constexpr uint8_t kEmmBadLogical = 0x8A;
constexpr uint8_t kEmmBadPhysical = 0x8B;
constexpr uint8_t kEmmNameInUse = 0xA1;

constexpr uint32_t kEmmPageBytes = 16384;
constexpr int kEmmFramePages = 4;

struct EmmSettings {
  bool driver = true;
  uint8_t version = 0x40;  // BCD: 32h is 3.2
  uint16_t frame = 0xC000;
  uint16_t pages = 64;
  std::vector<std::string> namesInUse;  // held by handles of other programs
};
void EmmSettingsSet(const EmmSettings& settings);

// The eight bytes at offset 0Ah of the segment INT 67h points into:
// "EMMXXXX0" with the driver, zeros without.
std::string EmmDeviceName();
uint8_t EmmStatus();                                                  // 40h
uint8_t EmmPageFrame(uint16_t& segment);                              // 41h
uint8_t EmmPageCounts(uint16_t& unallocated, uint16_t& total);        // 42h
uint8_t EmmAllocate(uint16_t pages, uint16_t& handle);                // 43h
uint8_t EmmMap(uint16_t handle, uint16_t logical, uint8_t physical);  // 44h
uint8_t EmmRelease(uint16_t handle);                                  // 45h
uint8_t EmmVersion(uint8_t& version);                                 // 46h
// 5301h: name is its first eight bytes (shorter: padded with NULs).
uint8_t EmmHandleNameSet(uint16_t handle, const std::string& name);
struct EmmMappablePage {
  uint16_t segment = 0, physical = 0;
};
// 5800h: the physical pages with their segments.
uint8_t EmmMappableArray(std::vector<EmmMappablePage>& pages);
// The name of an open handle ("" for none), for tests.
std::string EmmHandleName(uint16_t handle);
int EmmHandlesOpen();

// The host bytes at segment:0000 on for count bytes, when they lie within
// one DOS block or within the page frame; nullptr otherwise.
uint8_t* FarPointer(uint16_t segment, uint32_t count);

}  // namespace platform
