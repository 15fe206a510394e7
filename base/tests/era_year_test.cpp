// Era years read and written the one way. The fields are written as their
// Shift-JIS bytes: 平 is 95 BD, 昭 is 8F BA.
#include "base/era_year.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using base::Era;
using base::EraYear;

const std::string kHei = "\x95\xBD";
const std::string kSho = "\x8F\xBA";

TEST(BaseEraYear, KanjiAreTheMachinesBytes) {
  EXPECT_EQ(std::string(base::kEraHeisei), kHei);
  EXPECT_EQ(std::string(base::kEraShowa), kSho);
}

// Each field goes through EraYearRead, and what that returns through HeiseiYear.
TEST(BaseEraYear, ReadingTakesTheTwoCharactersAfterTheEra) {
  struct Case {
    const char* name;
    std::string field;
    Era era;
    // For a Showa date heisei is the year less 63, so 60 gives -3. Heisei years and years without
    // an era come back unchanged.
    int year, heisei;
  };
  const Case cases[] = {
      {"a leading blank and the point", kHei + " 5.", Era::Heisei, 5, 5},
      {"a leading zero and a blank", kHei + "05 ", Era::Heisei, 5, 5},
      {"two digits", kHei + "12.", Era::Heisei, 12, 12},
      {"Showa 63 is Heisei 0", kSho + "63.", Era::Showa, 63, 0},
      {"Showa 60 lies before Heisei 1", kSho + "60.", Era::Showa, 60, -3},
      {"a short field", kHei + "1", Era::Heisei, 1, 1},
      {"the era alone", kHei, Era::Heisei, 0, 0},
      {"the spare byte is never part of the year", kHei + "123", Era::Heisei, 12, 12},
      {"a full-width digit is not a number", kHei + "\x82\x54.", Era::Heisei, 0, 0},
      {"blanks: no date", "     ", Era::None, 0, 0},
      {"zero bytes of a field never written", std::string(5, '\0'), Era::None, 0, 0},
      {"no era but a year: the number stands", "   5.", Era::None, 5, 5},
      {"another kanji is no era", "\x8A\xBF 5.", Era::None, 5, 5},
      {"an empty field", "", Era::None, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EraYear e = base::EraYearRead(c.field);
    EXPECT_EQ(e.era, c.era);
    EXPECT_EQ(e.year, c.year);
    EXPECT_EQ(base::HeiseiYear(e), c.heisei);
  }
}

TEST(BaseEraYear, WritingKeepsTheEraPositionAndTwoCharacters) {
  const std::string field = kHei + " 5.";
  const std::string never(5, '\0');
  EXPECT_EQ(base::EraYearTyped(field, "12"), kHei + "12.");
  EXPECT_EQ(base::EraYearTyped(field, "7"), kHei + " 7.");
  // A typed text that is empty or longer than two characters blanks the year and the point with
  // it; it is not cut to fit.
  EXPECT_EQ(base::EraYearTyped(field, ""), kHei + "   ");
  EXPECT_EQ(base::EraYearTyped(field, "123"), kHei + "   ");
  // Only the three bytes after the era change, so the era of a field never written stays two zero
  // bytes.
  EXPECT_EQ(base::EraYearTyped(never, "5"), std::string(2, '\0') + " 5.");
  EXPECT_EQ(base::EraYearWithEra(kHei + "12.", kSho), kSho + "12.");
  // The other way round, setting the era leaves the year bytes alone, zero bytes included.
  EXPECT_EQ(base::EraYearWithEra(never, "  "), "  " + std::string(3, '\0'));
  EXPECT_EQ(base::EraOf(kSho + "60."), kSho);
  // The era is two bytes wide even when the field has none to give.
  EXPECT_EQ(base::EraOf(""), "  ");

  EXPECT_EQ(base::EraYearText({Era::Heisei, 5}), kHei + " 5.");
  EXPECT_EQ(base::EraYearText({Era::Showa, 63}), kSho + "63.");
  // 100 does not fit two digits: stars take the year's places and the point stays.
  EXPECT_EQ(base::EraYearText({Era::Heisei, 100}), kHei + "**.");
  // Without an era the whole field is blank, so the year 5 is lost here.
  EXPECT_EQ(base::EraYearText({Era::None, 5}), "     ");
  // Each year of two digits or fewer must come back from its own text, including 0 to 9.
  for (int y = 0; y <= 99; ++y) {
    const EraYear e = base::EraYearRead(base::EraYearText({Era::Heisei, y}));
    EXPECT_EQ(e.era, Era::Heisei);
    EXPECT_EQ(e.year, y);
  }
}

}  // namespace
