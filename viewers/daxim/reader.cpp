/*
 * Gives byte access to a picture file from memory blocks or through a sliding window on the open
 * file. DibReaderOpen tries memory first and closes the handle once the file is loaded; otherwise
 * it keeps the handle and reads as a stream. Seeking only moves the position of the current mode,
 * and the bounds are checked when bytes are fetched. DibReaderCreate comes before the first open,
 * and each open closes the file before it.
 */
#include "viewers/daxim/reader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/doshandle.h"
#include "platform/errors.h"

namespace daxim {

namespace {

constexpr int64_t kStreamBuffer = 16384;

// The handle becomes -1 even when closing fails, so the same handle is not closed twice.
void HandleCloseQuietly(DibReader& r) {
  if (r.handle < 0) return;
  try {
    platform::HandleClose(r.handle);
  } catch (const platform::BasicError&) {
  }
  r.handle = -1;
}

// Fills the memory file from the open handle; false on a DOS error.
bool ReadBlocks(DibReader& r, int64_t length) {
  MemoryFile& m = r.memory;
  int64_t done = 0;
  try {
    platform::HandleSeek(r.handle, 0, platform::SeekFrom::Start);
    for (int b = 0; done < length; ++b) {
      size_t want = size_t(std::min(kMemoryBlockSize, length - done));
      size_t got = platform::HandleRead(r.handle, m.blocks[b].get(), want);
      done += int64_t(got);
      if (got < want) break;  // the file became shorter since its length was taken
    }
  } catch (const platform::BasicError&) {
    return false;
  }
  // The length really read counts, not the one expected; if nothing was read, last is -1 and every
  // position lies outside.
  m.last = done - 1;
  m.position = 0;
  return true;
}

}  // namespace

void MemoryFileReset(MemoryFile& m) {
  MemoryFileFree(m);
  m.position = 0;
}

int MemoryFileAllocate(MemoryFile& m, int64_t length) {
  // A first block already present means the memory file is in use, and the request is refused.
  if (length < 1 || length > kMemoryFileMax || m.blocks[0]) return 0;
  // Rounds up to whole blocks: 16 384 bytes take one block, 16 385 take two.
  int64_t count = (length - 1) / kMemoryBlockSize + 1;
  try {
    platform::FaultPoint("MemoryAllocate");
    for (int64_t b = 0; b < count; ++b) m.blocks[b].reset(new uint8_t[kMemoryBlockSize]);
  } catch (const std::bad_alloc&) {
    MemoryFileFree(m);
    return 0;
  } catch (const platform::BasicError&) {
    MemoryFileFree(m);
    return 0;
  }
  m.last = length - 1;
  m.position = 0;
  return 1;
}

void MemoryFileFree(MemoryFile& m) {
  for (auto& b : m.blocks) b.reset();
  m.last = -1;
}

void DibReaderCreate(DibReader& r) {
  MemoryFileReset(r.memory);
  r.mode = ReaderMode::Closed;
  r.handle = -1;
  r.failed = false;
}

int DibReaderOpen(DibReader& r, const std::string& name) {
  DibReaderClose(r);
  r.failed = false;
  int64_t length = 0;
  try {
    r.handle = platform::HandleOpen(name, platform::HandleAccess::Read);
    length = platform::HandleSeek(r.handle, 0, platform::SeekFrom::End);
  } catch (const platform::BasicError&) {
    HandleCloseQuietly(r);
    return 0;
  }
  // A 0 here does not fail the open: an empty file, one over 524 288 bytes or a lack of memory
  // goes on as a stream with the handle still open.
  if (MemoryFileAllocate(r.memory, length)) {
    if (!ReadBlocks(r, length)) {
      MemoryFileFree(r.memory);
      HandleCloseQuietly(r);
      return 0;
    }
    HandleCloseQuietly(r);
    r.mode = ReaderMode::Memory;
    return 1;
  }
  r.mode = ReaderMode::Stream;
  r.length = length;
  r.position = 0;
  r.bufferStart = 0;
  r.bufferLength = 0;
  // The window buffer is kept from file to file until DibReaderDestroy.
  if (!r.buffer) r.buffer.reset(new uint8_t[kStreamBuffer]);
  return 1;
}

// Any position is accepted, even a negative one; a later read there finds no data.
int DibReaderSeek(DibReader& r, int64_t offset, int how) {
  if (r.mode == ReaderMode::Closed) return 0;
  int64_t& position = r.mode == ReaderMode::Memory ? r.memory.position : r.position;
  position = how == 0 ? offset : position + offset;
  return 1;
}

namespace {

// Brings position p of the stream into the window; false after a DOS error
// or at the end of the data.
bool StreamWindow(DibReader& r, int64_t p) {
  // A new window starts at the byte asked for, so reading forward needs about one DOS read per 16
  // 384 bytes, while a step back before the window loads it again.
  if (p >= r.bufferStart && p < r.bufferStart + r.bufferLength) return true;
  try {
    platform::HandleSeek(r.handle, p, platform::SeekFrom::Start);
    r.bufferLength = int64_t(platform::HandleRead(r.handle, r.buffer.get(), size_t(kStreamBuffer)));
    r.bufferStart = p;
  } catch (const platform::BasicError&) {
    // Stays set until the next open, so later reads end without asking DOS again.
    r.failed = true;
    r.bufferLength = 0;
    return false;
  }
  return r.bufferLength > 0;
}

}  // namespace

int DibReaderStreamGetc(DibReader& r) {
  if (r.mode != ReaderMode::Stream) return -1;
  const int64_t p = r.position++;
  if (p < 0 || p >= r.length || r.failed || !StreamWindow(r, p)) return -1;
  return r.buffer[size_t(p - r.bufferStart)];
}

int64_t DibReaderRead(DibReader& r, uint8_t* out, int64_t count, uint8_t missing) {
  int64_t inside = 0;
  if (r.mode == ReaderMode::Memory) {
    MemoryFile& m = r.memory;
    for (int64_t done = 0; done < count;) {
      const int64_t p = m.position;
      if (p < 0 || p > m.last) {
        out[done++] = missing;
        ++m.position;
        continue;
      }
      // A run inside one block.
      const int64_t run = std::min({count - done, m.last - p + 1, kMemoryBlockSize - p % kMemoryBlockSize});
      std::memcpy(out + done, m.blocks[p / kMemoryBlockSize].get() + p % kMemoryBlockSize, size_t(run));
      done += run;
      inside += run;
      m.position += run;
    }
    return inside;
  }
  for (int64_t done = 0; done < count;) {
    const int64_t p = r.position;
    // A closed reader comes through here too, and the whole output is filled with the missing
    // value.
    if (r.mode != ReaderMode::Stream || p < 0 || p >= r.length || r.failed || !StreamWindow(r, p)) {
      out[done++] = missing;
      ++r.position;
      continue;
    }
    const int64_t run = std::min(count - done, r.bufferStart + r.bufferLength - p);
    std::memcpy(out + done, r.buffer.get() + (p - r.bufferStart), size_t(run));
    done += run;
    inside += run;
    r.position += run;
  }
  return inside;
}

bool DibReaderFailed(const DibReader& r) { return r.failed; }

// Also works on a reader already closed, which lets DibReaderOpen and DibReaderDestroy call it
// without a test.
void DibReaderClose(DibReader& r) {
  if (r.mode == ReaderMode::Memory) MemoryFileFree(r.memory);
  r.mode = ReaderMode::Closed;
  HandleCloseQuietly(r);
}

void DibReaderDestroy(DibReader& r) {
  DibReaderClose(r);
  MemoryFileFree(r.memory);
  r.buffer.reset();
}

}  // namespace daxim
