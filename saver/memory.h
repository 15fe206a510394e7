// The saver's memory blocks: expanded memory first, DOS memory from the top
// when the driver cannot be used, and the far heap the pack reader, the
// pattern loader and the sprite kit take their buffers from.
//
// What a caller may rely on:
//   - MemoryBlockAlloc tries the expanded memory driver once it has found it
//     usable (the test runs at the first allocation and its answer is kept):
//     the pages are allocated, named "kt.lib" and a free number, and mapped
//     from physical page 0 on; any driver error falls back to DOS memory.
//     A block that neither can give is kind kBlockNone.
//   - The driver counts as usable when it is there (its device name, status
//     0, version 3.2 or later), its page frame has at least two pages, the
//     first not at B000h (a graphics plane) and the second 400h above it.
//   - FarAlloc takes DOS memory in whole paragraphs; it gives nullptr when
//     DOS has too little, and FarFree of nullptr does nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace saver {

constexpr int kBlockNone = 0, kBlockDos = 1, kBlockEms = 2;

struct MemoryBlock {
  uint16_t handle = 0;  // EMS handle or DOS segment
  int kind = kBlockNone;
  int pages = 0;         // 16 KB EMS pages
  uint16_t segment = 0;  // where it is addressed
};

MemoryBlock MemoryBlockAlloc(uint32_t bytes);
// The block's segment (mapped again for an EMS block); 0 when it fails.
uint16_t MemoryBlockMap(const MemoryBlock& block);
void MemoryBlockFree(const MemoryBlock& block);

// 0 when the driver is there, -1 otherwise; keeps its version.
int EmsPresent();
// Unallocated pages, -1 on an error.
int EmsFreePages();
bool EmsUsableTest();
// Names the handle "kt.lib" + " 0".."99", the first the driver takes.
void EmsHandleNameUnique(uint16_t handle);
// A DOS block from the top of memory; its segment, 0 on failure.
uint16_t DosHighAlloc(uint32_t bytes);

void* FarAlloc(size_t bytes);
void FarFree(void* p);

}  // namespace saver
