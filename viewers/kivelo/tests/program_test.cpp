// KIVELO as a user starts it: files on drive C: through DOS handles, the
// console's lines, Ctrl-C from the keyboard while it draws, and every DOS
// fault of its file reads and writes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/graphics.h"
#include "testing/fault_sweep.h"
#include "testing/program_test.h"
#include "viewers/kivelo/program.h"
#include "viewers/kivelo/tests/corpus.h"

namespace kivelo::testing {
namespace {

class Program : public qevtest::ProgramTest {
 protected:
  std::string Put(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    return "C:\\" + name;
  }
  std::vector<uint8_t> Get(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  int RunKivelo(const std::vector<std::string>& args, const std::string& script = "") {
    return RunMain(JpegViewerMain, "KIVELO", args, script);
  }
  static std::string Text(int row) {
    std::string s = qevtest::Row(row);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
};

TEST_F(Program, ShowsAPictureFromDriveCAndWritesItsPalette) {
  Put("FARM.JPG", MakeJpeg({.width = 64, .height = 48, .seed = 9}));
  EXPECT_EQ(RunKivelo({"-i0", "-f1", "C:\\FARM"}), 0);
  // Each line of the console on its own row.
  EXPECT_EQ(Text(1), reinterpret_cast<const char*>(u8"ＪＰＥＧビューア KIVELO Version 1.04"));
  EXPECT_EQ(Text(2), reinterpret_cast<const char*>(u8"ファイル名 = C:\\FARM.jpg"));
  EXPECT_EQ(Text(3), reinterpret_cast<const char*>(u8"画像サイズ = 64 X 48"));
  EXPECT_EQ(Text(4), reinterpret_cast<const char*>(u8"パレット情報がありませんので、画像をプレスキャンします。"));
  EXPECT_EQ(Text(5), reinterpret_cast<const char*>(u8"アナログパレットを最適化します。"));
  EXPECT_EQ(Text(6), "");
  // The palette file holds the levels the hardware shows.
  std::vector<uint8_t> rgb = Get("FARM.RGB");  // DOS makes a new name upper case
  ASSERT_EQ(rgb.size(), 48u);
  for (int i = 0; i < 16; ++i) {
    int r, g, b;
    platform::AnalogPaletteGet(i, r, g, b);
    EXPECT_EQ(rgb[size_t(3 * i)], r) << i;
    EXPECT_EQ(rgb[size_t(3 * i + 1)], g) << i;
    EXPECT_EQ(rgb[size_t(3 * i + 2)], b) << i;
  }
  EXPECT_GT(qevtest::DotsOutside(0, 0, 0, 1, 1), 1000);
}

TEST_F(Program, MissingFileAndKeyWait) {
  EXPECT_EQ(RunKivelo({"C:\\NONE.JPG"}), 2);
  EXPECT_EQ(Text(3), reinterpret_cast<const char*>(u8"ＪＰＥＧファイルをオープンできません。"));
  // The end wait takes a console key; Esc keeps the picture.
  Put("G.JPG", GreyFlat(8, 8).Eoi().bytes);
  ProgramRestart();
  EXPECT_EQ(RunKivelo({"C:\\G.JPG"}, "wait 100 esc"), 0);
  EXPECT_TRUE(platform::GraphicsDisplayOn());
  ProgramRestart();
  EXPECT_EQ(RunKivelo({"C:\\G.JPG"}, "wait 100 space"), 0);
  EXPECT_FALSE(platform::GraphicsDisplayOn());
}

TEST_F(Program, CtrlCFromTheKeyboardWhileDrawing) {
  // 25 MCU rows, the console polled before each: Ctrl-C comes at the sixth.
  Put("G.JPG", GreyLevels(64, 200, [](int, int by) { return 1 + by % 15; }));
  platform::PortLogEnable(true);
  EXPECT_EQ(RunKivelo({"-i1", "C:\\G.JPG"}, "wait 5 ctrl c"), 0);
  std::vector<platform::PortWrite> log = platform::PortLogTake();
  platform::PortLogEnable(false);
  EXPECT_TRUE(platform::TextDisplayOn());
  EXPECT_EQ(platform::DisplayPage(), 0);
  EXPECT_EQ(platform::DrawPage(), 0);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log.back(), (platform::PortWrite{0xA6, 0}));
  int left = (640 - 64) / 16 * 8;
  EXPECT_NE(qevtest::RawDot(0, left, 0), 0);  // the first rows are there
  EXPECT_EQ(qevtest::RawDot(0, left, 199), 0);  // the last is not
}

TEST_F(Program, EveryFileFaultEndsWithItsMessage) {
  Put("P.JPG", MakeJpeg({.width = 200, .height = 120, .seed = 2}));  // two passes, reads of 8196 bytes
  qevtest::FaultSweepCase sweep;
  sweep.start = [] { ProgramRestart(); };
  int code = 0;
  sweep.action = [&] { code = RunKivelo({"-i0", "-f1", "C:\\P.JPG"}); };
  sweep.number = platform::kErrDiskMedia;
  sweep.check = [&](const std::string& operation, int k) {
    SCOPED_TRACE(operation + " " + std::to_string(k));
    EXPECT_TRUE(platform::TextDisplayOn());
    std::string screen;
    for (int r = 1; r <= 25; ++r) screen += Text(r) + "\n";
    const char8_t* message = code == 2 ? u8"ＪＰＥＧファイルをオープンできません。"
                             : operation == "HandleRead" ? u8"ＪＰＥＧファイルの読み込み中にエラーが発生しました。"
                                                         : u8"パレットファイルをオープンできません。";
    EXPECT_TRUE(code == 2 || code == 3) << code;
    EXPECT_NE(screen.find(reinterpret_cast<const char*>(message)), std::string::npos) << screen;
  };
  qevtest::FaultSweepReport report;
  qevtest::FaultSweep(sweep, report);
  EXPECT_EQ(report.calls["HandleOpen"], 3);  // two passes and the palette file
  EXPECT_GE(report.calls["HandleRead"], 2);
  EXPECT_EQ(report.calls["HandleWrite"], 1);
  EXPECT_GT(report.runs, 6);
}

}  // namespace
}  // namespace kivelo::testing
