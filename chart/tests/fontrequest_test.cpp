// Font requests: the text of one request, and matching against a
// small registry of fonts whose sizes and resolutions differ.
#include "chart/fontrequest.h"

#include <gtest/gtest.h>

#include <functional>

namespace chart {
namespace {

FontRequest Req(std::function<void(FontRequest&)> f) {
  FontRequest r;
  f(r);
  return r;
}

TEST(FontSpecParse, Requests) {
  struct Case {
    const char* text;
    bool ok;
    FontRequest request;
    size_t end;  // where the next request starts
  };
  const Case cases[] = {
      {"N1/N2", true, Req([](FontRequest& r) { r.number = 1, r.numberGiven = true; }), 3},
      {"n 1 2", true, Req([](FontRequest& r) { r.number = 12, r.numberGiven = true; }), 5},
      {"N-3", true, Req([](FontRequest& r) { r.number = -3, r.numberGiven = true; }), 3},
      {"N0", true, Req([](FontRequest& r) { r.numberGiven = true; }), 2},
      {"", true, FontRequest{}, 0},
      {"/N2", true, FontRequest{}, 1},
      {"   /", true, FontRequest{}, 4},
      {"S10 F B", true, Req([](FontRequest& r) { r.points = 10, r.pitch = 'F', r.bestFit = true; }), 7},
      {"p h16 r m84", true, Req([](FontRequest& r) { r.pitch = 'P', r.height = 16, r.memoryOnly = true, r.mode = 84; }), 11},
      {"S12TQEVGothic /N1", true, Req([](FontRequest& r) { r.points = 12, r.name = "QEVGothic"; }), 15},
      {"T  Two Words  ", true, Req([](FontRequest& r) { r.name = "Two Words"; }), 14},
      {"T12345678901234567890123456789012", true,
       Req([](FontRequest& r) { r.name = "12345678901234567890123456789012"; }), 33},
      // Syntax errors: the request up to the error, the end at the next "/".
      {"T123456789012345678901234567890123/N2", false, FontRequest{}, 35},
      {"T  /N2", false, FontRequest{}, 4},
      {"S/N2", false, FontRequest{}, 2},
      {"S-", false, FontRequest{}, 2},
      {"S12-", false, Req([](FontRequest& r) { r.points = 12; }), 4},
      {"N1X", false, Req([](FontRequest& r) { r.number = 1, r.numberGiven = true; }), 3},
      {"Q", false, FontRequest{}, 1},
      {"S1.5", false, Req([](FontRequest& r) { r.points = 1; }), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    size_t pos = 0;
    FontRequest r;
    EXPECT_EQ(FontSpecParse(c.text, pos, r), c.ok);
    EXPECT_EQ(r, c.request);
    EXPECT_EQ(pos, c.end);
  }
}

TEST(FontSpecMatch, Registry) {
  // 1: "Gothic" fixed 10 pt 96x96, height 14; 2: "Gothic" fixed 12 pt 96x48;
  // 3: "Mincho" proportional 12 pt 96x96, height 16; 4: "ROM" in memory, fixed
  // 8 pt 96x48, height 8; 5: "Gothic" fixed 14 pt 96x96, height 18.
  const FontCandidate fonts[] = {
      {"Gothic", 7, 10, 96, 96, 14, false}, {"Gothic", 8, 12, 48, 96, 16, false},
      {"Mincho", 0, 12, 96, 96, 16, false}, {"ROM", 8, 8, 48, 96, 8, true},
      {"Gothic", 9, 14, 96, 96, 18, false},
  };
  struct Case {
    const char* spec;
    int font;
  };
  const Case cases[] = {
      {"", 1},
      {"N3", 3},
      {"N6", 0},   // outside 1..count: no match, even with names that would
      {"N0", 0},
      {"N-1", 0},
      {"TMINCHO", 3},
      {"S14 tgothic", 5},
      {"tgothic S14", 0},  // the name runs to the next "/"
      {"TNone", 0},
      {"P", 3},
      {"F S12", 0},    // the fixed 12-point font is of another resolution
      {"S12", 3},
      {"S12 M84", 2},  // 84: 96x48
      {"S12 M88", 3},
      {"S12 M87", 3},
      {"S12 M98", 0},  // other modes match nothing by size
      {"S12 M98 B", 0},
      {"S11 F", 0},
      {"S11 F B", 1},  // nearest fixed 96x96: 10 (d 1) before 14 (d 3)
      {"S13 F B", 5},  // 14 (d 1) beats 10 (d 3); 12 pt fixed is 96x48: out
      {"S8 M84 R", 4},
      {"S8 R", 0},
      {"R", 4},
      {"H16", 2},
      {"H16 P", 3},
      {"H17 F B", 2},  // heights 14, 16, 8, 18: 16 and 18 tie, the first stays
      {"H15", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    size_t pos = 0;
    FontRequest r;
    ASSERT_TRUE(FontSpecParse(c.spec, pos, r));
    EXPECT_EQ(FontSpecMatch(r, fonts), c.font);
  }
}

}  // namespace
}  // namespace chart
