/*
 * Walks one JPEG picture marker by marker. JpegStreamRead finds the start marker,
 * MarkerSegmentRead works through tables and comments until it meets a marker its caller must act
 * on, and the frame header reader goes straight on to the scan header, which passes the picture
 * data to one of the ScanDrivers methods. Segment bodies go through the single buffer d.segment,
 * so a reader has to finish with one segment before the next is read. Tables must be defined
 * before the scan that names them. Failures leave as a JpegExit exception, so the code after a
 * failed check can rely on it.
 */
#include "viewers/kivelo/stream.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "viewers/kivelo/entropy.h"

namespace kivelo {

// ---- messages and failures ----

void Printf(Decoder& d, const char* format, ...) {
  char buf[8192];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  if (n < 0) return;
  // vsnprintf returns the length the whole text would need, so a longer text gives n >= 8192 and
  // is cut to the 8191 bytes that were written.
  if (d.print) d.print(std::string(buf, size_t(n) < sizeof buf ? size_t(n) : sizeof buf - 1));
}

// Does not return: the hook runs first, then the message is printed, then the exception unwinds to
// whoever catches JpegExit.
void Fail(Decoder& d, int code, const std::string& message) {
  if (d.beforeFailure) d.beforeFailure();
  if (d.print && !message.empty()) d.print(message);
  throw JpegExit{code};
}

void Failf(Decoder& d, int code, const char* format, ...) {
  char buf[512];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  // A format error leaves the message empty, which Fail does not print, but the failure itself
  // still happens.
  Fail(d, code, n < 0 ? std::string() : std::string(buf));
}

// Turns control characters into dots but keeps tab, newline and bytes from 0x80 up, so multi-byte
// text survives. A carriage return stays only right before a newline: "a\rb\r\n" becomes
// "a.b\r\n".
std::string ConsoleSafe(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t c = uint8_t(text[i]);
    bool crlf = c == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
    if (c < 0x20 && c != '\t' && c != '\n' && !crlf) out += '.';
    else if (c == 0x7F) out += '.';
    else out += char(c);
  }
  return out;
}

// ---- bytes and segments ----

void ByteReaderReset(Decoder& d, ByteSource* source) {
  d.reader.source = source;
  // With nothing unread, the next JpegByteRead takes the slow path and fills the buffer from the
  // new source.
  d.reader.unread = 0;
  d.reader.pos = 0;
}

uint8_t JpegByteReadSlow(Decoder& d) {
  ByteReader& r = d.reader;
  // A null source counts as zero bytes and so fails like a file that has ended.
  int64_t n = r.source ? r.source->Read(r.buffer, kReadBufferSize) : 0;
  if (n == 0) Fail(d, kExitFormat, "ＪＰＥＧファイルが途中で終りました。\n");
  if (n < 0) Fail(d, kExitFormat, "ＪＰＥＧファイルの読み込み中にエラーが発生しました。\n");
  // The first byte is handed out at once, so n - 1 bytes stay unread and reading goes on at
  // position 1.
  r.unread = int(n) - 1;
  r.pos = 1;
  return r.buffer[0];
}

uint16_t Word16Read(Decoder& d) {
  // The high byte is read in its own statement because the operands of | have no fixed order of
  // evaluation; two reads in one expression could swap the bytes.
  uint16_t hi = JpegByteRead(d);
  return uint16_t(hi << 8 | JpegByteRead(d));
}

namespace {

// Fills the segment buffer with the next n bytes (n <= kSegmentSize); the
// rest of the buffer reads as zero.
void SegmentRead(Decoder& d, int n) {
  std::memset(d.segment, 0, sizeof d.segment);
  for (int i = 0; i < n; ++i) d.segment[i] = JpegByteRead(d);
}

void SegmentSkip(Decoder& d, int64_t n) {
  for (int64_t i = 0; i < n; ++i) JpegByteRead(d);
}

// False in the second pass, so nothing is traced twice. Level 2 names the segments, level 3 also
// shows their contents.
bool Tracing(const Decoder& d, int level) { return d.pass == 1 && d.opt.info >= level; }

int Word(const uint8_t* p) { return p[0] << 8 | p[1]; }

// The parameter area of a table, frame or scan segment: refused above 4096.
uint16_t ParameterLength(Decoder& d, const char* tooLong) {
  // The length word counts its own two bytes. A length of 0 or 1 wraps to 65534 or 65535 and is
  // refused by the size check.
  uint16_t n = uint16_t(Word16Read(d) - 2);
  if (n > kSegmentSize) Failf(d, kExitFormat, tooLong, unsigned(n));
  SegmentRead(d, n);
  return n;
}

// APPn and COM: cut to 4096 bytes, the rest skipped.
int CutSegmentRead(Decoder& d, uint16_t* lengthOut) {
  uint16_t length = Word16Read(d);
  *lengthOut = uint16_t(length - 2);
  if (length >= 2 && length <= kSegmentSize + 2) {
    SegmentRead(d, length - 2);
    return length - 2;
  }
  SegmentRead(d, kSegmentSize);
  // For a length of 5000, 4096 bytes are kept and 5000 - 4098 = 902 are skipped, which leaves the
  // reader at the next marker.
  if (length > kSegmentSize + 2) SegmentSkip(d, length - (kSegmentSize + 2));
  return kSegmentSize;
}

void SegmentIgnore(Decoder& d) {
  uint16_t length;
  CutSegmentRead(d, &length);
}

void App0Read(Decoder& d) {
  uint16_t length;
  // The segment is read before the trace level is looked at, because the stream has to move past
  // it in a quiet run too.
  int n = CutSegmentRead(d, &length);
  if (Tracing(d, 2)) Printf(d, "APP0: length=%u\n", unsigned(length));
  if (!Tracing(d, 3)) return;
  if (n >= 5 && std::memcmp(d.segment, "JFIF\0", 5) == 0)
    Printf(d, "    : JFIF Version %d.%d\n", d.segment[5], d.segment[6]);
  else
    Printf(d, "    : 未知の形式です。JFIFではありません。\n");
}

void CommentRead(Decoder& d) {
  uint16_t length;
  CutSegmentRead(d, &length);
  if (d.pass != 1) return;
  std::string text(reinterpret_cast<const char*>(d.segment));
  // 0x1A is the old DOS end-of-text character. The cut must come before ConsoleSafe, which would
  // turn it into a dot.
  if (size_t eof = text.find('\x1A'); eof != std::string::npos) text.resize(eof);
  text = ConsoleSafe(text);
  if (d.opt.info < 2) {
    Printf(d, "コメント域 = %s\n", text.c_str());
  } else {
    Printf(d, "COM : length=%u\n", unsigned(length));
    Printf(d, "    : %s\n", text.c_str());
  }
}

// The block is the six bytes "TELVA\0", a code byte and the data of that code. Unlike the other
// APPn segments, an over-long one fails instead of being cut. Its effects on palette and mode are
// applied in the first pass only.
void App9BlockRead(Decoder& d) {
  uint16_t n = ParameterLength(d, "パラメタ域が長すぎます(%u)。\n");
  if (d.pass != 1) return;
  if (d.opt.info >= 2) Printf(d, "APP9: length=%u\n", unsigned(n));
  if (n < 6 || std::memcmp(d.segment, "TELVA\0", 6) != 0) {
    if (d.opt.info >= 3) Printf(d, "    : 未知の形式です。TELVAフォーマットではありません。\n");
    return;
  }
  // A block of exactly six bytes passes the check above; its code then reads as 0 and its text as
  // empty, since the buffer is zeroed past the segment.
  int code = d.segment[6];
  const uint8_t* data = d.segment + 7;
  bool shortForm = d.opt.info < 2;
  if (d.opt.info >= 3) Printf(d, "    : TELVA code = %d\n", code);
  auto say = [&](const char* what) {
    if (shortForm) Printf(d, "ＴＥＬＶＡ = %s\n", what);
    else Printf(d, "    : %s\n", what);
  };
  switch (code) {
    case 0:
      say(ConsoleSafe(reinterpret_cast<const char*>(data)).c_str());
      break;
    case 4:
      say("１６色減色パレット情報があります。");
      // The palette is 16 triples of red, green and blue, 48 bytes from data on.
      for (int i = 0; i < 16; ++i) {
        d.palette[i] = Rgb8{data[3 * i], data[3 * i + 1], data[3 * i + 2]};
        if (d.opt.info >= 3)
          Printf(d, "    : %2d = (%2d,%2d,%2d)\n", 3 * i, d.palette[i].r, d.palette[i].g, d.palette[i].b);
      }
      // A known palette makes ScanHeaderRead go straight to Interleaved, without the Prescan that
      // colour and half mode would otherwise get.
      d.paletteKnown = true;
      break;
    case 8:
      say("２５６色減色パレット情報があります。");
      break;
    case 128:
      say("色空間情報があります。");
      break;
    case 132:
      say("１６色への減色が禁止されています。モノクロで表示します。");
      // The option itself is overwritten, so later tests of d.opt.mode see mono, among them the
      // choice of scan driver.
      d.opt.mode = kModeMono;
      d.paletteKnown = true;
      break;
    case 136:
      say("２５６色への減色が禁止されています。モノクロで表示します。");
      d.opt.mode = kModeMono;
      break;
    default:
      Printf(d, "    : 未知のTELVA codeです。");
      break;
  }
}

// Canonical codes of T.81 Annex C from the 16 counts at p[0..15].
void HuffmanCodesBuild(HuffmanTable& t, const uint8_t* counts, const uint8_t* symbols, int total) {
  int32_t code = 0;
  int index = 0;
  t.shortest = 0;
  for (int len = 1; len <= 16; ++len) {
    int n = counts[len - 1];
    t.count[len] = n;
    // Codes of one length are consecutive, from first up to but not including end, and index says
    // where their symbols begin. With counts 0, 2, 1 the two-bit codes are 0 and 1 (end 2), the
    // next code becomes 2 << 1 = 4, and the three-bit code is 100 with index 2.
    t.first[len] = code;
    t.index[len] = index;
    code += n;
    t.end[len] = code;
    index += n;
    code <<= 1;
    if (n > 0 && t.shortest == 0) t.shortest = len;
  }
  // A table without codes gets 16 instead of 0, so a walk that starts at the shortest length still
  // starts at a real one.
  if (t.shortest == 0) t.shortest = 16;
  std::memcpy(t.symbols, symbols, size_t(total));
  // The lookahead decodes each prefix the way HuffmanCodeDecode walks it.
  for (int prefix = 0; prefix < (1 << kFastBits); ++prefix) {
    for (int len = t.shortest; len <= kFastBits; ++len) {
      int32_t value = prefix >> (kFastBits - len);
      // Comparing with end alone is enough. A value that was not below end at one length is, with
      // one more bit, at least twice that end, which is the first code of the next length.
      if (value < t.end[len]) {
        // The entry holds the code length in the high byte and the symbol in the low one. Prefixes
        // of codes longer than kFastBits get no entry and keep what the fresh table holds.
        t.fast[prefix] = uint16_t(len << 8 | t.symbols[t.index[len] + value - t.first[len]]);
        break;
      }
    }
  }
  t.defined = true;
}

void HuffmanTableDefine(Decoder& d) {
  uint16_t n = ParameterLength(d, "ＤＨＴのパラメタ域が長すぎます(%u)。\n");
  if (Tracing(d, 2)) Printf(d, "DHT : length=%u\n", unsigned(n));
  int at = 0;
  // One segment may hold several tables, each an identifier, 16 counts and the symbols. Up to 17
  // bytes left over cannot hold a table with a symbol and are ignored.
  while (n - at > 17) {
    const uint8_t* p = d.segment + at;
    int total = 0;
    for (int i = 1; i <= 16; ++i) total += p[i];
    // Keeps the symbols inside the segment and at no more than 256, which HuffmanCodesBuild relies
    // on when it copies them.
    if (total > 256 || at + 17 + total > n) Failf(d, kExitFormat, "ＤＨＴのパラメタ域が異常です(%u)。\n", unsigned(n));
    // The high half of the byte is the class and the low half the number. The two tests below let
    // through just 0x00, 0x01, 0x10 and 0x11, so tc & 1 is the table index.
    int tc = p[0];
    if (tc >= 0x02 && tc <= 0x0F) Failf(d, kExitFormat, "ＤＣハフマンテーブルの番号(%d)が異常です。\n", tc);
    if (tc >= 0x12) Failf(d, kExitFormat, "ＡＣハフマンテーブルの番号(%d)が異常です。\n", tc);
    if (d.pass == 1) {
      HuffmanTable& t = tc < 0x10 ? d.dc[tc & 1] : d.ac[tc & 1];
      t = HuffmanTable{};  // a redefined table starts empty
      HuffmanCodesBuild(t, p + 1, p + 17, total);
    }
    if (Tracing(d, 3)) {
      Printf(d, "    : ID = %X\n", unsigned(tc));
      Printf(d, "    : bits = %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d\n", p[1], p[2], p[3], p[4], p[5],
             p[6], p[7], p[8], p[9], p[10], p[11], p[12], p[13], p[14], p[15], p[16]);
    }
    at += 17 + total;
  }
}

void QuantTableDefine(Decoder& d) {
  uint16_t n = ParameterLength(d, "ＤＱＴのパラメタ域が長すぎます(%u)。\n");
  if (Tracing(d, 2)) Printf(d, "DQT : length=%u\n", unsigned(n));
  int at = 0;
  // A table takes 65 bytes with 8-bit values and 129 with 16-bit ones; the loop stops when not
  // even the small form fits.
  while (n - at > 64) {
    int number = d.segment[at] & 15, precision = d.segment[at] >> 4;
    if (number > 3) Failf(d, kExitFormat, "量子化テーブルの番号(%d)が異常です。\n", number);
    if (precision > 1) Failf(d, kExitFormat, "量子化テーブルの精度(%d)が異常です。\n", precision);
    int size = precision == 0 ? 64 : 128;
    if (at + 1 + size > n) Failf(d, kExitFormat, "ＤＱＴのパラメタ域が異常です(%u)。\n", unsigned(n));
    QuantTable t;
    const uint8_t* p = d.segment + at + 1;
    // Values stay in the order of the file and are held times 16: a byte of 5 is kept as 80, and
    // the trace divides again.
    for (int i = 0; i < 64; ++i) t.value[i] = uint16_t((precision == 0 ? p[i] : Word(p + 2 * i)) * 16);
    t.defined = true;
    if (d.pass == 1) d.quant[number] = t;
    if (Tracing(d, 3)) {
      Printf(d, "    : ID = %X , Prec = %dbits\n", unsigned(number), precision == 0 ? 8 : 16);
      for (int row = 0; row < 8; ++row) {
        std::string line = "    : ";
        char cell[16];
        for (int col = 0; col < 8; ++col) {
          std::snprintf(cell, sizeof cell, "%4d", t.value[row * 8 + col] / 16);
          line += cell;
        }
        Printf(d, "%s\n", line.c_str());
      }
    }
    at += 1 + size;
  }
}

void DnlRead(Decoder& d) {
  uint16_t n = ParameterLength(d, "ＤＮＬのパラメタ域が長すぎます(%u)。\n");
  if (n < 2) Failf(d, kExitFormat, "ＤＮＬのパラメタ域が異常です(%u)。\n", unsigned(n));
  if (d.pass != 1) return;
  // Changes the height in the stored frame. A frame header that comes later in the first pass
  // replaces it again.
  d.frame.y = int16_t(Word(d.segment));
  if (d.opt.info >= 2) Printf(d, "DNL : length=%u\n", unsigned(n));
  if (d.opt.info >= 3) Printf(d, "    : 修正された画像サイズ %d X %d\n", d.frame.x, d.frame.y);
}

void DriRead(Decoder& d) {
  uint16_t n = ParameterLength(d, "ＤＲＩのパラメタ域が長すぎます(%u)。\n");
  if (n < 2) Failf(d, kExitFormat, "ＤＲＩのパラメタ域が異常です(%u)。\n", unsigned(n));
  d.restartInterval = Word(d.segment);
  // Set without a pass test, so each DRI puts the countdown back to one above the interval: 7
  // gives 8.
  d.restartCountdown = d.restartInterval + 1;
  if (Tracing(d, 2)) Printf(d, "DRI : length=%u\n", unsigned(n));
  if (Tracing(d, 3)) Printf(d, "    : interval = %d\n", d.restartInterval);
}

void ScanHeaderRead(Decoder& d, ScanDrivers& drivers) {
  uint16_t n = ParameterLength(d, "SOSのパラメタ域が長すぎます(%u)。\n");
  if (n < 1) Failf(d, kExitFormat, "SOSのパラメタ域が異常です(%u)。\n", unsigned(n));
  int ns = d.segment[0];
  if (ns > 4) Failf(d, kExitFormat, "スキャンの数(%d)が多すぎます。\n", ns);
  if (n < 1 + 2 * ns) Failf(d, kExitFormat, "SOSのパラメタ域が異常です(%u)。\n", unsigned(n));
  // Filled in locally and copied to d.scan only when all its components have passed their checks.
  Scan scan;
  scan.ns = ns;
  for (int i = 0; i < ns; ++i) {
    ScanComponent& c = scan.comp[i];
    c.id = d.segment[1 + 2 * i];
    c.dc = d.segment[2 + 2 * i] >> 4;
    c.ac = d.segment[2 + 2 * i] & 15;
    // The range test comes first, so a number above 1 is refused before it can index the table
    // array.
    if (c.dc > 1 || !d.dc[c.dc].defined) Failf(d, kExitFormat, "未定義のＤＣハフマンテーブル(%d)を使用しています。\n", c.dc);
    if (c.ac > 1 || !d.ac[c.ac].defined) Failf(d, kExitFormat, "未定義のＡＣハフマンテーブル(%d)を使用しています。\n", c.ac);
    c.frame = ComponentFind(d, c.id);
    if (c.frame < 0) Failf(d, kExitFormat, "未定義の成分(%d)がスキャンに現れました。\n", c.id);
    // The frame header has already limited this number to 0..3, so it can index d.quant directly.
    int table = d.frame.comp[c.frame].table;
    if (!d.quant[table].defined) Failf(d, kExitFormat, "未定義の量子化テーブル(%d)を使用しています。\n", table);
  }
  d.scan = scan;
  if (Tracing(d, 2)) Printf(d, "SOS : Baseline scan\n");
  if (Tracing(d, 3)) {
    Printf(d, "    : スキャン数 %d\n", ns);
    for (int i = 0; i < ns; ++i)
      Printf(d, "    : ｺﾝﾎﾟｰﾈﾝﾄID = %d , DCﾊﾌﾏﾝﾃｰﾌﾞﾙID = %d , ACﾊﾌﾏﾝﾃｰﾌﾞﾙID = %d\n", scan.comp[i].id,
             scan.comp[i].dc, scan.comp[i].ac);
  }
  // The coded bits begin right behind the header, so the bit reader starts only now that every
  // header byte has been taken. The driver runs between this call and BitReaderRelease.
  BitReaderReset(d);
  // A picture with one component, or a scan that holds only some of the components, goes to
  // Single.
  if (ns == d.frame.nf && d.frame.nf > 1) {
    if (Tracing(d, 3)) Printf(d, "    : Interleave\n");
    if ((d.opt.mode == kModeColour || d.opt.mode == kModeHalf) && !d.paletteKnown) drivers.Prescan(d);
    else drivers.Interleaved(d);
  } else {
    if (Tracing(d, 3)) Printf(d, "    : Non-interleave\n");
    drivers.Single(d);
  }
  BitReaderRelease(d);
}

// Returns false when the file ends before a scan.
bool FrameHeaderRead(Decoder& d, bool extended, ScanDrivers& drivers) {
  uint16_t n = uint16_t(Word16Read(d) - 2);
  if (n > kSegmentSize) Failf(d, kExitFormat, "SOFのパラメタ域が長すぎます(%u)。\n", unsigned(n));
  SegmentRead(d, n);
  if (n < 6) Failf(d, kExitFormat, "SOFのパラメタ域が異常です(%u)。\n", unsigned(n));
  const uint8_t* p = d.segment;
  Frame f;
  f.extended = extended;
  int precision = p[0];
  // Sizes above 32767 turn negative here, for example 40000 into -25536, and the check below
  // refuses them together with zero.
  f.y = int16_t(Word(p + 1));
  f.x = int16_t(Word(p + 3));
  f.nf = p[5];
  if (precision != 8) {
    if (extended) Fail(d, kExitFormat, "１２ビット精度は未サポートです。\n");
    Failf(d, kExitFormat, "データ精度の値(%d)が異常です。\n", precision);
  }
  if (f.y <= 0 || f.x <= 0) Failf(d, kExitFormat, "画像サイズ(%d X %d)が異常です。\n", f.x, f.y);
  // Limits the loop below to the four component slots; the next check makes sure their three bytes
  // each are there, 15 in all for three components.
  if (f.nf > 4) Failf(d, kExitFormat, "コンポーネントの数(%d)が多すぎます。\n", f.nf);
  if (n < 6 + 3 * f.nf) Failf(d, kExitFormat, "SOFのパラメタ域が異常です(%u)。\n", unsigned(n));
  f.hmax = f.vmax = 1;
  for (int i = 0; i < f.nf; ++i) {
    FrameComponent& c = f.comp[i];
    c.id = p[6 + 3 * i];
    c.h = p[7 + 3 * i] >> 4;
    c.v = p[7 + 3 * i] & 15;
    c.table = p[8 + 3 * i];
    if (c.h < 1 || c.h > 4) Failf(d, kExitFormat, "水平方向のサンプリング比の値(%d)が異常です。\n", c.h);
    if (c.v < 1 || c.v > 4) Failf(d, kExitFormat, "垂直方向のサンプリング比の値(%d)が異常です。\n", c.v);
    if (c.table > 3) Failf(d, kExitFormat, "量子化テーブルＩＤの値(%d)が異常です。\n", c.table);
    if (c.h > f.hmax) f.hmax = c.h;
    if (c.v > f.vmax) f.vmax = c.v;
  }
  // The second pass drops f after checking it and works on the stored frame, whose height a DNL
  // segment may have changed.
  if (d.pass == 1) {
    d.frame = f;
    d.frameRead = true;
    if (d.opt.info < 2) {
      Printf(d, "画像サイズ = %d X %d\n", f.x, f.y);
    } else {
      Printf(d, extended ? "SOF1: Extended sequential DCT\n" : "SOF0: Baseline DCT\n");
      Printf(d, "    : 画像サイズ %d X %d\n", f.x, f.y);
      Printf(d, "    : コンポーネント数 %d\n", f.nf);
    }
    if (d.opt.info >= 3) {
      for (int i = 0; i < f.nf; ++i)
        Printf(d, "    : ｺﾝﾎﾟｰﾈﾝﾄID = %d , 量子化ﾃｰﾌﾞﾙID = %d , sampling比 = (%d,%d)\n", f.comp[i].id,
               f.comp[i].table, f.comp[i].h, f.comp[i].v);
      Printf(d, "    : 最大サンプリング比 = (%d,%d)\n", f.hmax, f.vmax);
    }
  }
  // The frame has to be stored by now, since the scan header looks up its components there. Tables
  // between frame and scan are taken in during this call.
  int marker = MarkerSegmentRead(d);
  if (marker == 0xD9) {
    if (d.pass == 1) Printf(d, "いきなりデータが終わってしまいました。SOSがありません。\n");
    return false;
  }
  if (marker != 0xDA) Failf(d, kExitFormat, "予期しないマーカー(%d)が現れました。\n", marker);
  ScanHeaderRead(d, drivers);
  return true;
}

// Skips whatever comes before the start marker, fill bytes included: in FF 00 FF FF D8 the first
// pair is passed over and the second FF run leads to the match. A file without the marker ends in
// the end-of-file failure.
void StartOfImageFind(Decoder& d) {
  for (;;) {
    while (JpegByteRead(d) != 0xFF) {
    }
    uint8_t b;
    do b = JpegByteRead(d);
    while (b == 0xFF);
    if (b == 0xD8) break;
  }
  if (Tracing(d, 2)) Printf(d, "SOI :\n");
}

}  // namespace

// When two components share an identifier, the first one is found.
int ComponentFind(const Decoder& d, int id) {
  for (int i = 0; i < d.frame.nf; ++i)
    if (d.frame.comp[i].id == id) return i;
  return -1;
}

int MarkerSegmentRead(Decoder& d) {
  for (;;) {
    while (JpegByteRead(d) != 0xFF) {
    }
    uint8_t b;
    do b = JpegByteRead(d);
    while (b == 0xFF);
    switch (b) {
      // FF 00 is a data byte of 0xFF inside coded data, not a marker, so the search goes on. This
      // is how leftover scan data is passed over.
      case 0x00: continue;
      case 0xC4: HuffmanTableDefine(d); continue;
      case 0xDB: QuantTableDefine(d); continue;
      case 0xDC: DnlRead(d); continue;
      case 0xDD: DriRead(d); continue;
      case 0xE0: App0Read(d); continue;
      case 0xE9: App9BlockRead(d); continue;
      case 0xFE: CommentRead(d); continue;
      default: break;
    }
    if ((b >= 0xE1 && b <= 0xEF)) {
      SegmentIgnore(d);
      continue;
    }
    // Frame types, restart markers, SOI, EOI and SOS go back to the caller. Others that get this
    // far, such as C8 or CC, are refused.
    bool returned = (b >= 0xC0 && b <= 0xC3) || (b >= 0xC5 && b <= 0xC7) || (b >= 0xC9 && b <= 0xCB) ||
                    (b >= 0xCD && b <= 0xDA);
    if (returned) return b;
    Failf(d, kExitFormat, "解釈できないマーカー(%X)が現れました。\n", unsigned(b));
  }
}

void JpegStreamRead(Decoder& d, ScanDrivers& drivers) {
  StartOfImageFind(d);
  int marker = MarkerSegmentRead(d);
  switch (marker) {
    case 0xC0:
    case 0xC1:
      if (!FrameHeaderRead(d, marker == 0xC1, drivers)) return;
      break;
    case 0xC2: case 0xC3: case 0xC5: case 0xC6: case 0xC7:
      // Failf throws, so control does not run on into the next case.
      Failf(d, kExitFormat, "未サポートのｊｐｅｇフォーマット(%d)です。\n", marker);
    case 0xD9:
      if (d.pass == 1) Printf(d, "画像のないデータです。\n");
      return;
    default:
      Failf(d, kExitFormat, "フレームが見つかりません(%d)。\n", marker);
  }
  // With nothing unread the search is left out, since asking for another byte could end in the
  // end-of-file failure. The trace test comes last so that segments behind the scan, such as DNL,
  // are handled in a quiet run too.
  if (d.reader.unread > 0 && MarkerSegmentRead(d) == 0xD9 && Tracing(d, 2)) Printf(d, "EOI :\n");
}

}  // namespace kivelo
