// The file's segments as the viewer reads them: every message of a broken
// or unsupported file with its exit code, the traces of the information
// levels, comments and the TELVA block. Expected texts are the messages as
// written for the viewer; pictures are hand-made (corpus.h).
#include <gtest/gtest.h>

#include "viewers/kivelo/tests/viewer_fixture.h"

namespace kivelo::testing {
namespace {

// Takes the first vector by value and grows that copy, so the caller's bytes stay as they were and
// calls can be nested in the case table.
std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// SOI, an 8 x 8 grey frame and its tables, before the scan.
JpegBytes GreyTables(int width = 8, int height = 8) {
  // A new JpegBytes already holds the SOI, which is why code that joins two byte streams has to
  // drop one of them.
  JpegBytes j;
  // The frame's only component has id 1, sampling 1 x 1 and quantisation table 0, so cases break
  // exactly one of these references in the SOS that they add.
  j.Segment(0xDB, DqtBody(0, 1)).Segment(0xC0, SofBody(width, height, {{1, 0x11, 0}}));
  // Class and number share a byte: 0x00 is DC table 0 and 0x10 is AC table 0. Each holds the
  // single 1-bit code 0 for symbol 0, so a block takes two bits: no DC difference, then end of
  // block. The byte 3Fh (00 and six padding ones) is one whole block, and 00h is four.
  j.Segment(0xC4, DhtOneCodeBody(0x00, 0)).Segment(0xC4, DhtOneCodeBody(0x10, 0));
  return j;
}

// Builds the fixed 17-byte head of a DHT table: the class and number byte, then how many codes
// there are of each length from 1 to 16. The symbols are left to the caller, so the counts can
// promise more than follows: {0, 5} with two symbols is 17 + 2 = 19 bytes, the number in that
// case's message.
std::vector<uint8_t> Counts(std::initializer_list<int> c, int classId) {
  std::vector<uint8_t> b{uint8_t(classId)};
  for (int v : c) b.push_back(uint8_t(v));
  // Lengths not given count as 0. More than 16 counts would be cut off here without notice.
  b.resize(17, 0);
  return b;
}

using Bytes = std::vector<uint8_t>;

// One broken or unusual file and the exact outcome of its run. Cases that give no code expect 3;
// those that end normally (0) or cannot be displayed (4) say so.
struct MessageCase {
  const char* name;
  Bytes file;
  // Compared whole, not as a prefix, so an extra line on the console fails the case too.
  std::string expected;  // the console after the file name line
  int code = 3;
};

class StreamMessages : public ViewerTest {};

// Most cases stop at the first bad segment, so the file needs nothing after it. The number in a
// length message is the length field less its own two bytes: 1010h is 4112 and prints 4110, while
// 1 gives -1, which prints as 65535 in 16 bits. The height 8000h prints as a signed 16-bit -32768.
TEST_F(StreamMessages, EveryFormatErrorHasItsMessageAndCode) {
  // Printed once a frame has been accepted, so it precedes the errors found after the SOF and is
  // absent from those found in or before it.
  const std::string size8 = "画像サイズ = 8 X 8\n";
  // Segment writes a length that matches its body; Raw is used where the length must lie, the file
  // must break off, or scan data follows. The data cases rely on two bits a block: a 64 x 8
  // picture needs 16 bits, so after a single 00h four blocks are still due when the marker comes.
  const MessageCase cases[] = {
      {"only SOI and EOI", JpegBytes().Eoi().bytes, "画像のないデータです。\n", 0},
      {"another format's header before SOI", Cat({'B', 'M', 0xFF, 0x12, 0x00}, GreyFlat(8, 8).Eoi().bytes), size8, 0},
      {"progressive", JpegBytes().Segment(0xC2, SofBody(8, 8, {{1, 0x11, 0}})).bytes,
       "未サポートのｊｐｅｇフォーマット(194)です。\n"},
      {"lossless", JpegBytes().Segment(0xC3, {}).bytes, "未サポートのｊｐｅｇフォーマット(195)です。\n"},
      {"arithmetic coding", JpegBytes().Segment(0xC9, {}).bytes, "フレームが見つかりません(201)。\n"},
      {"unknown marker", JpegBytes().Raw({0xFF, 0xC8}).bytes, "解釈できないマーカー(C8)が現れました。\n"},
      {"scan before any frame", JpegBytes().Segment(0xDA, SosBody({{1, 0}})).bytes, "フレームが見つかりません(218)。\n"},
      {"SOF longer than 4096", JpegBytes().Raw({0xFF, 0xC0, 0x10, 0x10}).bytes, "SOFのパラメタ域が長すぎます(4110)。\n"},
      {"SOF length below 2", JpegBytes().Raw({0xFF, 0xC0, 0x00, 0x01}).bytes, "SOFのパラメタ域が長すぎます(65535)。\n"},
      {"SOF without its size", JpegBytes().Segment(0xC0, {8, 0, 8, 0, 8}).bytes, "SOFのパラメタ域が異常です(5)。\n"},
      {"SOF without its component", JpegBytes().Segment(0xC0, {8, 0, 8, 0, 8, 1}).bytes,
       "SOFのパラメタ域が異常です(6)。\n"},
      {"12-bit baseline", JpegBytes().Segment(0xC0, {12, 0, 8, 0, 8, 1, 1, 0x11, 0}).bytes,
       "データ精度の値(12)が異常です。\n"},
      {"12-bit extended", JpegBytes().Segment(0xC1, {12, 0, 8, 0, 8, 1, 1, 0x11, 0}).bytes,
       "１２ビット精度は未サポートです。\n"},
      {"width 0", JpegBytes().Segment(0xC0, SofBody(0, 8, {{1, 0x11, 0}})).bytes, "画像サイズ(0 X 8)が異常です。\n"},
      {"height past 32767", JpegBytes().Segment(0xC0, SofBody(8, 0x8000, {{1, 0x11, 0}})).bytes,
       "画像サイズ(8 X -32768)が異常です。\n"},
      {"five components", JpegBytes().Segment(0xC0, SofBody(8, 8, {{1, 0x11, 0}, {2, 0x11, 0}, {3, 0x11, 0}, {4, 0x11, 0}, {5, 0x11, 0}})).bytes,
       "コンポーネントの数(5)が多すぎます。\n"},
      {"H of 5", JpegBytes().Segment(0xC0, SofBody(8, 8, {{1, 0x51, 0}})).bytes,
       "水平方向のサンプリング比の値(5)が異常です。\n"},
      {"V of 0", JpegBytes().Segment(0xC0, SofBody(8, 8, {{1, 0x10, 0}})).bytes,
       "垂直方向のサンプリング比の値(0)が異常です。\n"},
      {"quantisation table 4", JpegBytes().Segment(0xC0, SofBody(8, 8, {{1, 0x11, 4}})).bytes,
       "量子化テーブルＩＤの値(4)が異常です。\n"},
      {"frame, then the end", GreyTables().Eoi().bytes, size8 + "いきなりデータが終わってしまいました。SOSがありません。\n", 0},
      {"frame, then a second frame", GreyTables().Segment(0xC0, SofBody(8, 8, {{1, 0x11, 0}})).bytes,
       size8 + "予期しないマーカー(192)が現れました。\n"},
      {"SOS longer than 4096", GreyTables().Raw({0xFF, 0xDA, 0x10, 0x10}).bytes, size8 + "SOSのパラメタ域が長すぎます(4110)。\n"},
      {"SOS without its component", GreyTables().Segment(0xDA, {1, 1}).bytes, size8 + "SOSのパラメタ域が異常です(2)。\n"},
      {"five scan components", GreyTables().Segment(0xDA, {5}).bytes, size8 + "スキャンの数(5)が多すぎます。\n"},
      {"undefined DC table", GreyTables().Segment(0xDA, SosBody({{1, 0x10}})).bytes,
       size8 + "未定義のＤＣハフマンテーブル(1)を使用しています。\n"},
      {"DC table 2", GreyTables().Segment(0xDA, SosBody({{1, 0x20}})).bytes,
       size8 + "未定義のＤＣハフマンテーブル(2)を使用しています。\n"},
      {"undefined AC table", GreyTables().Segment(0xDA, SosBody({{1, 0x01}})).bytes,
       size8 + "未定義のＡＣハフマンテーブル(1)を使用しています。\n"},
      {"component not in the frame", GreyTables().Segment(0xDA, SosBody({{9, 0x00}})).bytes,
       size8 + "未定義の成分(9)がスキャンに現れました。\n"},
      {"undefined quantisation table",
       JpegBytes().Segment(0xC0, SofBody(8, 8, {{1, 0x11, 1}})).Segment(0xC4, DhtOneCodeBody(0, 0))
           .Segment(0xC4, DhtOneCodeBody(0x10, 0)).Segment(0xDA, SosBody({{1, 0}})).bytes,
       size8 + "未定義の量子化テーブル(1)を使用しています。\n"},
      {"DHT longer than 4096", JpegBytes().Raw({0xFF, 0xC4, 0x10, 0x10}).bytes, "ＤＨＴのパラメタ域が長すぎます(4110)。\n"},
      {"DHT of 300 symbols", JpegBytes().Segment(0xC4, Cat(Counts({0, 0, 0, 0, 0, 0, 0, 0, 150, 150}, 0), Bytes(300, 1))).bytes,
       "ＤＨＴのパラメタ域が異常です(317)。\n"},
      {"DHT symbols past its end", JpegBytes().Segment(0xC4, Cat(Counts({0, 5}, 0), {1, 2})).bytes,
       "ＤＨＴのパラメタ域が異常です(19)。\n"},
      {"DC table number 2", JpegBytes().Segment(0xC4, DhtOneCodeBody(0x02, 0)).bytes,
       "ＤＣハフマンテーブルの番号(2)が異常です。\n"},
      {"AC table identifier 2", JpegBytes().Segment(0xC4, DhtOneCodeBody(0x12, 0)).bytes,
       "ＡＣハフマンテーブルの番号(18)が異常です。\n"},
      {"DQT longer than 4096", JpegBytes().Raw({0xFF, 0xDB, 0x10, 0x10}).bytes, "ＤＱＴのパラメタ域が長すぎます(4110)。\n"},
      {"DQT number 4", JpegBytes().Segment(0xDB, DqtBody(4, 1)).bytes, "量子化テーブルの番号(4)が異常です。\n"},
      {"DQT precision 2", JpegBytes().Segment(0xDB, DqtBody(0x20, 1)).bytes, "量子化テーブルの精度(2)が異常です。\n"},
      {"16-bit DQT past its end", JpegBytes().Segment(0xDB, DqtBody(0x10, 1)).bytes, "ＤＱＴのパラメタ域が異常です(65)。\n"},
      {"DRI longer than 4096", JpegBytes().Raw({0xFF, 0xDD, 0x10, 0x10}).bytes, "ＤＲＩのパラメタ域が長すぎます(4110)。\n"},
      {"DRI without its interval", JpegBytes().Segment(0xDD, {0}).bytes, "ＤＲＩのパラメタ域が異常です(1)。\n"},
      {"DNL longer than 4096", JpegBytes().Raw({0xFF, 0xDC, 0x10, 0x10}).bytes, "ＤＮＬのパラメタ域が長すぎます(4110)。\n"},
      {"DNL without its lines", JpegBytes().Segment(0xDC, {}).bytes, "ＤＮＬのパラメタ域が異常です(0)。\n"},
      {"APP9 longer than 4096", JpegBytes().Raw({0xFF, 0xE9, 0x10, 0x10}).bytes, "パラメタ域が長すぎます(4110)。\n"},
      {"file ends in a table", JpegBytes().Raw({0xFF, 0xDB, 0x00, 0x43, 0x00, 1, 1}).bytes,
       "ＪＰＥＧファイルが途中で終りました。\n"},
      {"file ends in the data", GreyTables(64, 64).Segment(0xDA, SosBody({{1, 0}})).Raw({0x00}).bytes,
       size8.substr(0, 0) + "画像サイズ = 64 X 64\nＪＰＥＧファイルが途中で終りました。\n"},
      {"marker in the data", GreyTables(64, 8).Segment(0xDA, SosBody({{1, 0}})).Raw({0x00, 0xFF, 0xD9}).bytes,
       "画像サイズ = 64 X 8\nデータ中にマーカー(D9)が現れました。\n"},
      {"restart markers in any order",
       GreyTables(24, 8).Segment(0xDD, {0, 1}).Segment(0xDA, SosBody({{1, 0}}))
           .Raw({0x3F, 0xFF, 0xD3, 0x3F, 0xFF, 0xFF, 0xD0, 0x3F}).Eoi().bytes,
       "画像サイズ = 24 X 8\n", 0},
      {"a restart marker due, another marker found",
       GreyTables(16, 8).Segment(0xDD, {0, 1}).Segment(0xDA, SosBody({{1, 0}})).Raw({0x3F, 0xFF, 0xD9}).bytes,
       "画像サイズ = 16 X 8\nデータ中に予期しないマーカー(D9)が現れました。\n"},
      {"two components interleaved",
       JpegBytes().Segment(0xDB, DqtBody(0, 1)).Segment(0xC0, SofBody(8, 8, {{1, 0x11, 0}, {2, 0x11, 0}}))
           .Segment(0xC4, DhtOneCodeBody(0, 0)).Segment(0xC4, DhtOneCodeBody(0x10, 0))
           .Segment(0xDA, SosBody({{1, 0}, {2, 0}})).bytes,
       size8 + "色空間が未知なので表示できません。\n", 4},
      {"one component of three",
       JpegBytes().Segment(0xDB, DqtBody(0, 1)).Segment(0xC0, SofBody(8, 8, {{1, 0x11, 0}, {2, 0x11, 0}, {3, 0x11, 0}}))
           .Segment(0xC4, DhtOneCodeBody(0, 0)).Segment(0xC4, DhtOneCodeBody(0x10, 0))
           .Segment(0xDA, SosBody({{1, 0}})).bytes,
       size8 + "Non-interleave はサポートしていません。\n", 4},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Switched off before each run, so that the check below shows this run turned the text back on
    // and does not pass on the state the previous case left.
    platform::TextDisplaySet(false);
    ViewerResult r = RunFile(c.file);
    EXPECT_EQ(r.afterName, c.expected);
    EXPECT_EQ(r.code, c.code);
    EXPECT_TRUE(platform::TextDisplayOn());
  }
}

// The picture itself is complete, so the message can come only from the failing read. The setting
// lives in the fixture, which is new for each test, and does not reach the others.
TEST_F(StreamMessages, ReadErrorEndsWithItsMessage) {
  files.readFailsAt = 0;
  files.files = {{"P.JPG", GreyFlat(8, 8).Eoi().bytes}};
  ViewerResult r = Run({"-i0", "P.JPG"});
  EXPECT_EQ(r.afterName, "ＪＰＥＧファイルの読み込み中にエラーが発生しました。\n");
  EXPECT_EQ(r.code, 3);
}

// Compares the complete trace, so the order of the segments here is the order of the lines in the
// expected text. Lengths are again without the two length bytes.
TEST_F(StreamMessages, TracesOfLevelThree) {
  // Written from the trace formats for this file: tables, frame, scan and end.
  JpegBytes j;
  // Fourteen bytes: the zero-ended name, then 1 and 2 for the version, then fields that the trace
  // does not show.
  j.Segment(0xE0, {'J', 'F', 'I', 'F', 0, 1, 2, 0, 0, 1, 0, 1, 0, 0});
  // High digit 1 is 16-bit precision, low digit 0 the table number.
  std::vector<uint8_t> dqt{0x10};
  // Entries are stored high byte first: 1 and 44 make 256 + 44 = 300, 0 and 2 make 2. With the
  // byte before them, 1 + 64 x 2 = 129, the traced length.
  for (int i = 0; i < 64; ++i) dqt.insert(dqt.end(), {uint8_t(i == 0 ? 1 : 0), uint8_t(i == 0 ? 44 : 2)});
  j.Segment(0xDB, dqt);  // 16-bit: 300 first, then 2
  j.Segment(0xC1, SofBody(8, 8, {{1, 0x11, 0}}));
  // Two tables in one segment, 18 bytes each, so the reader has to go on after the first. The
  // trace prints the second identifier in hexadecimal, as 10.
  j.Segment(0xC4, Cat(DhtOneCodeBody(0x00, 0), DhtOneCodeBody(0x10, 0)));
  // An interval of 0 means no restart markers, and the scan below has none.
  j.Segment(0xDD, {0, 0});
  // Covers each treatment of a control byte: Esc and a lone CR become dots, CR LF and the tab
  // stay, and 1Ah ends the text, so "gone" is not printed. The traced length still counts all 18
  // bytes.
  j.Segment(0xFE, {'h', 'i', 0x1B, '[', '2', 'J', '\r', '\n', 'x', '\t', 'y', '\r', 'z', 0x1A, 'g', 'o', 'n', 'e'});
  j.Segment(0xDA, SosBody({{1, 0x00}})).Raw({0x3F}).Eoi();
  ViewerResult r = RunFile(j.bytes, {"-i3"});
  // Seven of these follow the row that starts with 300, which makes the 8 x 8 table.
  std::string eightTwos = "    :    2   2   2   2   2   2   2   2\n";
  std::string expected =
      "SOI :\n"
      "APP0: length=14\n"
      "    : JFIF Version 1.2\n"
      "DQT : length=129\n"
      "    : ID = 0 , Prec = 16bits\n"
      "    :  300   2   2   2   2   2   2   2\n" +
      eightTwos + eightTwos + eightTwos + eightTwos + eightTwos + eightTwos + eightTwos +
      "SOF1: Extended sequential DCT\n"
      "    : 画像サイズ 8 X 8\n"
      "    : コンポーネント数 1\n"
      "    : ｺﾝﾎﾟｰﾈﾝﾄID = 1 , 量子化ﾃｰﾌﾞﾙID = 0 , sampling比 = (1,1)\n"
      "    : 最大サンプリング比 = (1,1)\n"
      "DHT : length=36\n"
      "    : ID = 0\n"
      "    : bits = 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
      "    : ID = 10\n"
      "    : bits = 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
      "DRI : length=2\n"
      "    : interval = 0\n"
      "COM : length=18\n"
      "    : hi.[2J\r\nx\ty.z\n"
      "SOS : Baseline scan\n"
      "    : スキャン数 1\n"
      "    : ｺﾝﾎﾟｰﾈﾝﾄID = 1 , DCﾊﾌﾏﾝﾃｰﾌﾞﾙID = 0 , ACﾊﾌﾏﾝﾃｰﾌﾞﾙID = 0\n"
      "    : Non-interleave\n"
      "EOI :\n"
      "\a";  // the end wait
  EXPECT_EQ(r.afterName, expected);
  EXPECT_EQ(r.code, 0);
}

// The texts appear even with -i0. The unknown code 7 prints no line end, so the size line
// continues on the same row, and the block named OTHER prints nothing although its code, 4, would
// mean a palette in a TELVA block.
TEST_F(StreamMessages, CommentAndTelvaAtLevelOne) {
  JpegBytes j;
  j.Segment(0xFE, {'a', 0x07, 'b'});
  // Code 0 is a note: its text runs to the closing zero, and the form feed shows as a dot.
  j.Segment(0xE9, {'T', 'E', 'L', 'V', 'A', 0, 0, 'n', 'o', 't', 'e', 0x0C, 0});
  j.Segment(0xE9, {'T', 'E', 'L', 'V', 'A', 0, 128});
  j.Segment(0xE9, {'T', 'E', 'L', 'V', 'A', 0, 7});
  j.Segment(0xE9, {'O', 'T', 'H', 'E', 'R', 0, 4});
  std::vector<uint8_t> rest = GreyFlat(8, 8).Eoi().bytes;
  // Skips the picture's own SOI, since j starts with one.
  j.bytes.insert(j.bytes.end(), rest.begin() + 2, rest.end());
  ViewerResult r = RunFile(j.bytes, {"-i0"});
  EXPECT_EQ(r.afterName,
            "コメント域 = a.b\n"
            "ＴＥＬＶＡ = note.\n"
            "ＴＥＬＶＡ = 色空間情報があります。\n"
            "    : 未知のTELVA codeです。"
            "画像サイズ = 8 X 8\n");
}

// A palette in the file makes the prescan needless: the file is opened once and the prescan line
// is missing.
TEST_F(StreamMessages, TelvaPaletteShowsAColourPictureInOnePass) {
  std::vector<uint8_t> telva{'T', 'E', 'L', 'V', 'A', 0, 4};
  // Sixteen R, G, B triples after code 4. Entry 1 is 16, 239, 1, and the trace labels it 3, its
  // byte offset in the table.
  for (int i = 0; i < 16; ++i) telva.insert(telva.end(), {uint8_t(16 * i), uint8_t(255 - 16 * i), uint8_t(i)});
  std::vector<uint8_t> picture = MakeJpeg({.width = 16, .height = 16});
  std::vector<uint8_t> file{0xFF, 0xD8};
  JpegBytes block;
  // Removes the SOI that a new JpegBytes holds; the file already has its own.
  block.bytes.clear();
  block.Segment(0xE9, telva);
  file.insert(file.end(), block.bytes.begin(), block.bytes.end());
  file.insert(file.end(), picture.begin() + 2, picture.end());
  ViewerResult r = RunFile(file, {"-i3"});
  EXPECT_NE(r.afterName.find("    : １６色減色パレット情報があります。\n    :  0 = ( 0,255, 0)\n    :  3 = (16,239, 1)\n"),
            std::string::npos)
      << r.afterName;
  EXPECT_EQ(r.afterName.find("プレスキャン"), std::string::npos);
  EXPECT_EQ(files.opens, 1);
  EXPECT_EQ(r.code, 0);
  // Triple 15 is 240, 255 - 240 = 15 and 15. The bytes are taken as 8-bit values, not multiplied
  // by 17 like the levels of a .rgb file.
  EXPECT_EQ(palette[15], (Rgb8{240, 15, 15}));
}

// Codes 132 and 136 show the picture in monochrome, which needs no palette selection and so one
// pass. Code 8 announces a 256-colour palette, but the sixteen colours must still be chosen, hence
// a second opening.
TEST_F(StreamMessages, TelvaMonochromeCodes) {
  struct Case {
    int code;
    const char* text;
    int opens;
  } cases[] = {
      {132, "ＴＥＬＶＡ = １６色への減色が禁止されています。モノクロで表示します。\n", 1},
      {136, "ＴＥＬＶＡ = ２５６色への減色が禁止されています。モノクロで表示します。\n", 1},
      {8, "ＴＥＬＶＡ = ２５６色減色パレット情報があります。\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::vector<uint8_t> picture = MakeJpeg({.width = 16, .height = 16});
    JpegBytes j;
    j.Segment(0xE9, {'T', 'E', 'L', 'V', 'A', 0, uint8_t(c.code)});
    j.bytes.insert(j.bytes.end(), picture.begin() + 2, picture.end());
    // The fixture's files serve every case of the loop, and RunFile replaces only their contents,
    // so the count would otherwise add up.
    files.opens = 0;
    ViewerResult r = RunFile(j.bytes, {"-i0"});
    // Only the start is compared; the lines that follow may differ between the codes.
    EXPECT_EQ(r.afterName.substr(0, std::string(c.text).size()), c.text);
    EXPECT_EQ(files.opens, c.opens);
    EXPECT_EQ(r.code, 0);
  }
}

}  // namespace
}  // namespace kivelo::testing
