// GDEMO: a program that draws on both screens as the ledger and the charts
// do, shows them for a moment and ends; with an argument it also writes the
// shown picture there as a PNG.
#include <cmath>
#include <string>

#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/host/compose.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "platform/text.h"

namespace {

using namespace platform;

void Draw() {
  ScreenModeSet(88);
  GraphicsClear();
  LineBoxFill(0, 32, 624, 80, 9);
  LineBoxFill(0, 320, 624, 368, 9);
  for (int x : {0, 24, 152, 224, 280, 328, 376, 456, 624}) Line(x, 32, x, 368, 8);
  for (int x : {176, 200, 408, 432, 504, 528, 576, 600}) Line(x, 80, x, 368, 4, 0x8888);
  for (int i = 1; i <= 8; ++i) {
    Line(0, 48 * i - 16, 624, 48 * i - 16, 8);
    if (i < 8) Line(0, 48 * i, 624, 48 * i, 8, 0x7777);
  }
  LineBox(1, 81, 623, 127, 3);  // the row cursor round slot 1
  const double values[] = {1, 1, 2};
  double start = kTwoPi / 4;
  for (int i = 0; i < 3; ++i) {
    double sweep = values[i] / 4 * kTwoPi;
    double end = start - sweep;
    Circle(540, 250, 40, 1, -std::fmod(end + 2 * kTwoPi, kTwoPi), -std::fmod(start + kTwoPi, kTwoPi));
    double mid = start - sweep / 2;
    PaintTile(540 + 20 * std::cos(mid), 250 - 20 * std::sin(mid),
              std::string(1, char(0xCC)) + std::string(1, char(i == 1 ? 0xCC : 0)) + std::string(2, char(0)), 1);
    start = end;
  }
  Color(7, 0);
  Locate(3, 1);
  Print(Sj(u8"No  種 類          取得価格 取年月 経年数 償却率 年間償却額"));
  Locate(6, 1);
  Print(Sj(u8"  1 建物         12000000 平 3.4  5.000  0.034    408000"));
  Color(6, 0);
  Locate(25, 1);
  Print(Sj(u8"ＱＥＶ 農業簿記　グラフィック画面の試験"));
}

}  // namespace

int main(int argc, char** argv) {
  Boot(argc, argv, "GDEMO.EXE");
  return RunProgram([&] {
    Draw();
    if (argc > 1) ComposePngWrite(argv[1]);
    SleepMs(300);
    ProgramChain("QEV.EXE");
  });
}
