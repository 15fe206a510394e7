// Trims, zero bytes, fixed fields and upper case. The double-byte texts are
// written as their Shift-JIS bytes.
#include "base/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kKanji = "\x8A\xBF";       // 漢
const std::string kWideB = "\x82\x61";       // Ｂ: its trail byte is "a"
const std::string kZeros(3, '\0');

TEST(BaseText, TrimsTakeBlanksOnly) {
  struct Case {
    std::string text, left, right, both;
  };
  const Case cases[] = {
      {"  ab  ", "ab  ", "  ab", "ab"},
      {"ab", "ab", "ab", "ab"},
      {"    ", "", "", ""},
      {"", "", "", ""},
      {" a b ", "a b ", " a b", "a b"},
      {"\tab\t", "\tab\t", "\tab\t", "\tab\t"},
      {kZeros + " ", kZeros + " ", kZeros, kZeros},  // zero bytes are not blanks to a trim
      {" " + kKanji + " ", kKanji + " ", " " + kKanji, kKanji},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    EXPECT_EQ(base::TrimLeft(c.text), c.left);
    EXPECT_EQ(base::TrimRight(c.text), c.right);
    EXPECT_EQ(base::Trim(c.text), c.both);
  }
}

TEST(BaseText, TheWideTrimTakesFullWidthBlanksAsWholeCharacters) {
  const std::string wide = "\x81\x40";  // the full-width blank
  struct Case {
    const char* name;
    std::string text, trimmed;
  };
  const Case cases[] = {
      {"both kinds at both ends", " " + wide + " C:\\DATA\\" + wide + "  " + wide, "C:\\DATA\\"},
      {"inside stays", "a" + wide + "b", "a" + wide + "b"},
      {"all blanks", wide + " " + wide, ""},
      // 88h 81h is a kanji whose trail byte is 81h: the 81h 40h after it is
      // no character of its own.
      {"a trail byte and @ are no blank", "\x88\x81\x40", "\x88\x81\x40"},
      {"a lead byte alone at the end", "a\x81", "a\x81"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(base::TrimWithFullWidth(c.text), c.trimmed);
  }
}

TEST(BaseText, NeverWrittenFieldsShowAndCompareAsBlanks) {
  const std::string field = "AB" + kZeros;
  EXPECT_EQ(base::ZeroBytesAsBlanks(field), "AB   ");
  EXPECT_EQ(base::TrimField(field), "AB");
  EXPECT_EQ(base::TrimField(kZeros), "");
  EXPECT_EQ(base::TrimField(" " + kZeros + " "), "");
  EXPECT_EQ(base::TrimField(kZeros + "A"), "   A");

  EXPECT_TRUE(base::AllZeroBytes(kZeros));
  EXPECT_TRUE(base::AllZeroBytes(""));
  EXPECT_FALSE(base::AllZeroBytes(std::string(2, '\0') + " "));
  EXPECT_TRUE(base::IsBlank(std::string(2, '\0') + " "));
  EXPECT_TRUE(base::IsBlank("   "));
  EXPECT_TRUE(base::IsBlank(""));
  EXPECT_FALSE(base::IsBlank(kZeros + "."));

  EXPECT_EQ(base::BeforeZeroByte(std::string("ab\0cd", 5)), "ab");
  EXPECT_EQ(base::BeforeZeroByte("abc"), "abc");
  EXPECT_EQ(base::BeforeZeroByte(kZeros), "");
}

TEST(BaseText, FixedFieldsAndAlignment) {
  struct Case {
    std::string text;
    int width;
    std::string field, left, right;
  };
  const Case cases[] = {
      {"ab", 5, "ab   ", "ab   ", "   ab"},
      {"abcdef", 4, "abcd", "abcdef", "abcdef"},  // fields cut, alignment never does
      {"ab" + kKanji, 3, "ab ", "ab" + kKanji, "ab" + kKanji},  // the kanji does not fit: a blank
      {"ab" + kKanji, 4, "ab" + kKanji, "ab" + kKanji, "ab" + kKanji},
      {"", 2, "  ", "  ", "  "},
      {"ab", 0, "", "ab", "ab"},
      {"ab", -1, "", "ab", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\" in " + std::to_string(c.width));
    EXPECT_EQ(base::FitField(c.text, c.width), c.field);
    EXPECT_EQ(base::AlignLeft(c.text, c.width), c.left);
    EXPECT_EQ(base::AlignRight(c.text, c.width), c.right);
  }
}

TEST(BaseText, LowerCaseLeavesDoubleByteCharactersAlone) {
  EXPECT_EQ(base::AsciiLower("CANCEL aZ09@["), "cancel az09@[");
  EXPECT_EQ(base::AsciiLower("\x83\x5A" "A"), "\x83\x5A" "a");  // a trail byte 5Ah is no "Z"
  EXPECT_EQ(base::AsciiLower('Q'), 'q');
  EXPECT_EQ(base::AsciiLower('\xC1'), '\xC1');
}

TEST(BaseText, UpperCaseLeavesDoubleByteCharactersAlone) {
  EXPECT_EQ(base::AsciiUpper("cancel Az09"), "CANCEL AZ09");
  EXPECT_EQ(base::AsciiUpper("a" + kWideB + "b"), "A" + kWideB + "B");
  EXPECT_EQ(base::AsciiUpper("\xB1z"), "\xB1Z");  // half-width katakana is a single byte
  EXPECT_EQ(base::AsciiUpper('q'), 'Q');
  EXPECT_EQ(base::AsciiUpper('{'), '{');
  EXPECT_EQ(base::AsciiUpper('\xE1'), '\xE1');
}

TEST(BaseText, FullWidthForms) {
  struct Case {
    std::string text, full;
  };
  // Expected characters from the JIS X 0208 table (narrow literals are
  // Shift-JIS here).
  const Case cases[] = {
      {"", ""},
      {"Ab 09", "Ａｂ　０９"},
      {"!\"#'()+-./:<=>?@[]^_`{|}~\\", "！”＃’（）＋－．／：＜＝＞？＠［］＾＿｀｛｜｝￣￥"},
      {"\xB6\xDE\xB1\xA1\xA2\xA3\xA4\xA5\xB0\xDD\xDF", "カ゛ア。「」、・ーン゜"},  // each kana alone
      {"漢A字", "漢Ａ字"},
      {"\x01\x7F\x80\xA0\xE0\xFF", "\x01\x7F\x80\xA0\xE0\xFF"},  // no full-width form
      {"x\x81", "ｘ\x81"},  // a lead byte alone at the end stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(base::FullWidth(c.text), c.full);
  }
  EXPECT_EQ(base::FullWidthOf('A'), 0x8260);
  EXPECT_EQ(base::FullWidthOf(0xDF), 0x814B);
  EXPECT_EQ(base::FullWidthOf(0x1F), 0);
}

}  // namespace
