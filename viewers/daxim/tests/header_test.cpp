/*
 * Checks how a BMP header is read, judged and turned into text. The tests put small picture files
 * on the temporary drive C:, often after patching single bytes, and hand the DOS path to
 * DibHeaderRead. Reading and displaying are separate gates: a header can be read and still be
 * refused by DibDisplayableTest, which works on what the read filled in. The caption and dump
 * texts are made from the same DibHeader, so a successful read comes first in each case.
 */
#include "viewers/daxim/header.h"

#include <functional>

#include "picture_fixture.h"

namespace daxim::testing {
namespace {

using bmpdemo::PutLe16;
using bmpdemo::PutLe32;

class Header : public PictureTest {
 protected:
  // A displayable 8-bit picture of 10 x 13 dots: 54 + 1024 + 13 rows of 12 bytes.
  static std::string Good() {
    // The 256 table entries put OffBits at 54 + 4 x 256 = 1078 while ClrUsed stays 0. Tests that
    // patch this picture start from those two values.
    BmpPicture p{10, 13, 8, std::vector<Rgb>(256), [](int x, int) { return x; }};
    return bmpdemo::BmpBuild(p);
  }
};

// Several rows show how narrow a rule is. With ClrUsed 16, OffBits also moves to 54 + 64 = 118 to
// agree with 16 entries, leaving the conflict with BitCount 8. Changing BitCount alone to 4 leaves
// OffBits at 1078, where 16 entries would end at 118. Compression 0x10000 passes because its low
// 16 bits are 0, and a file cut to 54 bytes passes although it has no colours or dots.
TEST_F(Header, ReadAndDisplayableTestOneRowPerRule) {
  struct Case {
    const char* name;
    // Patches the raw file, so the numbers are file offsets: the file header takes bytes 0 to 13
    // and the information header starts at 14.
    std::function<void(std::string&)> change;
    int read, displayable;
  } const cases[] = {
      {"a good 8-bit file", [](std::string&) {}, 1, 1},
      {"Type other than BM", [](std::string& f) { PutLe16(f, 0, 0x4142); }, 0, 0},
      {"53 bytes", [](std::string& f) { f.resize(53); }, 0, 0},
      {"headers only", [](std::string& f) { f.resize(54); }, 1, 1},
      {"Size 0", [](std::string& f) { PutLe32(f, 2, 0); }, 1, 0},
      {"information header of 12", [](std::string& f) { PutLe32(f, 14, 12); }, 1, 0},
      {"Width 0", [](std::string& f) { PutLe32(f, 18, 0); }, 1, 0},
      {"Height 0", [](std::string& f) { PutLe32(f, 22, 0); }, 1, 0},
      {"negative Height (fails at the tile)", [](std::string& f) { PutLe32(f, 22, uint32_t(-13)); }, 1, 1},
      {"negative Width (fails at the tile)", [](std::string& f) { PutLe32(f, 18, uint32_t(-10)); }, 1, 1},
      {"24 bits a pixel", [](std::string& f) { PutLe16(f, 28, 24); }, 1, 0},
      {"BitCount 8 with ClrUsed 16", [](std::string& f) { PutLe32(f, 46, 16); PutLe32(f, 10, 54 + 64); }, 1, 0},
      {"BitCount 4 with ClrUsed 256", [](std::string& f) { PutLe16(f, 28, 4); }, 1, 0},
      {"ClrUsed 256 said outright", [](std::string& f) { PutLe32(f, 46, 256); }, 1, 1},
      {"OffBits 4 too far", [](std::string& f) { PutLe32(f, 10, 54 + 1024 + 4); }, 1, 0},
      {"compression 1", [](std::string& f) { PutLe32(f, 30, 1); }, 1, 0},
      {"compression with low 16 bits 0", [](std::string& f) { PutLe32(f, 30, 0x10000); }, 1, 1},
      {"Planes and SizeImage not looked at", [](std::string& f) { PutLe16(f, 26, 7); PutLe32(f, 34, 99); }, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each row, so that one row's patch cannot reach the next.
    std::string f = Good();
    c.change(f);
    std::string path = PutFile("PIC.BMP", f);
    DibHeader h;
    EXPECT_EQ(DibHeaderRead(h, path), c.read);
    // After a refused read there is no header to judge, so the displayable figure of such a row is
    // not used.
    if (c.read) {
      EXPECT_EQ(DibDisplayableTest(h), c.displayable);
    }
  }
}

TEST_F(Header, TwoAndSixteenColoursTakeTheirCountFromBitCount) {
  // One header serves all three reads, so the 0 expected for 24 bits also shows that the 16 from
  // the read before is not kept.
  DibHeader h;
  ASSERT_EQ(DibHeaderRead(h, Put("TWO.BMP", BmpPicture{9, 2, 1, std::vector<Rgb>(2), nullptr})), 1);
  EXPECT_EQ(h.colourCount, 2u);
  EXPECT_EQ(DibDisplayableTest(h), 1);
  ASSERT_EQ(DibHeaderRead(h, Put("SIXTEEN.BMP", BmpPicture{9, 2, 4, std::vector<Rgb>(16), nullptr})), 1);
  EXPECT_EQ(h.colourCount, 16u);
  EXPECT_EQ(DibDisplayableTest(h), 1);
  std::string f = bmpdemo::BmpBuild(BmpPicture{9, 2, 24, {}, nullptr});
  ASSERT_EQ(DibHeaderRead(h, PutFile("TRUE.BMP", f)), 1);
  EXPECT_EQ(h.colourCount, 0u);
}

TEST_F(Header, NamesOf130CharactersOrMoreAreRefused) {
  // C:\ + 12 directories of 9 + 1 bytes + "X.BMP" is 128 characters; two more make 130.
  std::string dos = "C:\\", host;
  // Builds the same directories twice: with slashes below the host root, and with backslashes for
  // the DOS path whose length counts.
  for (int i = 0; i < 12; ++i) {
    host += (host.empty() ? "" : "/") + std::string("DIRECTORY");
    dos += "DIRECTORY\\";
  }
  std::filesystem::create_directories(root_ / host);
  auto put = [&](const std::string& name) {
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // the header is read.
    std::ofstream(root_ / host / name, std::ios::binary) << Good();
    return dos + name;
  };
  std::string n129 = put("XY.BMP"), n130 = put("XYZ.BMP");
  // Pins both sides of the limit: 3 + 12 x 10 + 6 = 129 must pass and 130 must fail, with the same
  // bytes in both files.
  ASSERT_EQ(n129.size(), 129u);
  ASSERT_EQ(n130.size(), 130u);
  DibHeader h;
  EXPECT_EQ(DibHeaderRead(h, n129), 1);
  EXPECT_EQ(DibHeaderRead(h, n130), 0);
}

TEST_F(Header, FaultsOfTheOpenAndTheReadAreNotADibFile) {
  std::string path = PutFile("PIC.BMP", Good());
  for (const char* op : {"HandleOpen", "HostPath", "HandleRead"}) {
    SCOPED_TRACE(op);
    platform::FaultInject(op, 1, platform::kErrDiskMedia);
    DibHeader h;
    EXPECT_EQ(DibHeaderRead(h, path), 0);
    // Cleared before the second read, which must succeed on the same unchanged file.
    platform::FaultClear();
    EXPECT_EQ(DibHeaderRead(h, path), 1);  // and no handle was left open
  }
  // Repeats the successful path, where a handle kept by each read would add up to 100.
  for (int i = 0; i < 100; ++i) {
    DibHeader h;
    ASSERT_EQ(DibHeaderRead(h, path), 1);
  }
}

TEST_F(Header, CaptionAndDumpFollowTheirFormats) {
  std::string f = Good();  // Size 54 + 1024 + 156 = 1234, OffBits 1078, SizeImage 156
  PutLe16(f, 6, 0xFFFF);        // Reserved1: a 16-bit int, -1
  PutLe16(f, 8, 7);             // Reserved2
  PutLe32(f, 50, 0xFFFFFFFFu);  // ClrImportant: a 32-bit long, -1
  std::string path = PutFile("PIC.BMP", f);
  DibHeader h;
  ASSERT_EQ(DibHeaderRead(h, path), 1);
  EXPECT_EQ(DibCaptionText(h), "C:\\PIC.BMP (10*13/256)\r\n");
  // Written from the formats, field by field.
  std::string expected =
      "\r\n"
      "C:\\PIC.BMP (10*13/256)\r\n"
      "------------------+-------------------------------------\r\n"
      " BITMAPFILEHEADER |           BITMAPINFOHEADER          \r\n"
      "------------------+-------------------------------------\r\n"
      " Type        'BM' | Size        40  Compression       0\r\n"
      " Size        1234 | Width       10  SizeImage       156\r\n"
      " Reserved1     -1 | Height      13  XPels/Meter    2835\r\n"
      " Reserved2      7 | Planes       1  YPels/Meter    2835\r\n"
      " OffBits     1078 | BitCount     8  ClrUsed           0\r\n"
      "                  |                 ClrImportant     -1\r\n"
      "------------------+-------------------------------------\r\n";
  EXPECT_EQ(DibHeaderDumpText(h), expected);
  // The colour figure comes from BitCount: 24 bits give 16777216, others 0.
  PutLe16(f, 28, 24);
  // The caption is made from the header as read, so the patched bytes must be written and read
  // again. It needs no displayable picture: 24 bits still give a caption.
  ASSERT_EQ(DibHeaderRead(h, PutFile("PIC.BMP", f)), 1);
  EXPECT_EQ(DibCaptionText(h), "C:\\PIC.BMP (10*13/16777216)\r\n");
  PutLe16(f, 28, 16);
  ASSERT_EQ(DibHeaderRead(h, PutFile("PIC.BMP", f)), 1);
  EXPECT_EQ(DibCaptionText(h), "C:\\PIC.BMP (10*13/0)\r\n");
}

}  // namespace
}  // namespace daxim::testing
