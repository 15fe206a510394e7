// The graph: the rounded scale of the amount axis (worked by hand from the
// scale rules), where the bars and lines stand (dots computed from the world
// mapping), and the whole picture as a hash, one golden list per build. The
// hashes were taken once the dots below and a look at the pictures agreed;
// they are drawn with the committed RIZID.FON and the character-generator
// subset golden/kanji.hex (golden/make-kanji-subset makes it again).
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "testing/screen.h"
#include "trends_fixture.h"

namespace {

using trendstest::CashYear;
using trendstest::ThreeYears;
using trendstest::TrendsTest;
using trendstest::YearRow;
using trends::Money;

TEST(GraphScale, RoundedUnitsTicksAndLabels) {
  struct Case {
    double m;
    float u;
    int e;
    size_t ticks;
    std::string first, last;
  };
  const Case cases[] = {
      {0, 0, 1, 0, "", ""},
      {1, 0.1f, 1, 11, " 0", " .1"},   // t = .1: 10^2 t = 10, a leading 10 rounds to 10
      {10, 1, 1, 11, " 0", " 1"},      // t = 1
      {50, 5, 1, 11, " 0", " 5"},
      {100, 10, 1, 11, " 0", " 10"},   // t = 10
      {45000, 5000, 3, 10, " 0", " 45"},
      {1234567, 100000, 6, 14, " 0", " 1.3"},
      {999999.5, 100000, 3, 11, " 0", " 1000"},  // below 10^6: (x1000)
      {2e9, 2e8f, 0, 11, " 0", " 2E+09"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m);
    const trends::GraphScale g = trends::GraphScaleFor(Money::FromDouble(c.m));
    EXPECT_EQ(g.u, c.u);
    EXPECT_EQ(g.e, c.e);
    const std::vector<trends::AxisTick> ticks = trends::AxisTicks(g);
    ASSERT_EQ(ticks.size(), c.ticks);
    if (ticks.empty()) continue;
    EXPECT_EQ(ticks.front().label, c.first);
    EXPECT_EQ(ticks.back().label, c.last);
    EXPECT_LT(ticks.back().y, 320);
    EXPECT_EQ(ticks[0].y, 0);
  }
  // M = 1 234 567: a tick every 23.56 units.
  const std::vector<trends::AxisTick> t = trends::AxisTicks(trends::GraphScaleFor(Money::Yen(1234567)));
  EXPECT_EQ(t[1].y, 24);
  EXPECT_EQ(t[2].y, 47);
  EXPECT_EQ(t[13].y, 306);
  EXPECT_EQ(t[1].label, " .1");
}

TEST(GraphScale, RoundingOfTheLeadingDigitAndLegendSizes) {
  const std::map<float, float> round = {{1, 1}, {2, 2}, {3, 5}, {5, 5}, {6, 10}, {9, 10}, {10, 10}, {0, -1}, {11, -1}};
  for (const auto& [d, want] : round) {
    float s = -1;
    trends::GraphScaleRound(d, s);
    EXPECT_EQ(s, want) << d;
  }
  EXPECT_EQ(trends::LegendTextSize(4), 12);
  EXPECT_EQ(trends::LegendTextSize(5), 10);
  EXPECT_EQ(trends::LegendTextSize(6), 9);
}

class GraphTest : public TrendsTest {
 protected:
  // The shown picture's hash once the graph of the code is drawn.
  std::string GraphHash(const std::string& books, int code) {
    Fresh();
    Build(books);
    EXPECT_EQ(RunChart(code, "enter").end, End::ScriptUsedUp);
    return platform::ComposeHashHex();
  }
  static std::map<std::string, std::string> HashFile(const std::string& name) {
    std::map<std::string, std::string> m;
    std::ifstream in(trendstest::GoldenDir() / name);
    std::string key, hash;
    while (in >> key >> hash) m[key] = hash;
    return m;
  }
};

// World x runs from -60 at dot 0 to 579 at dot 639; y from f - 40 at dot
// 399 to 359 at dot 0. The three years: M = 10 200 000, so k = 290.909 /
// 10 200 000 and year 6's capital of -600 000 puts the floor at f = -17.
TEST_F(GraphTest, BarsStandOnTheZeroLineAboveTheFloor) {
  Build(ThreeYears());
  ASSERT_EQ(RunChart(3, "enter").end, End::ScriptUsedUp);
  const auto dotY = [](double wy) { return int(std::lround((359 - wy) * 399 / (359 - (-17 - 40)))); };
  const int zero = dotY(0);  // 344
  EXPECT_EQ(zero, 344);
  EXPECT_EQ(qevtest::RawDot(0, 61, zero), 7) << "the dotted zero line: 0111 0111 ...";
  EXPECT_EQ(qevtest::RawDot(0, 64, zero), 10) << "a gap of the dotted line";
  // Year 6's right bar (world x 204-224, dots 264-284) starts below the
  // zero line with the capital, down to -17.1.
  EXPECT_EQ(qevtest::RawDot(0, 264, dotY(-8)), 5);
  EXPECT_EQ(qevtest::RawDot(0, 284, dotY(-8)), 5);
  EXPECT_EQ(qevtest::RawDot(0, 270, dotY(-600000 * 290.9090846038063 / 10200000)), 5);
  // Year 8's left bar (world x 38-58) reaches the top of the scale.
  const int top = dotY(290.909);
  EXPECT_EQ(qevtest::RawDot(0, 100, top), 5);
  EXPECT_NE(qevtest::RawDot(0, 100, top - 3), 5);
  // A sixth year's bars would stand right of the panel; there are three.
  EXPECT_EQ(qevtest::RawDot(0, 470, 200), 7);
}

TEST_F(GraphTest, PicturesAsTheirHashes) {
  const std::map<std::string, std::pair<std::string, int>> charts = {
      {"balance_negative_capital", {ThreeYears(), 3}},
      {"profit_and_loss", {ThreeYears(), 6}},
      {"cashflow_negative_month", {CashYear(), 9}},
      {"cashflow_plan", {CashYear(), 10}},
      {"balance_positive", {trendstest::kRegistrations + YearRow(1, 1, 8, "000", "700") + YearRow(1, 2, 8, "400", "-700"), 2}},
  };
  const std::string name = trends::kSecondBuild ? "graph_hashes_b.txt" : "graph_hashes.txt";
  std::string got;
  for (const auto& [key, chart] : charts) got += key + " " + GraphHash(chart.first, chart.second) + "\n";
  qevtest::ExpectGoldenText(trendstest::GoldenDir() / name, got);
}

// The second build stacks in item order: without a negative item its
// pictures are the first build's, with one they differ.
TEST_F(GraphTest, TheSecondBuildDiffersOnlyWhereAnItemIsNegative) {
  const auto first = HashFile("graph_hashes.txt"), second = HashFile("graph_hashes_b.txt");
  ASSERT_EQ(first.size(), 5u);
  ASSERT_EQ(second.size(), 5u);
  for (const char* same : {"cashflow_negative_month", "cashflow_plan", "balance_positive"})
    EXPECT_EQ(first.at(same), second.at(same)) << same;
  for (const char* differs : {"balance_negative_capital", "profit_and_loss"})
    EXPECT_NE(first.at(differs), second.at(differs)) << differs;
}

// Nothing to scale: the frame, legend and titles, no ticks and no bars.
TEST_F(GraphTest, AllZeroColumnsDrawNoBars) {
  Build(trendstest::kRegistrations + YearRow(1, 1, 8, "000", "0") + YearRow(1, 2, 8, "400", "0"));
  ASSERT_EQ(RunChart(3, "enter").end, End::ScriptUsedUp);
  for (int x = 61; x < 460; ++x)
    for (int y = 42; y < 359; ++y) ASSERT_NE(qevtest::RawDot(0, x, y), 5) << x << "," << y;
  EXPECT_EQ(qevtest::RawDot(0, 530, 359), 4) << "the legend is there";
}

// f·10 on the graph prints the screen; Return leaves it.
TEST_F(GraphTest, HardCopyThenReturn) {
  PrinterToPrintDir();
  Build(ThreeYears());
  const Outcome o = RunChart(1, "enter wait 100 f10 wait 100 enter wait 100 enter");
  EXPECT_EQ(o.end, End::Chain);
  const std::vector<std::string> jobs = PrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_NE(jobs[0].find("\x1BS0400"), std::string::npos) << "bit-image bands";
}

}  // namespace
