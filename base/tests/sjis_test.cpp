// Byte classes, lengths and cuts by the one rule of base/sjis.h. Expected
// classes come from the byte ranges: lead 81h-9Fh and E0h-FCh, trail 40h-7Eh
// and 80h-FCh.
#include "base/sjis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kKanji = "\x8A\xBF";  // 漢

TEST(BaseSjis, ByteClassesLengthsAndCuts) {
  std::string s = "ab" + kKanji + "c";
  // SjisCharLength takes an index from 0, whereas SjisByteClass below takes a position from 1.
  EXPECT_EQ(base::SjisCharLength(s, 1), 1u);
  EXPECT_EQ(base::SjisCharLength(s, 2), 2u);
  // A lead byte with nothing after it counts as one byte.
  EXPECT_EQ(base::SjisCharLength("\x88", 0), 1u);
  // The third byte is the kanji's lead, so a cut at 3 gives two bytes.
  EXPECT_EQ(base::SjisCut(s, 3), "ab");
  EXPECT_EQ(base::SjisCut(s, 4), s.substr(0, 4));
  EXPECT_EQ(base::SjisCut(s, 99), s);
  // FCh is the last lead byte, A0h lies just past the first lead range, and 7Fh is the gap between
  // the trail ranges.
  EXPECT_TRUE(base::SjisIsLead(0xFC));
  EXPECT_FALSE(base::SjisIsLead(0xA0));
  EXPECT_FALSE(base::SjisIsTrail(0x7F));
}

// The classes are -1 for a single byte, 1 for a lead, 2 for a trail and 0 for a position outside
// the text.
TEST(BaseSjis, ByteClassOfEveryPosition) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<int> classes;  // positions 1..n
  };
  const Case cases[] = {
      {"letters, a kanji, half-width katakana", "ab" + kKanji + "\xB1", {-1, -1, 1, 2, -1}},
      {"FDh-FFh are single bytes", "\xFD\x41\xFE\xFF", {-1, -1, -1, -1}},
      {"FCh leads, FCh trails", "\xFC\xFC", {1, 2}},
      {"a lead before a byte that cannot trail stands alone", "\x88 \x88\x7F", {-1, -1, -1, -1}},
      {"a trail byte that looks like a lead stays a trail", "\x83\x81" "a", {1, 2, -1}},
      {"a lead at the end keeps its class", "\x83\x41\x81", {1, 2, 1}},
      {"a zero byte after a lead", std::string("\x88\0", 2), {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(base::SjisByteClass(c.text, 0), 0);
    for (size_t p = 1; p <= c.classes.size(); ++p)
      EXPECT_EQ(base::SjisByteClass(c.text, int(p)), c.classes[p - 1]) << "position " << p;
    // One past the end is outside the text, as position 0 is.
    EXPECT_EQ(base::SjisByteClass(c.text, int(c.text.size()) + 1), 0);
  }
}

// The width counts bytes. A cut between lead and trail drops the whole character, so the result
// can be a byte short of the width but not over it.
TEST(BaseSjis, CutsKeepDoubleByteCharactersWhole) {
  struct Case {
    const char* name;
    std::string text;
    int width;
    std::string result;
  };
  const Case cases[] = {
      {"FD 41 42 to one byte: FDh is a character of its own", "\xFD\x41\x42", 1, "\xFD"},
      {"a cut inside a kanji stops before it", "a" + kKanji + "b", 2, "a"},
      {"a cut after a kanji keeps it", "a" + kKanji + "b", 3, "a" + kKanji},
      {"FC FC is one character", "\xFC\xFC\x41", 1, ""},
      {"FC before FD is a single byte", "\xFC\xFD", 1, "\xFC"},
      {"a lead before a blank is a single byte", "\x88 x", 1, "\x88"},
      {"a text that fits stays as it is, even ending on a lead", "ab\x88", 3, "ab\x88"},
      {"width 0", "abc", 0, ""},
      {"a negative width", "abc", -4, ""},
      {"an empty text", "", 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(base::SjisCut(c.text, c.width), c.result);
  }
}

TEST(BaseSjis, WholeCharactersDropALoneLeadAtTheEnd) {
  // 88h still waits for a trail byte and goes, although SjisCut keeps such a byte when the text
  // fits.
  EXPECT_EQ(base::SjisWholeCharacters("ab\x88"), "ab");
  EXPECT_EQ(base::SjisWholeCharacters("ab" + kKanji), "ab" + kKanji);
  EXPECT_EQ(base::SjisWholeCharacters("\x83\x81"), "\x83\x81");  // 81h is the trail here
  EXPECT_EQ(base::SjisWholeCharacters("\xFD"), "\xFD");
  EXPECT_EQ(base::SjisWholeCharacters(""), "");
}

// Start and count are in characters, the first being 1; without a count the rest of the text comes
// back.
TEST(BaseSjis, MidCountsADoubleByteCharacterAsOne) {
  const std::string total = "    \x91\x8D\x90\xB6";  // four blanks, 総生
  EXPECT_EQ(base::SjisMid(total, 5, 2), "\x91\x8D\x90\xB6");
  // The blank and "1" are characters 1 and 2, so the third is the whole kanji.
  EXPECT_EQ(base::SjisMid(" 1" + kKanji + "x", 3), kKanji + "x");
  EXPECT_EQ(base::SjisMid(kKanji + kKanji + "ab", 3), "ab") << "the third character, the fifth byte";
  // A start past the last character gives an empty text.
  EXPECT_EQ(base::SjisMid("ab", 3), "");
  EXPECT_EQ(base::SjisMid("abc", 2, 0), "");
  EXPECT_EQ(base::SjisMid("abc", 0, 2), "ab") << "a start below 1 is the first character";
}

// Each byte of the second argument is a separator by itself. Neighbouring separators and those at
// the ends give empty pieces, so there is one piece more than there are separators, and an empty
// text gives one empty piece.
TEST(BaseSjis, SplitsAtSeparatorsOutsideDoubleByteCharacters) {
  using Pieces = std::vector<std::string>;
  const std::string so = "\x83\x5C";  // ソ: its trail byte is "\\"
  const std::string po = "\x83\x7C";  // ポ: its trail byte is "|"
  EXPECT_EQ(base::SjisSplit("a|b||c", "|"), (Pieces{"a", "b", "", "c"}));
  EXPECT_EQ(base::SjisSplit(po + "|x", "|"), (Pieces{po, "x"}));
  // Three separators count here; the 5Ch inside the kana is passed over with its lead byte,
  // leaving four pieces.
  EXPECT_EQ(base::SjisSplit("C:\\" + so + "\\a/b", "\\/"), (Pieces{"C:", so, "a", "b"}));
  EXPECT_EQ(base::SjisSplit("", "|"), (Pieces{""}));
  EXPECT_EQ(base::SjisSplit("|", "|"), (Pieces{"", ""}));
}

}  // namespace
