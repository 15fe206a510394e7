// The picture reader: a BMP file read whole into memory blocks when it fits,
// else byte by byte from the open file, behind one byte-at-a-time interface.
//
// Both modes behave the same: positions are 64-bit byte offsets in the file;
// DibReaderGetc gives the byte at the position and moves on by one, or -1 for
// any position outside the file (before its start as well as past its end),
// and moves on all the same. A DOS error while reading counts as the end of
// the data from there on, and DibReaderFailed tells it, so that the drawing
// can fail the picture instead of showing what it could not read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace daxim {

constexpr int kMemoryBlockCount = 32;
constexpr int64_t kMemoryBlockSize = 16384;
constexpr int64_t kMemoryFileMax = kMemoryBlockCount * kMemoryBlockSize;  // 524 288

// The whole file in up to 32 blocks of 16 384 bytes.
struct MemoryFile {
  std::unique_ptr<uint8_t[]> blocks[kMemoryBlockCount];
  int64_t last = -1;  // the last valid position; -1 when empty
  int64_t position = 0;
};

void MemoryFileReset(MemoryFile& m);
// Takes the blocks for a file of 1 to 524 288 bytes on an empty memory file;
// 0 (nothing taken) for any other length or when memory runs out. The
// allocation is the fault point "MemoryAllocate", so tests can run a picture
// from the open file.
int MemoryFileAllocate(MemoryFile& m, int64_t length);
void MemoryFileFree(MemoryFile& m);

enum class ReaderMode : int8_t { Closed = -1, Memory = 1, Stream = 2 };

struct DibReader {
  MemoryFile memory;
  ReaderMode mode = ReaderMode::Closed;
  int handle = -1;  // the DOS handle while the file is open
  bool failed = false;
  // The stream: its length when opened and its window onto the file.
  int64_t length = 0;
  int64_t position = 0;
  int64_t bufferStart = 0;
  int64_t bufferLength = 0;
  std::unique_ptr<uint8_t[]> buffer;
};

void DibReaderCreate(DibReader& r);
// 1 when the file is open for reading (into memory, or as a stream when it
// does not fit), 0 when it cannot be opened or read.
int DibReaderOpen(DibReader& r, const std::string& name);
// how 0: to the offset; any other value: moved by the offset. 0 when closed.
int DibReaderSeek(DibReader& r, int64_t offset, int how);
int DibReaderStreamGetc(DibReader& r);
inline int DibReaderGetc(DibReader& r) {
  if (r.mode == ReaderMode::Memory) {
    MemoryFile& m = r.memory;
    int64_t p = m.position++;
    if (p < 0 || p > m.last) return -1;
    return m.blocks[p / kMemoryBlockSize][p % kMemoryBlockSize];
  }
  return DibReaderStreamGetc(r);
}
// count bytes from the position on, as DibReaderGetc would give them, with
// `missing` for each -1; returns how many were inside the data.
int64_t DibReaderRead(DibReader& r, uint8_t* out, int64_t count, uint8_t missing);
bool DibReaderFailed(const DibReader& r);
void DibReaderClose(DibReader& r);
void DibReaderDestroy(DibReader& r);

}  // namespace daxim
