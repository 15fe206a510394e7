// The pack reader and the pattern loader: where the pack starts, every
// error it names, the run-length and scrambled members, and the checks a
// BFNT file must pass. Packs are made with the build's own packer
// (tools/bfntpack) or byte by byte where the bytes are the point.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "base/bytes.h"
#include "platform/errors.h"
#include "platform/graphics.h"
#include "platform/memory.h"
#include "platform/reset.h"
#include "saver/bfnt.h"
#include "saver/pack.h"
#include "saver/sprite.h"
#include "saver/tests/saver_fixture.h"
#include "testing/golden.h"
#include "tools/bfntpack/bfntpack.h"

namespace saver {
namespace {

using bfntpack::MemberOptions;

std::string Member(const std::string& name, const std::string& bytes, MemberOptions o = {}) {
  return bfntpack::PackMember(name, bytes, o);
}

// A raw entry header: type, test byte, flags, name, stored and unpacked sizes.
std::string Header(uint8_t type, uint8_t check, uint8_t flags, const std::string& name, uint32_t stored) {
  std::string h(32, '\0');
  h[0] = char(type);
  h[1] = char(check);
  h[2] = char(flags);
  h.replace(3, std::min<size_t>(name.size(), 13), name.substr(0, 13));
  base::StoreLe<uint32_t>(h.data() + 16, stored);
  base::StoreLe<uint32_t>(h.data() + 20, stored);
  return h;
}

// An MZ header of the given page count and last-page bytes, padded to the
// image size it names.
std::string MzImage(uint16_t pages, uint16_t lastPage) {
  size_t size = lastPage == 0 ? size_t(pages) * 512 : size_t(pages - 1) * 512 + lastPage;
  std::string image(size, 'x');
  image[0] = 'M';
  image[1] = 'Z';
  base::StoreLe<uint16_t>(image.data() + 2, lastPage);
  base::StoreLe<uint16_t>(image.data() + 4, pages);
  return image;
}

class Pack : public savertest::SaverTest {
 protected:
  // The member's bytes as the getter gives them; "" and the error when it
  // does not open.
  std::string Read(const std::string& path, const std::string& name, int key, int* error = nullptr) {
    PackMember* m = PackMemberOpen(path, name, key);
    if (error) *error = m ? 0 : PackLastError();
    if (!m) return {};
    std::string out;
    for (int c; (c = PackGetc(m)) >= 0;) out += char(c);
    PackClose(m);
    return out;
  }
};

TEST_F(Pack, RunLengthCodingAsStoredBytes) {
  struct Case {
    const char* name;
    std::string stored, unpacked;
  };
  const std::string A300(300, 'A');
  const Case cases[] = {
      {"A A 3 is five A", "AA\x03", "AAAAA"},
      {"a count of 0 ends the pair", std::string("AA\0B", 4), "AAB"},
      {"a run goes on past 257 with the byte again",
       std::string("AA\xFF"
                   "A\x2A",
                   5),
       A300},
      {"after a run the same byte is a repeat again",
       std::string("AA\x01"
                   "A\x01",
                   5),
       "AAAAA"},
      {"the count byte is no byte of its own",
       "AA\x01"
       "\x01"
       "B",
       "AAA\x01"
       "B"},
      {"a count missing at the member's end ends it", "XAA", "XAA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("R.PAK", Header(1, 0xFE, 0, "R", uint32_t(c.stored.size())) + c.stored + Member("NEXT", "zz"));
    EXPECT_EQ(Read("C:\\R.PAK", "R", 0), c.unpacked);
  }
}

TEST_F(Pack, PackerAndReaderAgree) {
  std::mt19937 rng(7);
  for (int round = 0; round < 50; ++round) {
    std::string bytes;
    size_t n = rng() % 2000;
    while (bytes.size() < n) bytes.append(1 + rng() % (round % 2 ? 600 : 4), char(rng() % 3));
    SCOPED_TRACE(round);
    Write("R.PAK", Member("M", bytes) + Member("M2", "x"));
    EXPECT_EQ(Read("C:\\R.PAK", "M", 0), bytes);
  }
}

TEST_F(Pack, CountMissingAtTheFileEndEndsTheMember) {
  // The stored size says more bytes follow than the file holds.
  Write("R.PAK", Header(1, 0xFE, 0, "R", 100) + "XAA");
  EXPECT_EQ(Read("C:\\R.PAK", "R", 0), "XAA");
}

TEST_F(Pack, StoredAndScrambledMembers) {
  MemberOptions stored;
  stored.type = 0;
  MemberOptions scrambled;
  scrambled.flags = 1;
  scrambled.key = 0x5A;
  Write("S.PAK", Member("PLAIN.BIN", "AAAA\x01\x02", stored) + Member("SECRET.BIN", "AAAAAB\xF0", scrambled));
  EXPECT_EQ(Read("C:\\S.PAK", "plain.bin", 0), "AAAA\x01\x02");
  EXPECT_EQ(Read("C:\\S.PAK", "secret.bin", 0x5A), "AAAAAB\xF0");
  // The stored bytes: each XORed with the key after its halves are swapped.
  std::string raw = Member("X", "\x12", scrambled).substr(32);
  EXPECT_EQ(raw, std::string(1, char(0x21 ^ 0x5A)));
}

TEST_F(Pack, EveryErrorItNames) {
  Write("GOOD.PAK", Member("FIRST.BIN", "aaa") + Member("NURBAL.BFT", "bbb"));
  MemberOptions scrambled;
  scrambled.flags = 1;
  scrambled.key = 9;
  Write("KEYED.PAK", Member("K.BIN", "k", scrambled));
  Write("TYPE.PAK", Header(2, 0xFD, 0, "T.BIN", 1) + "t");
  Write("TEST.PAK", Header(1, 0x00, 0, "T.BIN", 1) + "t");
  Write("SHORT.EXE", "MZ\x01");
  Write("NEITHER.EXE", "#!/bin/sh\n");
  Write("PAST.PAK", Member("A.BIN", "a") + Header(0, 0xFF, 0, "B.BIN", 1000));
  Write("CUT.PAK", Member("A.BIN", "a") + std::string(20, '\0'));
  struct Case {
    const char* what;
    const char* path;
    const char* name;
    int key;
    int error;
    int fault = 0;  // the k-th HandleSeek fails
  };
  const Case cases[] = {
      {"no such file", "C:\\NONE.PAK", "X", 0, kPackOpenFailed},
      {"no such member", "C:\\GOOD.PAK", "OTHER.BIN", 0, kPackNotFound},
      {"a scrambled member with key 0", "C:\\KEYED.PAK", "K.BIN", 0, kPackKeyMismatch},
      {"a plain member with a key", "C:\\GOOD.PAK", "FIRST.BIN", 3, kPackKeyMismatch},
      {"type 2", "C:\\TYPE.PAK", "T.BIN", 0, kPackBadType},
      {"the test byte", "C:\\TEST.PAK", "T.BIN", 0, kPackBadHeader},
      {"a program header of 3 bytes", "C:\\SHORT.EXE", "X", 0, kPackShortProgramHeader},
      {"a header that is neither MZ nor ELF", "C:\\NEITHER.EXE", "X", 0, kPackShortProgramHeader},
      {"a header cut short after a member", "C:\\CUT.PAK", "Z", 0, kPackNotFound},
      {"a member's size past the file's end", "C:\\PAST.PAK", "Z", 0, kPackNotFound},
      {"the move past a member fails", "C:\\GOOD.PAK", "NURBAL.BFT", 0, kPackSeekPastMember, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::FaultClear();
    if (c.fault) platform::FaultInject("HandleSeek", c.fault, platform::kErrDeviceIo);
    int error = -1;
    // A first member longer than the buffer: the move past it is a DOS seek.
    MemberOptions stored;
    stored.type = 0;
    if (c.fault) Write("GOOD.PAK", Member("FIRST.BIN", std::string(3000, 'q'), stored) + Member("NURBAL.BFT", "b"));
    EXPECT_EQ(Read(c.path, c.name, c.key, &error), "");
    EXPECT_EQ(error, c.error);
  }
  platform::FaultClear();
  // The move to the pack behind a program image.
  Write("P.EXE", MzImage(2, 100) + Member("A.BIN", "a"));
  platform::FaultInject("HandleSeek", 1, platform::kErrDeviceIo);
  int error = 0;
  EXPECT_EQ(Read("C:\\P.EXE", "A.BIN", 0, &error), "");
  EXPECT_EQ(error, kPackSeekToPack);
  platform::FaultClear();
  // No memory for the member's context.
  platform::DosMemoryBudgetSet(4);
  EXPECT_EQ(Read("C:\\GOOD.PAK", "FIRST.BIN", 0, &error), "");
  EXPECT_EQ(error, kPackNoMemory);
  platform::DosMemoryBudgetSet(platform::kDosMemoryParagraphs);
  // Every failure left nothing behind: all the memory is free again.
  EXPECT_EQ(platform::DosMemoryFree(), platform::kDosMemoryParagraphs);
}

TEST_F(Pack, WhereThePackStarts) {
  const std::string pack = Member("NURBAL.BFT", "cats") + Member("OTHER", "o");
  Write("LAST0.EXE", MzImage(3, 0) + pack);
  Write("LAST7.EXE", MzImage(3, 7) + pack);
  Write("PLAIN.DAT", pack);
  Write("ZM.EXE", [&] {
    std::string i = MzImage(1, 40);
    i[0] = 'Z';
    i[1] = 'M';
    return i + pack;
  }());
  for (const char* path : {"C:\\LAST0.EXE", "C:\\last7.exe", "C:\\PLAIN.DAT", "C:\\ZM.EXE"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Read(path, "nurbal.bft", 0), "cats");
    EXPECT_EQ(Read(path, "Other", 0), "o");
  }
  // A pack whose name does not end in .exe starts at 0, even behind an MZ image.
  Write("IMAGE.BIN", MzImage(1, 0) + pack);
  int error = 0;
  EXPECT_EQ(Read("C:\\IMAGE.BIN", "NURBAL.BFT", 0, &error), "");
  EXPECT_EQ(error, kPackBadHeader);
}

TEST_F(Pack, NamesAreComparedWithinTheirThirteenBytes) {
  // A stored name of 13 bytes without its NUL, then a name with a kana.
  Write("N.PAK", Header(0, 0xFF, 0, "ABCDEFGHIJKLM", 1) + "1" + Member("\xB6\x61.BIN", "2"));
  EXPECT_EQ(Read("C:\\N.PAK", "abcdefghijklm", 0), "1");
  int error = 0;
  EXPECT_EQ(Read("C:\\N.PAK", "ABCDEFGHIJKLMN", 0, &error), "");
  EXPECT_EQ(error, kPackNotFound);
  EXPECT_EQ(Read("C:\\N.PAK", "\xB6\x41.BIN", 0), "2");  // an ASCII letter after a kana is a letter
}

// The built program carries the pack behind its ELF image: NURBAL.BFT, the
// bytes the packer made from the art (checked byte by byte in art_test).
TEST_F(Pack, TheBuiltProgramCarriesTheCats) {
  Write("COPY.EXE", qevtest::FileBytes(QEV_NURBAL));
  const std::string bft = qevtest::FileBytes(QEV_NURBAL_BFT);
  ASSERT_EQ(bft.size(), 8272u);
  PackMember* m = PackMemberOpen("C:\\COPY.EXE", "NURBAL.BFT", 0);
  ASSERT_NE(m, nullptr) << PackLastError();
  EXPECT_EQ(m->header.type, 1);
  EXPECT_EQ(m->header.flags, 0);
  EXPECT_EQ(m->header.unpackedSize, 8272u);
  std::string out;
  for (int c; (c = PackGetc(m)) >= 0;) out += char(c);
  PackClose(m);
  EXPECT_EQ(out, bft);
  // And so does this test program, read through the handle on its own file.
  m = PackMemberOpen("c:\\nurbal.exe", "NURBAL.BFT", 0);
  ASSERT_NE(m, nullptr) << PackLastError();
  PackClose(m);
}

TEST_F(Pack, ElfImageEndsWithItsFurthestTable) {
  // A 64-bit ELF header whose section header table (2 entries of 64 bytes at
  // 200) ends at 328 and whose one segment runs from 0 for 150 bytes; a
  // section of the NOBITS kind claims up to 5000 and is not in the file.
  std::string elf(328, '\0');
  elf.replace(0, 4,
              "\x7F"
              "ELF");
  elf[4] = 2;
  elf[5] = 1;
  base::StoreLe<uint64_t>(elf.data() + 32, 64);   // program headers
  base::StoreLe<uint64_t>(elf.data() + 40, 200);  // section headers
  base::StoreLe<uint16_t>(elf.data() + 54, 56);
  base::StoreLe<uint16_t>(elf.data() + 56, 1);
  base::StoreLe<uint16_t>(elf.data() + 58, 64);
  base::StoreLe<uint16_t>(elf.data() + 60, 2);
  base::StoreLe<uint64_t>(elf.data() + 64 + 32, 150);  // p_filesz
  base::StoreLe<uint32_t>(elf.data() + 264 + 4, 8);    // the second section: NOBITS
  base::StoreLe<uint64_t>(elf.data() + 264 + 24, 100);
  base::StoreLe<uint64_t>(elf.data() + 264 + 32, 4900);
  Write("E.EXE", elf + Member("NURBAL.BFT", "elf"));
  EXPECT_EQ(Read("C:\\E.EXE", "NURBAL.BFT", 0), "elf");
  // A segment past the file's end puts the pack there: no member.
  base::StoreLe<uint64_t>(elf.data() + 64 + 32, 100000);
  Write("E.EXE", elf + Member("NURBAL.BFT", "elf"));
  int error = 0;
  EXPECT_EQ(Read("C:\\E.EXE", "NURBAL.BFT", 0, &error), "");
  EXPECT_EQ(error, kPackNotFound);
  // A table outside the file is no ELF image.
  base::StoreLe<uint64_t>(elf.data() + 40, 1u << 20);
  Write("E.EXE", elf + Member("NURBAL.BFT", "elf"));
  EXPECT_EQ(Read("C:\\E.EXE", "NURBAL.BFT", 0, &error), "");
  EXPECT_EQ(error, kPackShortProgramHeader);
}

// ---- BfntLoad ----

bfntpack::Art TwoPatterns() {
  bfntpack::Art art;
  for (int i = 1; i < 16; ++i) art.palette[i] = {i, 15 - i, i / 2};
  std::vector<std::string> a(16, "0123456789abcdef"), b(16, "f000000000000001");
  art.patterns[0] = a;
  art.patterns[1] = b;
  return art;
}

std::string Bfnt(const bfntpack::Art& art) { return bfntpack::BfntBuild(art, 0, 1); }

TEST_F(Pack, BfntLoadRegistersPlanesAndSetsThePalette) {
  Write("B.PAK", Member("NURBAL.BFT", Bfnt(TwoPatterns())));
  ASSERT_EQ(BfntLoad("C:\\B.PAK", "NURBAL.BFT", 0, 1), 2);
  EXPECT_EQ(PatternsRegistered(), 2);
  // Entry 5 as the palette lines give it, through the ports.
  int r = 0, g = 0, b = 0;
  platform::AnalogPaletteGet(5, r, g, b);
  EXPECT_EQ(r, 5);
  EXPECT_EQ(g, 10);
  EXPECT_EQ(b, 2);
  // Pattern 0 drawn: each row shows colours 0-15 left to right; pattern 1
  // colour 15 in its first dot and 1 in its last, transparent between.
  platform::GraphicsClear();
  SpritePut(8, 0, 0);
  SpritePut(3, 20, 1);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(qevtest::RawDot(0, 8 + x, 5), x) << x;
  EXPECT_EQ(qevtest::RawDot(0, 3, 20), 15);
  EXPECT_EQ(qevtest::RawDot(0, 18, 20), 1);
  // With the palette flag 0 the palette stays.
  platform::GraphicsReset();
  EXPECT_EQ(BfntLoad("C:\\B.PAK", "NURBAL.BFT", 0, 0), 2);
  platform::AnalogPaletteGet(5, r, g, b);
  EXPECT_EQ(r, 0);  // the power-on entry 5: (0, 7, 7)
}

TEST_F(Pack, BfntChecklist) {
  const std::string good = Bfnt(TwoPatterns());
  struct Case {
    const char* what;
    int at;
    std::string bytes;
    int result;
  };
  auto u16 = [](uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
  const Case cases[] = {
      {"as made", 0, "", 2},
      {"the magic", 0, "BFNX", kBfntBadFile},
      {"byte 7 not zero", 7, "\x01", kBfntBadFile},
      {"bytes 28-31 not zero", 30, "\x01", kBfntBadFile},
      {"8 bits a dot", 5, "\x87", kBfntBadFile},
      {"1 bit a dot", 5, "\x80", kBfntBadFile},
      {"a width of 12", 8, u16(12), kBfntBadFile},
      {"a width of 0", 8, u16(0), kBfntBadFile},
      {"a width of 2048", 8, u16(2048), kBfntBadFile},
      {"a height of 20", 10, u16(20), kBfntBadFile},
      {"a height of 256", 10, u16(256), kBfntBadFile},
      {"first above last", 12, u16(2) + u16(1), kBfntBadFile},
      {"513 patterns", 12, u16(0) + u16(512), kBfntBadFile},
      {"a pattern cut short", 14, u16(2), kBfntBadFile},
      {"a short header", -1, "", kBfntBadFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = good;
    if (c.at >= 0)
      file.replace(size_t(c.at), c.bytes.size(), c.bytes);
    else
      file.resize(20);
    Write("B.PAK", Member("NURBAL.BFT", file));
    EXPECT_EQ(BfntLoad("C:\\B.PAK", "NURBAL.BFT", 0, 1), c.result);
  }
  EXPECT_EQ(BfntLoad("C:\\NONE.PAK", "NURBAL.BFT", 0, 1), kBfntNotOpened);
}

// DOS memory in use beyond the kit's copies of its patterns.
uint32_t HeldBeyondPatterns(uint32_t perPattern, uint32_t total = platform::kDosMemoryParagraphs) {
  return total - platform::DosMemoryFree() - uint32_t(PatternsRegistered()) * perPattern;
}

TEST_F(Pack, BfntMemoryAndTheKitsLimits) {
  Write("B.PAK", Member("NURBAL.BFT", Bfnt(TwoPatterns())));
  ASSERT_EQ(BfntLoad("C:\\B.PAK", "NURBAL.BFT", 0, 1), 2);
  const uint32_t perPattern = (platform::kDosMemoryParagraphs - platform::DosMemoryFree()) / 2;
  platform::ModulesReset();
  platform::DriveMap('C', dir_.string());
  // Short of memory the load fails as "not opened" (no room for the file's
  // buffer), then "no memory" (no room for the pattern buffer or a copy),
  // then loads; each failure gives back all it took.
  int previous = kBfntNotOpened;
  bool short_ = false;
  for (uint32_t budget = 0; budget <= 200; ++budget) {
    SCOPED_TRACE(budget);
    platform::ModulesReset();
    platform::DriveMap('C', dir_.string());
    platform::DosMemoryBudgetSet(budget);
    int result = BfntLoad("C:\\B.PAK", "NURBAL.BFT", 0, 1);
    ASSERT_TRUE(result == kBfntNotOpened || result == kBfntNoMemory || result == 2) << result;
    EXPECT_GE(result, previous);
    EXPECT_EQ(HeldBeyondPatterns(perPattern, budget), 0u);
    short_ |= result == kBfntNoMemory;
    previous = result;
  }
  EXPECT_TRUE(short_);
  EXPECT_EQ(previous, 2);
  platform::DosMemoryBudgetSet(platform::kDosMemoryParagraphs);
  // The kit holds 512: after 256 loads of two the next finds it full.
  platform::ModulesReset();
  platform::DriveMap('C', dir_.string());
  for (int i = 0; i < 256; ++i) ASSERT_EQ(BfntLoad("C:\\B.PAK", "NURBAL.BFT", 0, 1), 2) << i;
  EXPECT_EQ(BfntLoad("C:\\B.PAK", "NURBAL.BFT", 0, 1), kKitFull);
  EXPECT_EQ(HeldBeyondPatterns(perPattern), 0u);
}

// Mutated packs: every result is one the loader names, a load that registers
// nothing gives back all the memory it took, and nothing crashes
// (the sanitizers build runs it). QEV_NURBAL_FUZZ_RUNS sets the count.
TEST(Fuzz, MutatedPacks) {
  const char* env = std::getenv("QEV_NURBAL_FUZZ_RUNS");
  const int runs = env ? std::atoi(env) : 300;
  qevtest::ResetAll();
  qevtest::TempDir dir("nurbal-fuzz");
  platform::DriveMap('C', dir.path().string());
  const std::string base =
      MzImage(1, 64) + Member("OTHER.BIN", "oooooooo") + Member("NURBAL.BFT", bfntpack::BfntBuild(TwoPatterns(), 0, 1));
  std::mt19937 rng(20260101);
  for (int run = 0; run < runs; ++run) {
    std::string bytes = base;
    for (int edits = 1 + int(rng() % 6); edits > 0; --edits) {
      size_t at = rng() % bytes.size();
      switch (rng() % 4) {
        case 0: bytes[at] = char(rng()); break;
        case 1: bytes[at] = char(bytes[at] ^ (1 << (rng() % 8))); break;
        case 2: bytes.resize(at); break;
        default: bytes.insert(at, 1 + rng() % 40, char(rng())); break;
      }
      if (bytes.empty()) bytes = "M";
    }
    std::ofstream(dir.path() / "F.EXE", std::ios::binary | std::ios::trunc) << bytes;
    const int registeredBefore = PatternsRegistered();
    const uint32_t freeBefore = platform::DosMemoryFree();
    const int result = BfntLoad("C:\\F.EXE", "NURBAL.BFT", 0, 1);
    ASSERT_TRUE(result == kBfntNotOpened || result == kBfntBadFile || result == kKitFull ||
                (result >= 1 && result <= kKitSlots))
        << "run " << run << ": " << result;
    if (PatternsRegistered() == registeredBefore) {
      ASSERT_EQ(platform::DosMemoryFree(), freeBefore) << "run " << run;
    }
    if (PatternsRegistered() > 256) {
      platform::ModulesReset();
      platform::DriveMap('C', dir.path().string());
    }
  }
  qevtest::ResetAll();
}

}  // namespace
}  // namespace saver
