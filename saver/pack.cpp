/*
 * Reads named members out of a pack file, which may stand alone or follow the image of an .EXE
 * program. PackMemberOpen opens the file, skips a program image, and walks from header to header
 * until the name matches; PackGetc and PackRead then deliver the unpacked bytes, and PackClose
 * ends it. Bytes pass from the buffered file through descrambling to run-length expansion. The
 * file and member objects live in far heap memory, and a failed open releases what it had taken
 * and leaves its reason in the last error.
 */
#include "saver/pack.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "base/bytes.h"
#include "base/text.h"
#include "platform/dos.h"
#include "platform/doshandle.h"
#include "platform/errors.h"
#include "platform/reset.h"
#include "saver/memory.h"

namespace saver {

namespace {

// Written on failure and not cleared by a successful open, so it has a meaning only right after a
// failed one.
int g_lastError = 0;

void PackReset() { g_lastError = 0; }

[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("saver.pack", platform::ResetLayer::Program, PackReset);

bool ExeExtension(const std::string& path) {
  size_t dot = path.rfind('.');
  return dot != std::string::npos && base::AsciiUpper(path.substr(dot)) == ".EXE";
}

bool OwnProgramFile(const std::string& path) {
  std::string own = platform::ProgramFilePath();
  // The paths are compared as text, so the program's file counts as its own only when spelled as
  // the platform reports it.
  return !own.empty() && platform::DosUpper(path) == platform::DosUpper(own);
}

size_t ReadAt(int handle, int64_t offset, void* out, size_t n) {
  try {
    platform::HandleSeek(handle, offset, platform::SeekFrom::Start);
    return platform::HandleRead(handle, out, n);
  } catch (const platform::BasicError&) {
    // An error counts as nothing read, so the caller's length check catches it along with a short
    // read. The handle is moved behind the buffer's back; SeekTo puts the two in step again.
    return 0;
  }
}

// The furthest end of one ELF table's entries (offset and size at the given
// places of each entry), or -1 when the table lies outside the file.
int64_t ElfTableEnd(int handle, int64_t fileSize, bool wide, uint64_t at, uint32_t count, uint32_t entrySize,
                    uint32_t minEntry, int offsetField, int sizeField, bool sections) {
  // A missing table is fine and adds nothing; its entry size is not looked at.
  if (count == 0) return 0;
  if (entrySize < minEntry) return -1;
  uint64_t bytes = uint64_t(count) * entrySize;
  // Subtracting instead of adding keeps a huge offset from wrapping round and passing the test.
  if (at > uint64_t(fileSize) || bytes > uint64_t(fileSize) - at) return -1;
  std::vector<uint8_t> table(bytes);
  if (ReadAt(handle, int64_t(at), table.data(), bytes) != bytes) return -1;
  // The table itself counts as part of the image, since it may lie behind the data it describes.
  uint64_t end = at + bytes;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = table.data() + size_t(i) * entrySize;
    constexpr uint32_t kNoBits = 8;  // a section that takes no room in the file
    if (sections && base::LoadLe<uint32_t>(e + 4) == kNoBits) continue;
    uint64_t offset = wide ? base::LoadLe<uint64_t>(e + offsetField) : base::LoadLe<uint32_t>(e + offsetField);
    uint64_t size = wide ? base::LoadLe<uint64_t>(e + sizeField) : base::LoadLe<uint32_t>(e + sizeField);
    if (offset > UINT64_MAX - size) return -1;
    end = std::max(end, offset + size);
  }
  return int64_t(std::min<uint64_t>(end, INT64_MAX));
}

int64_t ElfImageEnd(int handle, const uint8_t* h, size_t got) {
  const bool wide = h[4] == 2;
  // Accepts 32-bit and 64-bit files in little-endian order, with the whole header of 52 or 64
  // bytes read.
  if ((h[4] != 1 && !wide) || h[5] != 1 || got < (wide ? 64u : 52u)) return -1;
  int64_t fileSize = 0;
  try {
    fileSize = platform::HandleSeek(handle, 0, platform::SeekFrom::End);
  } catch (const platform::BasicError&) {
    return -1;
  }
  uint64_t phoff = wide ? base::LoadLe<uint64_t>(h + 32) : base::LoadLe<uint32_t>(h + 28);
  uint64_t shoff = wide ? base::LoadLe<uint64_t>(h + 40) : base::LoadLe<uint32_t>(h + 32);
  // Four 16-bit numbers follow one another here: entry size and count of the program headers, then
  // of the section headers.
  const uint8_t* sizes = h + (wide ? 54 : 42);
  uint16_t phentsize = base::LoadLe<uint16_t>(sizes), phnum = base::LoadLe<uint16_t>(sizes + 2);
  uint16_t shentsize = base::LoadLe<uint16_t>(sizes + 4), shnum = base::LoadLe<uint16_t>(sizes + 6);
  // The numbers passed are the smallest entry size and the places of the file offset and file size
  // within an entry, which differ between the two widths.
  int64_t segments = wide ? ElfTableEnd(handle, fileSize, true, phoff, phnum, phentsize, 56, 8, 32, false)
                          : ElfTableEnd(handle, fileSize, false, phoff, phnum, phentsize, 32, 4, 16, false);
  int64_t sections = wide ? ElfTableEnd(handle, fileSize, true, shoff, shnum, shentsize, 64, 24, 32, true)
                          : ElfTableEnd(handle, fileSize, false, shoff, shnum, shentsize, 40, 16, 20, true);
  if (segments < 0 || sections < 0) return -1;
  return std::max<int64_t>({int64_t(wide ? 64 : 52), segments, sections});
}

// Where the pack starts behind a program image; -1 for a header that is
// neither ELF nor MZ, or too short.
int64_t ProgramImageEnd(BufferedFile* f) {
  uint8_t h[64] = {};
  size_t got = size_t(BufferedRead(f, h, sizeof h));
  if (got < 6) return -1;
  if (h[0] == 0x7F && h[1] == 'E' && h[2] == 'L' && h[3] == 'F') return ElfImageEnd(f->handle, h, got);
  // DOS takes either order of the signature.
  if (!((h[0] == 'M' && h[1] == 'Z') || (h[0] == 'Z' && h[1] == 'M'))) return -1;
  int64_t lastPage = base::LoadLe<uint16_t>(h + 2), pages = base::LoadLe<uint16_t>(h + 4);
  // The header counts 512-byte pages and the bytes used in the last one, where 0 means a full
  // page: 3 pages with 100 give 1124, with 0 give 1536.
  return lastPage == 0 ? pages * 512 : (pages - 1) * 512 + lastPage;
}

bool SeekTo(BufferedFile* f, int64_t offset) {
  // The buffered bytes belong to the old place and must be dropped, or the next read would return
  // them.
  f->held = f->position = 0;
  try {
    platform::HandleSeek(f->handle, offset, platform::SeekFrom::Start);
    return true;
  } catch (const platform::BasicError&) {
    return false;
  }
}

bool NameMatches(const PackEntryHeader& h, const std::string& wanted) {
  // A name that fills its field has no NUL, so the length is bounded by the field.
  std::string stored(h.name, strnlen(h.name, kPackNameSize));
  return base::AsciiUpper(stored) == base::AsciiUpper(wanted);
}

int RawByte(PackMember* m) {
  int c = BufferedGetc(m->file);
  if (c < 0) return -1;
  // Counts stored bytes, not unpacked ones; PackGetc stops by it at the member's end.
  ++m->rawCount;
  if (!m->scrambled) return c;
  // XOR with the key, then the two halves of the byte change places: 12h with key 01h gives 13h,
  // then 31h.
  uint8_t v = uint8_t(c ^ m->key);
  return uint8_t(v << 4 | v >> 4);
}

// Takes over the member: its file is closed and its memory freed, so the caller must not touch it
// again. It is null when the member itself could not be allocated.
int Fail(int error, PackMember* m) {
  g_lastError = error;
  if (m) {
    if (m->file) BufferedClose(m->file);
    FarFree(m);
  }
  return 0;
}

}  // namespace

PackEntryHeader PackEntryHeaderFrom(const uint8_t b[kPackEntryHeaderSize]) {
  PackEntryHeader h;
  h.type = b[0];
  h.check = b[1];
  h.flags = b[2];
  std::memcpy(h.name, b + 3, kPackNameSize);
  h.storedSize = base::LoadLe<uint32_t>(b + 16);
  h.unpackedSize = base::LoadLe<uint32_t>(b + 20);
  h.time = base::LoadLe<uint16_t>(b + 24);
  h.date = base::LoadLe<uint16_t>(b + 26);
  h.zero = base::LoadLe<uint32_t>(b + 28);
  return h;
}

BufferedFile* BufferedOpen(const std::string& path) {
  void* p = FarAlloc(sizeof(BufferedFile));
  if (!p) return nullptr;
  auto* f = new (p) BufferedFile;
  try {
    f->handle = OwnProgramFile(path) ? platform::HandleOpenProgramFile()
                                     : platform::HandleOpen(path, platform::HandleAccess::Read);
  } catch (const platform::BasicError&) {
    FarFree(p);
    return nullptr;
  }
  return f;
}

void BufferedClose(BufferedFile* f) {
  if (!f) return;
  try {
    platform::HandleClose(f->handle);
  } catch (const platform::BasicError&) {
  }
  FarFree(f);
}

int BufferedGetc(BufferedFile* f) {
  if (f->position >= f->held) {
    size_t n = 0;
    try {
      n = platform::HandleRead(f->handle, f->buffer, kBufferSize);
    } catch (const platform::BasicError&) {
      n = 0;
    }
    f->held = int(n);
    f->position = 0;
    // End of file and a read error look the same to the caller. The buffer is left empty, so a
    // further call tries the file again.
    if (n == 0) return -1;
  }
  return f->buffer[f->position++];
}

int BufferedRead(BufferedFile* f, void* out, int n) {
  auto* to = static_cast<uint8_t*>(out);
  int done = 0;
  for (int c; done < n && (c = BufferedGetc(f)) >= 0;) to[done++] = uint8_t(c);
  return done;
}

bool BufferedSeek(BufferedFile* f, uint32_t distance) {
  // A short skip stays within the buffer and does not touch the file.
  if (distance <= uint32_t(f->held - f->position)) {
    f->position += int(distance);
    return true;
  }
  // The handle already stands behind the buffered bytes, so they are taken off: a skip of 1000
  // with 300 still held moves the file by 700.
  int64_t remaining = int64_t(distance) - (f->held - f->position);
  f->held = f->position = 0;
  try {
    platform::HandleSeek(f->handle, remaining, platform::SeekFrom::Current);
    return true;
  } catch (const platform::BasicError&) {
    return false;
  }
}

PackMember* PackMemberOpen(const std::string& path, const std::string& name, int key) {
  void* p = FarAlloc(sizeof(PackMember));
  if (!p) return (Fail(kPackNoMemory, nullptr), nullptr);
  auto* m = new (p) PackMember;
  m->file = BufferedOpen(path);
  if (!m->file) return (Fail(kPackOpenFailed, m), nullptr);
  // The extension alone decides whether an image is skipped; with another name the first header is
  // expected at offset 0.
  if (ExeExtension(path)) {
    int64_t end = ProgramImageEnd(m->file);
    if (end < 0) return (Fail(kPackShortProgramHeader, m), nullptr);
    if (!SeekTo(m->file, end)) return (Fail(kPackSeekToPack, m), nullptr);
  }
  for (;;) {
    uint8_t raw[kPackEntryHeaderSize];
    // The pack has no end mark: running out of file, even within a header, means the name was not
    // found.
    if (BufferedRead(m->file, raw, int(sizeof raw)) < int(sizeof raw)) return (Fail(kPackNotFound, m), nullptr);
    m->header = PackEntryHeaderFrom(raw);
    // The check byte is the type with all bits inverted, FEh for type 1; it catches a walk that
    // has landed off a header.
    if (m->header.check != uint8_t(m->header.type ^ 0xFF)) return (Fail(kPackBadHeader, m), nullptr);
    if (NameMatches(m->header, name)) {
      m->scrambled = m->header.flags & 1;
      // Key 0 means no key: a scrambled member needs a non-zero key and a plain one needs 0.
      if (m->scrambled != (key != 0)) return (Fail(kPackKeyMismatch, m), nullptr);
      if (m->header.type > 1) return (Fail(kPackBadType, m), nullptr);
      m->key = uint8_t(key);
      m->runLength = m->header.type == 1;
      m->pendingRepeat = 0;
      // -1 equals no byte, so the first byte of the member can't be taken for a repeat.
      m->lastByte = -1;
      m->rawCount = 0;
      return m;
    }
    if (!BufferedSeek(m->file, m->header.storedSize)) return (Fail(kPackSeekPastMember, m), nullptr);
  }
}

void PackClose(PackMember* m) {
  if (!m) return;
  BufferedClose(m->file);
  FarFree(m);
}

int PackGetc(PackMember* m) {
  if (!m->runLength) return m->rawCount >= m->header.storedSize ? -1 : RawByte(m);
  // Owed repeats come before the end test, because the last run may still be running when the
  // stored bytes are used up.
  if (m->pendingRepeat > 0) {
    --m->pendingRepeat;
    return m->lastByte;
  }
  if (m->rawCount >= m->header.storedSize) return -1;
  int b = RawByte(m);
  if (b < 0) return -1;
  // Two equal bytes are followed by a count of further repeats: 41h 41h 03h 42h unpacks to five
  // 41h and one 42h. The last byte stays 41h after the run, so another 41h straight after it
  // brings a count of its own.
  if (b == m->lastByte) {
    // When the stored bytes end before the count, the pair stands without repeats.
    int count = m->rawCount < m->header.storedSize ? RawByte(m) : -1;
    m->pendingRepeat = count < 0 ? 0 : count;
  }
  m->lastByte = b;
  return b;
}

int PackRead(void* buffer, int n, PackMember* m) {
  auto* to = static_cast<uint8_t*>(buffer);
  int done = 0;
  // Stops early at the member's end or on a read error, so a result below n is how the caller
  // learns of either.
  for (int c; done < n && (c = PackGetc(m)) >= 0;) to[done++] = uint8_t(c);
  return done;
}

int PackLastError() { return g_lastError; }

}  // namespace saver
