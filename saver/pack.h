// The pack reader: members stored one after another behind a program image
// (or from the start of any other file), each a 32-byte entry header and its
// stored bytes, found by name and read one byte at a time through a
// 1024-byte buffer; the member is never unpacked as a whole.
//
// Where the pack starts, for a path ending in ".exe" (any case): after the
// program image its header gives: an ELF file ends with the furthest of its
// section header table, program header table, sections and segments; an MZ
// file (the DOS program header) with its pages, pages x 512 when the last
// page's count is 0, else (pages - 1) x 512 + that count. A header that is
// neither, or is cut short, is error 106. The running program's own file is
// read through the platform's handle on it. Any other path: from offset 0.
//
// Members: type 0 stored, 1 run-length (a byte equal to the one before it is
// followed by a count of further copies; a count missing at the member's
// end or the file's ends the member); flags bit 0 scrambled (each stored
// byte XORed with the key, then its halves swapped; such a member needs a
// non-zero key and a plain one key 0). Names are compared within their 13
// bytes, ASCII letters in either case.
//
// PackLastError after a failed PackMemberOpen: 1 the file cannot be opened,
// 2 no member of that name (the end of the pack), 3 no memory, 4 the
// scramble flag and the key disagree, 5 a type other than 0 and 1, 6 an
// entry header whose test byte is wrong, 106 the program header, 355 the
// move to the pack failed, 255 the move past a member failed. A failure
// leaves nothing open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace saver {

constexpr size_t kPackEntryHeaderSize = 32;
constexpr size_t kPackNameSize = 13;

enum PackError : int {
  kPackOpenFailed = 1,
  kPackNotFound = 2,
  kPackNoMemory = 3,
  kPackKeyMismatch = 4,
  kPackBadType = 5,
  kPackBadHeader = 6,
  kPackSeekPastMember = 255,
  kPackSeekToPack = 355,
  kPackShortProgramHeader = 106,
};

struct PackEntryHeader {
  uint8_t type = 0;
  uint8_t check = 0;  // type XOR FFh
  uint8_t flags = 0;
  char name[kPackNameSize] = {};
  uint32_t storedSize = 0;
  uint32_t unpackedSize = 0;
  uint16_t time = 0, date = 0;
  uint32_t zero = 0;
};
PackEntryHeader PackEntryHeaderFrom(const uint8_t bytes[kPackEntryHeaderSize]);

constexpr int kBufferSize = 1024;

struct BufferedFile {
  int handle = -1;
  int held = 0;      // bytes in the buffer
  int position = 0;  // next byte in the buffer
  uint8_t buffer[kBufferSize];
};

// Opens read-only; nullptr when the file cannot be opened (or no memory).
BufferedFile* BufferedOpen(const std::string& path);
void BufferedClose(BufferedFile* file);
// Up to n bytes; the count read.
int BufferedRead(BufferedFile* file, void* out, int n);
// Moves forward by a distance; false when the move fails.
bool BufferedSeek(BufferedFile* file, uint32_t distance);
// The next byte, -1 at the end of the file or when a read fails.
int BufferedGetc(BufferedFile* file);

struct PackMember {
  PackEntryHeader header;
  BufferedFile* file = nullptr;
  bool runLength = false;
  bool scrambled = false;
  uint8_t key = 0;
  uint32_t rawCount = 0;
  int pendingRepeat = 0;
  int lastByte = -1;  // none yet
};

PackMember* PackMemberOpen(const std::string& path, const std::string& name, int key);
void PackClose(PackMember* member);
// Up to n bytes; fewer at the member's end.
int PackRead(void* buffer, int n, PackMember* member);
// The member's next byte, -1 at its end.
int PackGetc(PackMember* member);
int PackLastError();

}  // namespace saver
