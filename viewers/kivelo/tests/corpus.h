// Test pictures made with libjpeg at test time, libjpeg's own decoding of
// them (the independent side of the differential tests), and small helpers
// to run KIVELO's stages on bytes in memory.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "viewers/kivelo/decoder.h"
#include "viewers/kivelo/program.h"

namespace kivelo::testing {

struct Sampling {
  int h = 1, v = 1;
};

struct CorpusSpec {
  const char* name = "";
  int width = 64, height = 48;
  int components = 3;  // 1 grey, 3 colour
  Sampling sampling[3] = {{2, 2}, {1, 1}, {1, 1}};
  int quality = 75;
  int restart = 0;          // MCUs between restart markers
  bool forceBaseline = true;  // false lets tables pass 255 (16-bit tables, SOF1)
  bool raw = false;         // raw component planes: any sampling, fractional ones too
  bool optimize = false;    // optimised Huffman tables
  int seed = 1;
};

// A photo-like picture: gradients, waves and some noise, R G B (or grey).
std::vector<uint8_t> PicturePixels(const CorpusSpec& spec);
std::vector<uint8_t> MakeJpeg(const CorpusSpec& spec);
std::vector<uint8_t> MakeJpeg(const CorpusSpec& spec, const std::vector<uint8_t>& pixels);
// A grey picture at quality 100 whose 8 x 8 blocks are flat, block (bx, by)
// at 17 x level(bx, by): it decodes exactly and shows the levels themselves.
std::vector<uint8_t> GreyLevels(int width, int height, int (*level)(int bx, int by));
// The corpus of the differential tests.
std::vector<CorpusSpec> Corpus();

struct LibCoefficients {
  int widthInBlocks = 0, heightInBlocks = 0;
  std::vector<int16_t> coef;  // natural order, 64 a block, row by row
  uint16_t quant[64] = {};    // natural order
};
std::vector<LibCoefficients> LibjpegCoefficients(const std::vector<uint8_t>& jpeg);
// RGB (3 bytes a pixel) or grey: with floatPlain the float IDCT and plain
// (replicating) up-sampling, else libjpeg's defaults.
std::vector<uint8_t> LibjpegDecode(const std::vector<uint8_t>& jpeg, int* components, bool floatPlain = true);

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::vector<uint8_t> bytes, int64_t failAt = -1)
      : bytes_(std::move(bytes)), failAt_(failAt) {}
  int64_t Read(uint8_t* buffer, size_t count) override;

 private:
  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
  int64_t failAt_;  // the read that starts at or after this offset fails
};

// A decoder whose console output is collected.
struct TestDecoder {
  Decoder d;
  std::string console;
  TestDecoder();
};

// Files by DOS name, in memory.
class MemoryFiles : public FileAccess {
 public:
  std::unique_ptr<ByteSource> OpenRead(const std::string& name) override;
  bool WriteWhole(const std::string& name, const std::string& bytes) override;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  bool writeFails = false;
  int64_t readFailsAt = -1;  // reads from this offset on fail
  int opens = 0;
  int replaceOnSecondOpen = -1;  // the index of the file that a second open reads instead
};

// Builds a minimal JPEG by segments: SOI, then what the test appends.
struct JpegBytes {
  std::vector<uint8_t> bytes{0xFF, 0xD8};
  JpegBytes& Raw(std::initializer_list<int> b);
  JpegBytes& Segment(int marker, const std::vector<uint8_t>& body);  // FF marker, length, body
  JpegBytes& Eoi();
};

// Segment bodies of hand-made files.
std::vector<uint8_t> DqtBody(int id, int value);
std::vector<uint8_t> SofBody(int width, int height, const std::vector<std::array<int, 3>>& comps);  // id, hv, table
// A table whose only code is "0" (length 1) for the symbol.
std::vector<uint8_t> DhtOneCodeBody(int classId, int symbol);
std::vector<uint8_t> SosBody(const std::vector<std::array<int, 2>>& comps);  // id, (dc << 4) | ac
// A grey picture of w x h whose every block is flat mid grey: each block is
// the two bits "00" (DC category 0, end of block), the last byte padded with 1s.
JpegBytes GreyFlat(int width, int height);
// The same in colour: three components 1 x 1, every pixel (128, 128, 128).
JpegBytes ColourFlat(int width, int height);

}  // namespace kivelo::testing
