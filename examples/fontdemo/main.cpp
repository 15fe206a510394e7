// FONTDEMO: the fonts of RIZID.FON and the kanji of the character generator
// on the graphics screen, as the chart programs write their labels: the
// three fonts, the four text directions and kanji from 8 to 24 dots. f·10
// prints the screen as a graph hard copy; Esc ends.
#include <string>

#include "chart/font.h"
#include "chart/hardcopy.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "ui/menu.h"
#include "ui/msgbox.h"
#include "ui/shell.h"

namespace {

constexpr int kTitleColour = 6, kTextColour = 7, kFrameColour = 1;

// Single-byte letters, digits, marks and kana of the machine's set.
const std::string kSample = "ABCDEFGHIJ abcdefghij 0123456789 !?#$%&()+-=/\\ \xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA 漢字";

void Fonts(int loaded) {
  chart::FontColorSet(kTextColour);
  for (int n = 1; n <= loaded; ++n) {
    chart::FontSelect(n);
    chart::FontInfo info;
    chart::FontInfoGet(info);
    const float y = 44.0f + 26.0f * float(n - 1);
    float x = 16, ly = y;
    chart::FontTextDraw(x, ly, std::to_string(n) + ": " + std::to_string(info.pixelWidth) + "x" +
                     std::to_string(info.pixelHeight) + " " + std::to_string(info.points) + "pt  " + kSample);
  }
}

void Directions() {
  const float cx = 500, cy = 250;
  chart::FontSelect(3);
  platform::Line(cx - 4, cy, cx + 4, cy, kFrameColour);
  platform::Line(cx, cy - 4, cx, cy + 4, kFrameColour);
  const char* texts[4] = {"  0 RIGHT 右へ", "  1 UP 上へ", "  2 LEFT 左へ", "  3 DOWN 下へ"};
  for (int d = 0; d < 4; ++d) {
    chart::FontColorSet(2 + d);
    chart::FontDirectionSet(d);
    float x = cx, y = cy;
    chart::FontTextDraw(x, y, texts[d]);
  }
  chart::FontDirectionSet(0);
}

void KanjiSizes() {
  float y = 140;
  for (int size : {8, 10, 12, 14, 16, 18, 20, 24}) {
    chart::FontColorSet(kTextColour);
    float x = 16, ly = y + float(size) / 2 - 7;
    chart::FontSelect(1);
    chart::FontTextDraw(x, ly, std::to_string(size));
    x = 48;
    float ky = y;
    chart::FontColorSet(kTitleColour);
    chart::KanjiTextDraw(x, ky, "農業簿記の漢字ABCｱｲｳ", size);
    y += float(size) + 6;
  }
}

void Draw(int loaded) {
  platform::ScreenModeSet(88);
  platform::GraphicsClear();
  platform::LineBox(0, 0, 639, 383, kFrameColour);
  chart::FontColorSet(kTitleColour);
  float x = 16, y = 8;
  chart::KanjiTextDraw(x, y, "フォント見本　ＲＩＺＩＤ．ＦＯＮ", 24);
  if (loaded) Fonts(loaded);
  KanjiSizes();
  if (loaded) Directions();
  platform::Color(6, 0);
  platform::Locate(25, 3);
  platform::Print("f・10 印刷　　Esc 終了");
}

int gLoaded = 0;

void FirstScreen() {
  if (chart::FontRegister("RIZID.FON") == 0)
    ui::MessageBox(1, "RIZID.FON　フォントファイルがありません", 10, 15, 13, 66, "", "", "");
  else
    gLoaded = chart::FontLoad("N1/N2/N3");
  Draw(gLoaded);
}

void OnKey(const std::string& key) {
  if (key == "\x1B") ui::ProgramEnd(0);
  if (key == ui::ExtendedKey(ui::key::F10)) chart::ScreenHardCopy(7, 0);
}

void Start() {
  ui::Program p;
  p.shape.menuBar = false;
  p.firstScreen = FirstScreen;
  p.onKey = OnKey;
  ui::ProgramRun(p);
}

}  // namespace

int main(int argc, char** argv) { return ui::ProgramMain(argc, argv, "FONTDEMO.EXE", Start); }
