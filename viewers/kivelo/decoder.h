// KIVELO's decoder state: what one run of the viewer knows about the file it
// shows. The stages (stream, entropy, idct, colour, palette, output, program)
// each work on this one struct; nothing here touches the machine.
//
// What a reader may rely on:
// - Every value read from the file is checked before it indexes a table: a
//   frame has 0-4 components with factors 1-4, a scan 0-4 components that are
//   in the frame, every table a scan names is defined, Huffman symbols stay
//   inside their 256 and every segment inside its 4096 bytes.
// - Decoded samples are 16 x (sample - 128) in signed 16 bits; sums and
//   products of the decoder are 16-bit and wrap by explicit conversion.
// - A failure prints its message through `print` (after `beforeFailure`, which
//   switches the text display back on) and throws JpegExit with the exit code.
//   Ctrl-C throws JpegExit{0} the same way.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kivelo {

// Exit codes of the viewer.
constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;
constexpr int kExitArguments = 2;
constexpr int kExitFormat = 3;
constexpr int kExitUnsupported = 4;

struct JpegExit {
  int code = 0;
};

// Output modes (option -m).
constexpr int kModeColour = 0, kModeMono = 1, kModeHalf = 2, kModeEighth = 8;

struct Options {
  int mode = kModeColour;  // -m
  int offset = 0;          // -o: first shown column of a wide picture
  int clear = 2;           // -c
  int palette = 5;         // -p: 0 the .rgb file, 1-6 a selection method
  int source = 0;          // -s: 0 the corrected value is the error base
  int errorLimit = 800;    // -e
  int cutoff = 2000;       // -v
  int region = 700;        // -j
  int writeFile = 0;       // -f
  int info = 1;            // -i
  int weight = 1;          // -@: colour weight W
};

// Where the file's bytes come from: a count read, 0 at the end, -1 on error.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual int64_t Read(uint8_t* buffer, size_t count) = 0;
};

constexpr int kReadBufferSize = 8196;
constexpr int kSegmentSize = 4096;

struct ByteReader {
  ByteSource* source = nullptr;
  uint8_t buffer[kReadBufferSize] = {};
  int unread = 0;
  int pos = 0;
};

struct FrameComponent {
  int id = 0, h = 1, v = 1, table = 0;
  int16_t predictor = 0;
};

struct Frame {
  bool extended = false;
  int x = 0, y = 0;  // width and height
  int nf = 0;
  FrameComponent comp[4];
  int hmax = 1, vmax = 1;
};

struct ScanComponent {
  int id = 0, dc = 0, ac = 0;
  int frame = 0;  // index into Frame::comp
};

struct Scan {
  int ns = 0;
  ScanComponent comp[4];
};

// Codes up to kFastBits long are found with one table read.
constexpr int kFastBits = 9;

struct HuffmanTable {
  bool defined = false;
  int shortest = 16;
  int count[17] = {};
  int32_t first[17] = {};  // first code value of the length
  int32_t end[17] = {};    // code value after the last code of the length
  int index[17] = {};      // index of the length's first symbol
  uint8_t symbols[256] = {};
  // For every kFastBits-bit prefix: (length << 8) | symbol of the code it
  // starts with, 0 when that code is longer.
  uint16_t fast[1 << kFastBits] = {};
};

struct QuantTable {
  bool defined = false;
  uint16_t value[64] = {};  // file order, the file's value x 16
};

struct Rgb8 {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb8&) const = default;
};
using Palette = std::array<Rgb8, 16>;

using Block = int16_t[64];

// The line buffers of one MCU row (R, G, B; a grey picture uses the first).
struct LineBuffers {
  int width = 0;  // bytes a line: 8 x Hmax x MCUs across
  int lines = 0;  // 8 x Vmax
  std::vector<uint8_t> plane[3];
  uint8_t* Line(int c, int i) { return plane[c].data() + size_t(i) * size_t(width); }
};

// The screen as the output stage keeps it.
struct Display {
  bool started = false;
  int width = 0, height = 0;  // shown width and height
  int startByte = 0;          // the picture's left edge in bytes of 8 dots
  int offset = 0;             // first shown column of a wide picture
  int16_t error[2][641][3] = {};  // error sums of this line and the next, R G B (grey: [0])
};

struct Decoder {
  Options opt;
  std::string fileName;  // as the user gave it, ".jpg" added
  std::function<void(const std::string&)> print;  // the DOS console
  std::function<void()> beforeFailure;            // switches the text display on
  std::function<void()> rowPoll;                  // console status before each MCU row
  std::function<void()> breakInstall;             // the break handler for Ctrl-C while drawing
  std::function<int()> keyWait;                   // a key from the console, waiting for one
  std::function<int()> keyPoll;                   // a waiting console key, -1 when none

  ByteReader reader;
  uint8_t segment[kSegmentSize + 1] = {};
  Frame frame;
  bool frameRead = false;
  Scan scan;
  HuffmanTable dc[2], ac[2];
  QuantTable quant[4];
  int restartInterval = 0;
  int restartCountdown = 0;
  int pass = 1;
  bool paletteKnown = false;
  Palette palette{};

  // Bit reader: whole bytes taken ahead are never FFh, so they can be given
  // back to the byte reader (BitReaderRelease).
  uint64_t bitBuffer = 0;
  int bitCount = 0;

  Block blocks[4][4][4] = {};  // scan component, block row, block column
  LineBuffers lines;
  std::vector<uint32_t> histogram = std::vector<uint32_t>(4096);
  std::vector<uint16_t> nearest = std::vector<uint16_t>(4096);  // NearestColourTable
  Display display;
};

// Prints through the console; printf formats, narrow (Shift-JIS) text.
void Printf(Decoder& d, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Switches the text display on, prints the message and ends with the code.
[[noreturn]] void Fail(Decoder& d, int code, const std::string& message);
[[noreturn]] void Failf(Decoder& d, int code, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Comment and TELVA texts as the console may show them: TAB, LF and CR LF
// kept, every other control byte a ".".
std::string ConsoleSafe(const std::string& text);

}  // namespace kivelo
