/*
 * Takes the viewer from its command line to its exit code. JpegViewerMain binds the console, the
 * keys and DOS files to hooks, and JpegViewerRun reads the options and then the picture, handing
 * the stream reader a ViewerScanDrivers whose methods decode and draw. A colour picture without a
 * palette is read twice: the first reading chooses the palette, the second draws with it, and
 * Decoder::paletteKnown tells the two cases apart. Failures and early ends travel as a thrown
 * JpegExit, which JpegViewerRun turns into its return value.
 */
#include "viewers/kivelo/program.h"

#include <cstdlib>

#include "platform/console.h"
#include "platform/doshandle.h"
#include "platform/errors.h"
#include "platform/graphics.h"

#include "viewers/kivelo/colour.h"
#include "viewers/kivelo/entropy.h"
#include "viewers/kivelo/output.h"
#include "viewers/kivelo/palette.h"
#include "viewers/kivelo/stream.h"

namespace kivelo {

namespace {

constexpr const char* kUsage[] = {
    "使用法 : KIVELO [options] filename\n",
    "options:  -m数字 = 出力モード [0:ｶﾗｰ,1:ﾓﾉｸﾛ,2:1/2縮小,8:1/8ｸｲｯｸ縮小]  (0)\n",
    "(省略値)  -o数字 = 画面左端からのオフセット表示                       (0)\n",
    "          -c数字 = 画面消去条件 [0:消去せず 1:部分画像時のみ 2:必ず]  (2)\n",
    "          -p数字 = パレット選択 [0:外部ﾊﾟﾚｯﾄ使用 1-6:内蔵最適化ﾙｰﾁﾝ]  (5)\n",
    "          -s数字 = 減色表示アルゴリズム [0:高忠実ﾓｰﾄﾞ 1:高S/Nﾓｰﾄﾞ]    (0)\n",
    "          -e数字 = 減色時の誤差限界 [0:ﾃﾞｨｻﾞﾅｼ - 800 - ･･･ :ﾃﾞｨｻﾞ強](800)\n",
    "          -v数字 = ﾊﾟﾚｯﾄ選択時のｶｯﾄｵﾌ率 [16 - 2000 - 微小領域重視] (2000)\n",
    "          -j数字 = ﾊﾟﾚｯﾄ選択時の領域選択[16 - 700 - ･･ :微小域重視] (700)\n",
    "          -f数字 = 出力ファイル指定 [0:出力なし 1:rgbﾊﾟﾚｯﾄ]           (0)\n",
    "          -i数字 = 詳細情報表示                                       (1)\n",
};

[[noreturn]] void WrongOption(Decoder& d, const std::string& arg) {
  Failf(d, kExitArguments, "パラメタ（%s）の指定が間違っています．\n", arg.c_str());
}

// Reads an optional sign and the digits after it, and ignores what follows: "-m8x" gives 8.
// Without a digit it returns false and leaves value alone.
bool SignedNumberAt(const std::string& text, size_t at, long& value) {
  size_t i = at;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
  value = 0;
  bool negative = text[at] == '-';
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // The cap holds the next step to at most 1000009, so a long run of digits cannot overflow, and
    // the result still fails the 16-bit range check in OptionRead.
    if (value > 100000) value = 100000;  // far enough out of range
  }
  if (negative) value = -value;
  return true;
}

void OptionRead(Decoder& d, const std::string& arg) {
  Options& o = d.opt;
  if (arg.size() < 2) WrongOption(d, arg);
  char letter = arg[1] >= 'A' && arg[1] <= 'Z' ? char(arg[1] + ('a' - 'A')) : arg[1];
  if (arg[1] == '?') {
    JpegUsagePrint(d);
    throw JpegExit{kExitUsage};
  }
  long value = 0;
  bool number = SignedNumberAt(arg, 2, value);
  // This comes before the test for a bare letter, because -i alone is allowed and means 1; a
  // negative number such as -i-3 means the same.
  if (letter == 'i' && (arg.size() == 2 || (number && value < 0))) {
    o.info = 1;
    return;
  }
  if (arg.size() == 2) WrongOption(d, arg);
  if (number && (value < -32768 || value > 32767)) WrongOption(d, arg);
  int v = int(value);
  // Text that is not a number leaves the field as it was, without a message; a number outside the
  // accepted values ends the run.
  auto set = [&](int& field, bool accepted) {
    if (!number) return;
    if (!accepted) WrongOption(d, arg);
    field = v;
  };
  switch (letter) {
    case 'm': set(o.mode, v == 0 || v == 1 || v == 2 || v == 8); break;
    case 'o': set(o.offset, true); break;
    case 'c': set(o.clear, v >= 0 && v <= 2); break;
    case 'p': set(o.palette, v >= 0 && v <= 6); break;
    case 's': set(o.source, v >= 0 && v <= 2); break;
    case 'e': set(o.errorLimit, v >= 0); break;
    case 'v': set(o.cutoff, v >= 0); break;
    case 'j': set(o.region, v > 16); break;
    case 'f': set(o.writeFile, v >= 0 && v <= 1); break;
    case 'i': set(o.info, true); break;
    // PaletteChoose divides by the weight, so 0 is refused.
    case '@': set(o.weight, v >= 1); break;
    default: WrongOption(d, arg);
  }
}

// Prescan only gathers the histogram and chooses the palette; Interleaved and Single draw. Each
// requests its line buffers before decoding and releases them after the last row.
class ViewerScanDrivers : public ScanDrivers {
 public:
  void Prescan(Decoder& d) override {
    ColourSpaceCheck(d);
    Printf(d, "パレット情報がありませんので、画像をプレスキャンします。\n");
    LineBuffersRequest(d, 3);
    McuRowsDecode(d, [](Decoder& dd, int) {
      DcMcuDecode(dd);
      HistogramAdd(dd);
    }, nullptr);
    // The colours are already counted in the histogram, so the line buffers can go before the
    // palette is chosen. The null output above makes McuRowsDecode skip the row step.
    LineBuffersRelease(d);
    Printf(d, "アナログパレットを最適化します。\n");
    PaletteChoose(d);
  }

  // The order matters: an unsupported picture is refused before the screen is touched, and the
  // break handler, which also turns the text display off, is set just before drawing starts.
  void Interleaved(Decoder& d) override {
    ColourSpaceCheck(d);
    LineBuffersRequest(d, 3);
    JpegScreenSetup(d);
    BreakHandlerSet(d);
    switch (d.opt.mode) {
      case kModeMono: {
        // The converter is chosen once and captured by value, so the choice is not repeated for
        // every MCU.
        RowConverter grey = GreyConverterChoose(d);
        McuRowsDecode(d, [grey](Decoder& dd, int x) {
          LumaMcuDecode(dd);
          grey(dd, x);
        }, GreyRowOutput);
        break;
      }
      case kModeEighth:
        McuRowsDecode(d, [](Decoder& dd, int x) {
          DcMcuDecode(dd);
          DcGreyConvert(dd, x);
        }, EighthRowOutput);
        break;
      // Full size and half size decode alike and differ only in the row output.
      default: {
        RowConverter ycc = YccConverterChoose(d);
        McuRowsDecode(d, [ycc](Decoder& dd, int x) {
          McuDecode(dd);
          ycc(dd, x);
        },
                d.opt.mode == kModeHalf ? HalfRowOutput : ColourRowOutput);
        break;
      }
    }
    LineBuffersRelease(d);
  }

  void Single(Decoder& d) override {
    if (d.frame.nf > 1) Fail(d, kExitUnsupported, "Non-interleave はサポートしていません。\n");
    // Both counts must be above zero before comp[0] is used below.
    if (d.frame.nf == 0 || d.scan.ns == 0) Fail(d, kExitUnsupported, "色空間が未知なので表示できません。\n");
    // One component: the scan is ordered block by block whatever its factors.
    FrameComponent& fc = d.frame.comp[d.scan.comp[0].frame];
    // With all factors at 1, McuRowsDecode steps 8 pixels and 8 lines at a time; a file declaring
    // 2 x 2 would otherwise step 16. They must be set before the buffers are requested and the
    // rows counted.
    fc.h = fc.v = d.frame.hmax = d.frame.vmax = 1;
    // The grey ramp 0, 17, ... 255 is the palette here, replacing even one read from a file, and
    // the flag keeps JpegViewerRun from reading the picture again.
    d.paletteKnown = true;
    LineBuffersRequest(d, 1);
    for (int i = 0; i < 16; ++i) d.palette[i] = Rgb8{uint8_t(17 * i), uint8_t(17 * i), uint8_t(17 * i)};
    JpegScreenSetup(d);
    BreakHandlerSet(d);
    if (d.opt.mode == kModeEighth) {
      McuRowsDecode(d, [](Decoder& dd, int x) {
          DcMcuDecode(dd);
          DcGreyConvert(dd, x);
        }, EighthRowOutput);
    } else {
      McuRowsDecode(d, [](Decoder& dd, int x) {
        McuDecode(dd);
        GreyRowCopy(dd, x);
      },
              d.opt.mode == kModeHalf ? HalfGreyRowOutput : GreyRowOutput);
    }
    LineBuffersRelease(d);
  }

 private:
  static void ColourSpaceCheck(Decoder& d) {
    if (d.frame.nf != 3) Fail(d, kExitUnsupported, "色空間が未知なので表示できません。\n");
  }
};

void RgbPaletteRead(Decoder& d, FileAccess& files) {
  std::unique_ptr<ByteSource> in = files.OpenRead(RgbPaletteFileName(d.fileName));
  if (!in) Fail(d, kExitFormat, "ＲＧＢパレットファイルをオープンできません。\n");
  uint8_t bytes[48];
  size_t have = 0;
  // A read may return less than asked, so it repeats until 48 bytes are in. End of file and a read
  // error give the same message, and bytes after the 48th are ignored.
  while (have < sizeof bytes) {
    int64_t n = in->Read(bytes + have, sizeof bytes - have);
    if (n <= 0) Fail(d, kExitFormat, "ＲＧＢパレットファイルが途中で終りました。\n");
    have += size_t(n);
  }
  d.palette = RgbPaletteFromBytes(bytes);
  d.paletteKnown = true;
}

// Opens the file anew on each call, so the second pass starts at the first byte. The byte reader
// only borrows the source, and is detached before the source is destroyed on return.
void PictureRead(Decoder& d, FileAccess& files, ScanDrivers& drivers) {
  std::unique_ptr<ByteSource> in = files.OpenRead(d.fileName);
  if (!in) Fail(d, kExitArguments, "ＪＰＥＧファイルをオープンできません。\n");
  ByteReaderReset(d, in.get());
  JpegStreamRead(d, drivers);
  ByteReaderReset(d, nullptr);
}

// A file read through a DOS handle; a failed read is -1, as the byte reader
// tells an error from the end.
class HandleSource : public ByteSource {
 public:
  explicit HandleSource(int handle) : handle_(handle) {}
  // An exception leaving a destructor would end the program, so a failed close is dropped.
  ~HandleSource() override {
    try {
      platform::HandleClose(handle_);
    } catch (const platform::BasicError&) {
    }
  }
  // The object owns its handle; a copy would close it a second time.
  HandleSource(const HandleSource&) = delete;
  HandleSource& operator=(const HandleSource&) = delete;
  int64_t Read(uint8_t* buffer, size_t count) override {
    try {
      return int64_t(platform::HandleRead(handle_, buffer, count));
    } catch (const platform::BasicError&) {
      return -1;
    }
  }

 private:
  int handle_;
};

// Turns the platform's exceptions into the null and false results that FileAccess promises.
class DosFiles : public FileAccess {
 public:
  std::unique_ptr<ByteSource> OpenRead(const std::string& name) override {
    try {
      return std::make_unique<HandleSource>(platform::HandleOpen(name, platform::HandleAccess::Read));
    } catch (const platform::BasicError&) {
      return nullptr;
    }
  }
  bool WriteWhole(const std::string& name, const std::string& bytes) override {
    int handle;
    try {
      handle = platform::HandleCreate(name);
    } catch (const platform::BasicError&) {
      return false;
    }
    // The handle is closed even when the write threw. A short write, as on a full disk, or a
    // failed close makes the result false.
    bool whole = false;
    try {
      whole = platform::HandleWrite(handle, bytes.data(), bytes.size()) == bytes.size();
    } catch (const platform::BasicError&) {
    }
    try {
      platform::HandleClose(handle);
    } catch (const platform::BasicError&) {
      whole = false;
    }
    return whole;
  }
};

void ConsoleText(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    // A CR goes in before each LF, so texts passed here should end lines with LF alone.
    if (c == '\n') out += '\r';
    out += c;
  }
  platform::ConsoleWrite(out);
}

}  // namespace

void McuRowsDecode(Decoder& d, const std::function<void(Decoder&, int)>& decodeOne,
                   const std::function<void(Decoder&, int)>& output) {
  const int across = McusAcross(d.frame), down = McusDown(d.frame);
  const int mcuWidth = 8 * d.frame.hmax, mcuHeight = 8 * d.frame.vmax;
  for (int row = 0; row < down; ++row) {
    if (d.rowPoll) d.rowPoll();
    for (int col = 0; col < across; ++col) decodeOne(d, col * mcuWidth);
    if (output) output(d, row * mcuHeight);
  }
}

void JpegOptionsDefault(Options& options) { options = Options{}; }

void JpegUsagePrint(Decoder& d) {
  for (const char* line : kUsage) Printf(d, "%s", line);
}

// Options may stand before or after the file name. The first argument without "-" or "/" is the
// name, and a second one is an error.
void CommandLineRead(Decoder& d, const std::vector<std::string>& args) {
  bool named = false;
  for (const std::string& arg : args) {
    if (!arg.empty() && (arg[0] == '-' || arg[0] == '/')) {
      OptionRead(d, arg);
    } else if (!named) {
      d.fileName = arg;
      named = true;
    } else {
      WrongOption(d, arg);
    }
  }
  if (!named) Fail(d, kExitArguments, "ＪＰＥＧファイルが指定されてません。\n");
  // "PIC" becomes "PIC.jpg", while "PIC." already has a dot and stays as typed.
  if (ExtensionDot(d.fileName) == std::string::npos) d.fileName += ".jpg";
}

int JpegViewerRun(Decoder& d, const std::vector<std::string>& args, FileAccess& files) {
  // The text display is off while a picture is drawn, so this hook turns it on again for a failure
  // message.
  d.beforeFailure = [] { platform::TextDisplaySet(true); };
  try {
    JpegOptionsDefault(d.opt);
    Printf(d, "ＪＰＥＧビューア KIVELO Version 1.04\n");
    if (args.empty()) {
      JpegUsagePrint(d);
      return kExitUsage;
    }
    CommandLineRead(d, args);
    // An external palette has to be in place before the first pass, since it sets paletteKnown and
    // so saves the second.
    if (d.opt.palette == 0) RgbPaletteRead(d, files);
    Printf(d, "ファイル名 = %s\n", d.fileName.c_str());
    ViewerScanDrivers drivers;
    d.pass = 1;
    PictureRead(d, files, drivers);
    // Grey and 1/8 output need no chosen palette and are finished after one pass, as is a picture
    // whose palette was read from a file or set by Single.
    if ((d.opt.mode == kModeColour || d.opt.mode == kModeHalf) && !d.paletteKnown) {
      d.paletteKnown = true;
      // JPEG codes each DC value as a difference from the one before, so predictors left from the
      // first pass would shift the brightness and colour of the second. Leftover bits are dropped
      // for the same reason.
      for (FrameComponent& c : d.frame.comp) c.predictor = 0;
      BitReaderReset(d);
      d.pass = 2;
      PictureRead(d, files, drivers);
    }
    if (d.opt.writeFile == 1 && !files.WriteWhole(RgbPaletteFileName(d.fileName), RgbPaletteBytes(d.palette)))
      Fail(d, kExitFormat, "パレットファイルをオープンできません。\n");
    // With -i0 the program does not wait for a key and gives the screen back at once.
    if (d.opt.info > 0) PictureEndWait(d);
    ScreenRestore();
    return kExitOk;
  } catch (const JpegExit& e) {
    return e.code;
  }
}

int JpegViewerMain(int argc, char** argv) {
  auto d = std::make_unique<Decoder>();
  Decoder* decoder = d.get();
  d->print = ConsoleText;
  // The status itself is dropped; the call is made only so that the console is polled during a
  // long decode.
  d->rowPoll = [] { platform::ConsoleStatus(); };
  // This stores only the means to install the handler. Both lambdas hold a plain pointer, which
  // stays valid because d lives until the run has returned.
  d->breakInstall = [decoder] { platform::CtrlCHandlerSet([decoder] { BreakHandler(*decoder); }); };
  d->keyWait = [] { return int(platform::ConsoleInput()); };
  d->keyPoll = [] { return platform::ConsoleDirectInput(); };
  std::vector<std::string> args(argv + 1, argv + argc);
  DosFiles files;
  return JpegViewerRun(*d, args, files);
}

}  // namespace kivelo
