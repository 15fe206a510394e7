/*
 * Checks the steps from the process environment to converted text: the locale variables yield a
 * codeset name, the name yields a HostCharset, and a HostText built on a charset converts
 * characters and strings. Each step has its own test, so a failure points to one of them. The
 * middle test changes LC_ALL, LC_CTYPE and LANG for the whole process and leaves all three unset.
 */
#include "platform/host/locale.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sjis.h"

namespace platform {
namespace {

TEST(HostLocale, CharacterSetsThatShowJapaneseAreTaken) {
  struct Case {
    const char* codeset;
    bool taken;
    HostCharset charset;
  } cases[] = {
      {"UTF-8", true, HostCharset::Utf8},          {"utf8", true, HostCharset::Utf8},
      {"", true, HostCharset::Utf8},               {"ANSI_X3.4-1968", true, HostCharset::Utf8},
      {"EUC-JP", true, HostCharset::EucJp},        {"eucJP", true, HostCharset::EucJp},
      {"SHIFT_JIS", true, HostCharset::ShiftJis},  {"SJIS", true, HostCharset::ShiftJis},
      {"CP932", true, HostCharset::ShiftJis},      {"ISO-8859-1", false, HostCharset::Utf8},
      {"KOI8-R", false, HostCharset::Utf8},        {"GB18030", false, HostCharset::Utf8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codeset);
    HostCharset got = HostCharset::Utf8;
    EXPECT_EQ(HostCharsetOf(c.codeset, got), c.taken);
    if (c.taken) {
      EXPECT_EQ(got, c.charset);
    }
  }
}

TEST(HostLocale, TheLocaleNamesItsCharacterSetEvenWhenTheSystemLacksIt) {
  struct Case {
    const char* lcAll;
    const char* lang;
    std::string codeset;
  } cases[] = {
      {"", "", ""},                                   // unset: none
      {"C", "", "ANSI_X3.4-1968"},                    // the C library's name for ASCII
      {"C.UTF-8", "", "UTF-8"},
      {"", "xx_YY.eucJP", "eucJP"},                   // LANG when nothing else is set
      {"zz_ZZ.SJIS@euro", "xx_YY.UTF-8", "SJIS"},     // LC_ALL first, its modifier left out
      {"", "xx_YY", ""},                              // no "."
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lcAll) + " / " + c.lang);
    setenv("LC_ALL", c.lcAll, 1);
    // LC_CTYPE can name a character set too, so a value inherited from the shell could decide the
    // result instead of LANG.
    unsetenv("LC_CTYPE");
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(LocaleCodeset(), c.codeset);
  }
  unsetenv("LC_ALL");
  unsetenv("LANG");
}

TEST(HostLocale, TextBetweenUtf8AndTheHostCharacterSet) {
  HostText euc(HostCharset::EucJp), sjis(HostCharset::ShiftJis), utf8;
  // 漢 is JIS 3441h: EUC-JP B4 C1, Shift-JIS 8A BF; ｱ is EUC-JP 8E B1, Shift-JIS B1.
  EXPECT_EQ(euc.Encode(U'漢'), "\xB4\xC1");
  EXPECT_EQ(euc.Encode(U'ｱ'), "\x8E\xB1");
  EXPECT_EQ(sjis.Encode(U'漢'), "\x8A\xBF");
  EXPECT_EQ(sjis.Encode(U'\\'), "\\");
  const char32_t smile = 0x1F600;
  const std::string mixed = reinterpret_cast<const char*>(u8"a漢\U0001F600");
  EXPECT_EQ(euc.Encode(smile), "?") << "no form there";
  EXPECT_EQ(utf8.Encode(U'漢'), "\xE6\xBC\xA2");
  // The emoji is four bytes in UTF-8 but gives one ?, counted per character and not per byte.
  EXPECT_EQ(euc.FromUtf8(mixed), "a\xB4\xC1?");
  std::string out;
  EXPECT_TRUE(euc.ToUtf8("\xB4\xC1", out));
  EXPECT_EQ(out, reinterpret_cast<const char*>(u8"漢"));
  EXPECT_TRUE(sjis.ToUtf8("\xB1", out));
  EXPECT_EQ(out, reinterpret_cast<const char*>(u8"ｱ"));
  // C3h opens a two-byte sequence, but ( is 28h, outside the continuation range 80h-BFh.
  EXPECT_FALSE(utf8.ToUtf8("\xC3(", out));
  // How input is cut into characters.
  EXPECT_EQ(euc.CharLength(0x8F), 3);
  EXPECT_EQ(euc.CharLength(0xB4), 2);
  EXPECT_EQ(sjis.CharLength(0xB1), 1);
  EXPECT_EQ(sjis.CharLength(0x8A), 2);
  // FDh is neither a lead byte nor half-width kana: 0 marks a byte that starts no character.
  EXPECT_EQ(sjis.CharLength(0xFD), 0);
  EXPECT_EQ(utf8.CharLength(0xF0), 4);
  // 5Ch is a backslash alone but also a valid Shift-JIS second byte; EUC-JP second bytes have the
  // high bit set, which 41h lacks.
  EXPECT_TRUE(sjis.Continues(0x5C));
  EXPECT_FALSE(euc.Continues(0x41));
}

}  // namespace
}  // namespace platform
