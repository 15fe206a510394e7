// The chart as the operator sees it: dots at the points the rules put them
// (lines, the break-even column, the marker, the shading), the panels'
// values, the keys, the investment plan, the colour styles and the hard
// copy. Record 1 of kFigures unless a case says otherwise: B 1 000 000,
// F 400 000, S 1 500 000, SC = 336 / 1 700 000 dots a yen.
#include <cstdint>
#include <cstdio>
#include <fstream>

#include "analysis/breakeven/chart.h"
#include "platform/fontrom.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "testing/golden.h"
#include "ui/window.h"
#include "zovig_fixture.h"

namespace breakeven::testing {
namespace {

class Chart : public ZovigTest {
 protected:
  Outcome Again(const std::string& script) {
    ProgramRestart();
    platform::MouseAttach(true);
    platform::DrawReset();
    return Run(script);
  }
  // FNV-1a over the colour indexes of page 0.
  static uint64_t PageHash() {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 640; ++x) h = (h ^ uint64_t(qevtest::RawDot(0, x, y))) * 1099511628211ull;
    return h;
  }
};

TEST_F(Chart, LinesColumnMarkerAndShadingAtTheirDots) {
  Run(Confirm(1));
  EXPECT_EQ(Dot(1, 1), 4);      // the frame
  EXPECT_EQ(Dot(5, 390), 0);    // inside it COL(3)
  EXPECT_EQ(Dot(208, 16), 7);   // the chart box
  EXPECT_EQ(Dot(544, 352), 7);
  EXPECT_EQ(Dot(258, 302), 6);  // the sales line, the box's diagonal
  EXPECT_EQ(Dot(300, 273), 6);  // the fixed-cost line at 352 - 79.06
  // The total-cost line from (208, 273) to (544, 352 - 280.66 = 71): half
  // way 101 dots up.
  EXPECT_EQ(Dot(376, 172), 6);
  // The break-even line at 208 + 336 / 1.7 = 405.65.
  EXPECT_EQ(Dot(406, 100), 6);
  EXPECT_EQ(Dot(405, 100), 0);
  // Ticks every 250 000 yen (49.41 dots) on both axes.
  EXPECT_EQ(Dot(257.41, 356), 7);
  EXPECT_EQ(Dot(547, 302.59), 7);
  // The marker at 208 + 1 500 000 SC = 504.47: the column put over the box
  // in exclusive-or (over the fixed-cost line its dots cancel).
  for (int y : {17, 30, 200, 350}) EXPECT_EQ(Dot(504, y), 6) << y;
  EXPECT_EQ(Dot(504, 273), 0);
  EXPECT_EQ(Dot(504, 16), 7);
  EXPECT_EQ(Dot(504, 351), 0);
  // Shading every 5 dots: loss below the fixed cost and between the sales
  // and total-cost lines before break-even, profit between them after it.
  EXPECT_EQ(Dot(208 + 20, 352 - 40), 4);
  EXPECT_EQ(Dot(208 + 130, 352 - 150), 4);
  EXPECT_EQ(Dot(208 + 110, 352 - 150), 0);
  EXPECT_EQ(Dot(208 + 270, 352 - 250), 3);
  EXPECT_EQ(Dot(208 + 290, 352 - 250), 0);
  EXPECT_EQ(Dot(208 + 272, 352 - 250), 0);  // between the dots

  // The panels: the department's figures and those at the marker.
  EXPECT_TRUE(PanelShows(60, "  1,500,000"));
  EXPECT_TRUE(PanelShows(78, "    400,000"));
  EXPECT_TRUE(PanelShows(96, "    900,000"));
  EXPECT_TRUE(PanelShows(114, "    200,000"));
  EXPECT_TRUE(PanelShows(132, "  1,000,000"));
  EXPECT_TRUE(PanelShows(150, "      40.00"));
  EXPECT_TRUE(PanelShows(168, "      66.67"));
  EXPECT_TRUE(PanelShows(186, "  1,500,000"));
  EXPECT_TRUE(PanelShows(204, "    200,000"));
  EXPECT_TRUE(PanelShows(222, "      66.67"));
  EXPECT_EQ(Dot(2, 300), 0);  // no plan panel
  // The progress window is gone; nothing else is on the text screen.
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_FALSE(qevtest::ScreenShows(u8"分析図作成中"));
}

TEST_F(Chart, MarkerKeysClampAndLimit) {
  struct Case {
    int record;
    const char* keys;
    const char *sales, *profit, *ratio;  // the lower panel afterwards
  };
  const Case cases[] = {
      {1, "left\n", "  1,480,000", "    192,000", "      67.57"},
      {1, "right\n", "  1,520,000", "    208,000", "      65.79"},
      {2, "left\n", "           ", "   -400,000", "           "},  // 0.99 dots from the origin: to 208
      {2, "left\nleft\n", "           ", "   -400,000", "           "},
      {3, "", "  1,700,000", "    280,000", "      58.82"},  // beyond the box: at its edge
      {3, "right\n", "  1,700,000", "    280,000", "      58.82"},
      {3, "left\n", "  1,680,000", "    272,000", "      59.52"},
      {4, "up\n", "    100,000", "   -360,000", "   1,000.00"},  // 267.3 > 218 + 39.5
      {5, "up\n", "    200,000", "   -320,000", "     500.00"},  // 247.5: no move
      {7, "down\n", "  1,600,000", "    240,000", "      62.50"},  // 484.7 < 533 - 39.5
      {6, "down\n", "  1,450,000", "    180,000", "      68.97"},  // 494.6: no move
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.record) + " " + c.keys);
    Again(Confirm(c.record) + c.keys);
    EXPECT_TRUE(PanelShows(186, c.sales));
    EXPECT_TRUE(PanelShows(204, c.profit));
    EXPECT_TRUE(PanelShows(222, c.ratio));
  }
  // The marker moves with its figures: left by 20 000 yen from 504.47.
  Again(Confirm(1) + "left\n");
  EXPECT_EQ(Dot(500.52, 30), 6);
  EXPECT_EQ(Dot(504, 30), 0);
  // Left to the origin, the marker stands on the y axis.
  Again(Confirm(2) + "left\n");
  EXPECT_EQ(Dot(208, 30), 7 ^ 6);
}

TEST_F(Chart, InvestmentPlanLinesPanelAndRollKeys) {
  // dF 110 000, MR 60 %: FP = 510 000 SC = 100.8 dots, TP = FP + 680 000 SC
  // = 235.2; one roll step is 20 000 yen.
  Run(Confirm(1, 1, "110000", "60"));
  EXPECT_EQ(Dot(300, 251.2), 6);  // the plan's fixed cost at 352 - 100.8
  EXPECT_EQ(Dot(300, 214), 6);    // its cost line from (208, 251) to (544, 117)
  EXPECT_EQ(Dot(2, 300), 5);      // the plan panel's frame
  const int plan = 6;
  EXPECT_TRUE(PanelShows(258, "  1,500,000", plan));
  EXPECT_TRUE(PanelShows(276, "    510,000", plan));
  EXPECT_TRUE(PanelShows(294, "    600,000", plan));
  EXPECT_TRUE(PanelShows(312, "    390,000", plan));
  EXPECT_TRUE(PanelShows(330, "    850,000", plan));  // 510 000 / 0.6
  EXPECT_TRUE(PanelShows(348, "      60.00", plan));
  EXPECT_TRUE(PanelShows(366, "      56.67", plan));

  // ROLL UP raises the plan's fixed cost, and the break-even point with it.
  Again(Confirm(1, 1, "110000", "60") + "pgdn\n");
  EXPECT_TRUE(PanelShows(276, "    530,000", plan));
  EXPECT_TRUE(PanelShows(330, "    883,000", plan));  // 883 333
  EXPECT_TRUE(PanelShows(366, "      58.89", plan));
  EXPECT_EQ(Dot(300, 251.2 - 3.95), 6);
  EXPECT_EQ(Dot(300, 251.2), 0);
  // The marker moves the plan panel too.
  Again(Confirm(1, 1, "110000", "60") + "pgdn\nleft\n");
  EXPECT_TRUE(PanelShows(258, "  1,480,000", plan));
  EXPECT_TRUE(PanelShows(294, "    592,000", plan));

  // The limits: the cost line's right end stays above the box's top
  // (116.8 - 25 x 3.95 > 16), the fixed cost above its bottom (100.8 - 25 x
  // 3.95 > 0).
  std::string up, down;
  for (int k = 0; k < 30; ++k) up += "pgdn\n", down += "pgup\n";
  Again(Confirm(1, 1, "110000", "60") + up);
  EXPECT_TRUE(PanelShows(276, "  1,010,000", plan));
  Again(Confirm(1, 1, "110000", "60") + down);
  EXPECT_TRUE(PanelShows(276, "     10,000", plan));
  // Back and forth leaves the chart as it was.
  Again(Confirm(1, 1, "110000", "60"));
  const uint64_t drawn = PageHash();
  Again(Confirm(1, 1, "110000", "60") + "pgdn\npgdn\nright\npgup\nleft\npgup\n");
  EXPECT_EQ(PageHash(), drawn);
}

TEST_F(Chart, PlanCasesAtTheEdges) {
  // dF 0 is no plan: no lines, no panel, the roll keys do nothing.
  Run(Confirm(1, 1, "0", "60") + "pgdn\n");
  EXPECT_EQ(Dot(2, 300), 0);
  EXPECT_EQ(Dot(300, 253.2), 0);
  // A ratio of 100 %: the plan cost line is flat at the plan's fixed cost
  // (dF 100 000: 352 - 98.82).
  Again(Confirm(1, 1, "100000", "100"));
  EXPECT_EQ(Dot(300, 253.18), 6);
  EXPECT_EQ(Dot(540, 253.18), 6);
  // Above 100 %: the cost line falls (TP below FP, off the screen's bottom);
  // the lines go back where they were taken, the fixed cost on top.
  Again(Confirm(1, 1, "100000", "150"));
  EXPECT_EQ(Dot(300, 253.18), 6);
  EXPECT_EQ(Dot(209, 253.18 + 0.5), 6);
  Again(Confirm(1, 1, "100000", "150"));
  const uint64_t drawn = PageHash();
  Again(Confirm(1, 1, "100000", "150") + "pgdn\npgdn\npgup\npgup\n");
  EXPECT_EQ(PageHash(), drawn);
  // A ratio of 0: the plan has no break-even point.
  Again(Confirm(1, 1, "100000", "0"));
  EXPECT_TRUE(PanelShows(330, "           ", 6));
  EXPECT_TRUE(PanelShows(366, "           ", 6));
  EXPECT_TRUE(PanelShows(348, "           ", 6));  // 0 %
}

TEST_F(Chart, LinesOutsideTheBoxEndTheRun) {
  struct Case {
    const char* label;
    std::string dF, ratio;
    const char8_t* text;
  };
  const Case cases[] = {
      // FP = 2 400 000 SC = 474 dots: above the screen.
      {"a plan", "2000000", "60", u8"経費、固定費の金額が図に入りません"},
      // MR -100 %: TP = Fy + 2 x 336.
      {"no plan", "0", "-100", u8"固定費の金額が図に入りません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Again(Confirm(1, 1, c.dF, c.ratio));
    EXPECT_TRUE(qevtest::ScreenShows(c.text));
    EXPECT_TRUE(qevtest::ScreenShows(u8"スケール倍率を大きくして下さい"));
    Outcome o = Again(Confirm(1, 1, c.dF, c.ratio) + "enter\n");
    EXPECT_EQ(o.end, End::ScriptUsedUp);
    EXPECT_EQ(ui::WindowCount(), 0);
    EXPECT_EQ(qevtest::Cells(1, 3, 7), U(u8"M ﾒﾆｭｳ "));
    EXPECT_EQ(qevtest::DotsOutside(0, 0, 0, 0, 0), 0);
    EXPECT_EQ(platform::DrawPage(), 0);
  }
  // A department without sales offers no ratio: MR 0 puts TP above the box.
  Again(Confirm(10));
  EXPECT_TRUE(qevtest::ScreenShows(u8"固定費の金額が図に入りません"));
}

TEST_F(Chart, LargeDepartmentAndFlatTotalCost) {
  // Record 12: S x VB = 4 x 10^15 is beyond an amount; V = 50 000 000.
  Run(Confirm(12));
  EXPECT_TRUE(PanelShows(60, "100,000,000"));
  EXPECT_TRUE(PanelShows(96, " 50,000,000"));
  EXPECT_TRUE(PanelShows(114, " 10,000,000"));
  // Record 11: F = B, the total-cost line flat at the fixed cost.
  Again(Confirm(11));
  EXPECT_EQ(Dot(300, 352 - 197.65), 6);
  EXPECT_EQ(Dot(540, 352 - 197.65), 6);
  EXPECT_EQ(Dot(208 + 300, 352 - 250), 3);  // profit everywhere under the sales line past B
  EXPECT_EQ(Dot(208 + 50, 352 - 100), 4);
}

TEST_F(Chart, AbsurdFiguresAndTypedValuesNeverEndTheProgram) {
  Figures(u8"\"巨大\",1e30,-1e30,0.0001\r\n\"逆\",-1e30,1e30,1e30\r\n\"普通\",1500000,400000,1000000\r\n");
  const std::string keys[] = {
      Confirm(1) + "left\nright\nup\ndown\n",
      Confirm(2) + "left\nright\n",
      Confirm(3, 1, "1e99", "-9999999") + "pgdn\npgup\n",
      Confirm(3, 3, "-9999999999", "9999999") + "pgdn\npgup\nleft\n",
  };
  for (const std::string& k : keys) {
    SCOPED_TRACE(k);
    Outcome o = Again(k + "enter\nenter\nesc\n");
    EXPECT_EQ(o.end, End::ScriptUsedUp);
    EXPECT_EQ(qevtest::Cells(1, 3, 7), U(u8"M ﾒﾆｭｳ "));
  }
}

TEST_F(Chart, ColourStylesPaintTheOutsideTheBoxAndThePanels) {
  struct Case {
    const char* keys;  // the colour list
    int outside, box;
  };
  const Case cases[] = {
      {"enter\n", 0, 0},
      {"down\nenter\n", 9, 0},
      {"down\ndown\nenter\n", 9, 8},
      {"esc\n", 0, 0},  // cancelled: style 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Again("grph\nkey c\nkey c\n" + std::string(c.keys) + Confirm(1));
    EXPECT_EQ(Dot(5, 390), c.outside);
    EXPECT_EQ(Dot(220, 30), c.box);
    EXPECT_EQ(Dot(3, 100), c.box);  // the panels
  }
}

TEST_F(Chart, WithoutTheFontFileTheValuesAreNotDrawn) {
  std::filesystem::remove(dir_ / "RIZID.FON");
  Run(Confirm(1));
  EXPECT_TRUE(qevtest::ScreenShows(u8"RIZID.FON フォントファイルがありません"));
  Again(Confirm(1) + "enter\n");
  EXPECT_EQ(Dot(406, 100), 6);
  EXPECT_EQ(Dot(504, 30), 6);
  for (int y = 60; y < 234; ++y)
    for (int x = 105; x <= 170; ++x) {
      if (y == 183) continue;  // the panels' common edge
      ASSERT_EQ(Dot(x, y), 0) << x << "," << y;
    }
}

TEST_F(Chart, HardCopyOfTheChart) {
  Run(Confirm(1) + "f10\n");
  // The break-even chart's position box has three leading blanks.
  EXPECT_EQ(qevtest::CellsLike(10, 20, U(u8"   印 刷 位 置　")), U(u8"   印 刷 位 置　"));
  const uint64_t drawn = PageHash();
  Again(Confirm(1) + "f10\nenter\n");
  EXPECT_EQ(PageHash(), drawn);  // the chart stays
  EXPECT_FALSE(qevtest::ScreenShows(u8"プリント設定エラー"));
  const std::vector<std::string> jobs = PrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  const std::string& job = jobs[0];
  // Set-up with the left half, 80 bands of 416 bytes, the closing bytes.
  ASSERT_EQ(job.size(), 3u + 5 + 80 * 416 + 11);
  EXPECT_EQ(job.substr(0, 8), "\x1BH\x0F\x1BL010");
  // The last band is text column 0, dots 0-7: the frame's left edge at dot
  // 1 from line 1 to 398, its top and bottom over dots 1-7, the panels' left
  // edge at dot 2 from line 56 to 237.
  const std::string band = job.substr(job.size() - 11 - 400, 400);
  EXPECT_EQ(uint8_t(band[0]), 0x00);
  EXPECT_EQ(uint8_t(band[1]), 0x7F);
  EXPECT_EQ(uint8_t(band[200]), 0x60);
  EXPECT_EQ(uint8_t(band[390]), 0x40);
  EXPECT_EQ(uint8_t(band[398]), 0x7F);
  EXPECT_EQ(uint8_t(band[399]), 0x00);
}

TEST_F(Chart, HardCopyWithThePrinterNotReady) {
  platform::M().dos.printerNotReady = 1;
  // The port is given up on after 30 seconds; the chart stays.
  Run(Confirm(1) + "f10\nenter\nwait 31000\n");
  EXPECT_TRUE(qevtest::ScreenShows(u8"プリント設定エラー"));
  EXPECT_TRUE(qevtest::ScreenShows(u8"プリンターに用紙を入れ設定してください"));
  Again(Confirm(1));
  const uint64_t drawn = PageHash();
  platform::M().dos.printerNotReady = 1;
  Outcome o = Again(Confirm(1) + "f10\nenter\nwait 31000\nenter\nleft\nright\n");
  EXPECT_EQ(o.end, End::ScriptUsedUp);
  EXPECT_FALSE(qevtest::ScreenShows(u8"プリント設定エラー"));
  EXPECT_EQ(PageHash(), drawn);
  EXPECT_TRUE(PrintJobs().empty());
}

TEST_F(Chart, ReturnOrEscEndsTheChart) {
  for (const char* key : {"enter\n", "esc\n"}) {
    SCOPED_TRACE(key);
    Outcome o = Again(Confirm(1) + key);
    EXPECT_EQ(o.end, End::ScriptUsedUp);
    EXPECT_EQ(qevtest::DotsOutside(0, 0, 0, 0, 0), 0);
    EXPECT_EQ(qevtest::Cells(1, 3, 7), U(u8"M ﾒﾆｭｳ "));
  }
  // And the next chart run starts afresh.
  Again(Confirm(1) + "left\nesc\n" + Confirm(3));
  EXPECT_TRUE(PanelShows(186, "  1,700,000"));
}

// A font ROM of made-up patterns for every character the chart writes, so
// that no installed font decides a dot of the golden hashes.
void MadeUpFontRom(const std::filesystem::path& path) {
  std::ofstream out(path);
  const auto glyph = [&out](char32_t cp) {
    char line[80];
    int n = std::snprintf(line, sizeof line, "%04X:", unsigned(cp));
    for (int r = 0; r < 16; ++r)
      n += std::snprintf(line + n, sizeof line - size_t(n), "%02X%02X", unsigned(cp * 37 + r * 11) & 0xFF,
                         unsigned(cp * 13 + r * 71) & 0xFF);
    out << line << "\n";
  };
  for (char32_t cp = 0x3000; cp <= 0x30FF; ++cp) glyph(cp);  // blank, marks, kana
  for (char32_t cp = 0xFF01; cp <= 0xFF5E; ++cp) glyph(cp);  // full-width forms
  glyph(0x00D7);  // ×
  for (char32_t cp : std::u32string(U"損益分岐点図表部門基準売上高固定費変動費利益限界率比投資計画失線素収用"))
    glyph(cp);
}

TEST_F(Chart, GoldenPicturePerColourStyle) {
  MadeUpFontRom(dir_ / "rom.hex");
  struct RomGuard {
    ~RomGuard() { platform::FontRomPathSet(""); }
  } guard;
  // Checked once by eye against the rules (the box, the lines, the
  // shading, the labels and the three panels at their places) in the PNG
  // pictures of these charts.
  const std::pair<int, const char*> styles[] = {{0, "enter\n"}, {2, "down\nenter\n"}, {3, "down\ndown\nenter\n"}};
  std::string hashes;
  for (const auto& [style, keys] : styles) {
    ProgramRestart();
    platform::MouseAttach(true);
    platform::DrawReset();
    platform::FontRomPathSet(Host("rom.hex"));
    Run("grph\nkey c\nkey c\n" + std::string(keys) + Confirm(1, 1, "110000", "60"));
    char line[64];
    std::snprintf(line, sizeof line, "style %d %016llx\n", style, static_cast<unsigned long long>(PageHash()));
    hashes += line;
  }
  qevtest::ExpectGoldenText(std::filesystem::path(__FILE__).parent_path() / "golden" / "chart_styles.txt", hashes);
}

}  // namespace
}  // namespace breakeven::testing
