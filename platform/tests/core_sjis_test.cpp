/*
 * Checks conversion of Shift-JIS to and from JIS, text VRAM words and Unicode against ranges and
 * tables written out here. The exhaustive test takes the two-byte codes, the table tests take
 * single bytes and mixed strings. The same byte can be a graphic character alone or the first half
 * of a kanji, and several cases settle which reading applies.
 */
#include <gtest/gtest.h>

#include "platform/host/dump.h"
#include "platform/sjis.h"
#include "platform/text.h"

namespace platform {
namespace {

TEST(Sjis, JisRoundTripOverEveryValidCode) {
  int valid = 0;
  for (unsigned lead = 0x00; lead <= 0xFF; ++lead)
    for (unsigned trail = 0x00; trail <= 0xFF; ++trail) {
      uint16_t sjis = uint16_t(lead << 8 | trail);
      // 47 lead bytes (31 + 16) with 188 trail bytes (63 + 125) give 8836 codes, the 94 by 94
      // cells of the JIS table.
      bool expectValid = ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF)) &&
                         ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC));
      uint16_t jis = SjisToJis(sjis);
      ASSERT_EQ(jis != 0, expectValid) << std::hex << sjis;
      if (!jis) continue;
      ++valid;
      ASSERT_GE(jis >> 8, 0x21);
      ASSERT_LE(jis >> 8, 0x7E);
      ASSERT_GE(jis & 0xFF, 0x21);
      ASSERT_LE(jis & 0xFF, 0x7E);
      ASSERT_EQ(JisToSjis(jis), sjis) << std::hex << sjis;
      // The text VRAM word carries the same code.
      uint16_t word = VramWordFromSjis(uint8_t(lead), uint8_t(trail));
      ASSERT_EQ(SjisFromVramWord(word), sjis);
      // Bit 7 marks the right half of a kanji, and both halves have to decode to the same code.
      ASSERT_EQ(SjisFromVramWord(uint16_t(word | 0x80)), sjis);
    }
  EXPECT_EQ(valid, 94 * 94);
  EXPECT_EQ(SjisToJis(0x8140), 0x2121);
  EXPECT_EQ(SjisToJis(0x889F), 0x3021);
  EXPECT_EQ(SjisToJis(0x86A2), 0x2C24);  // NEC row 12
  EXPECT_EQ(SjisToJis(0xEFFC), 0x7E7E);
  // Row and cell bytes run from 21h to 7Eh; 20h is just below and 7Fh just above.
  EXPECT_EQ(JisToSjis(0x2120), 0);
  EXPECT_EQ(JisToSjis(0x7F21), 0);
}

TEST(Sjis, DisplayOfThePc98SingleByteSet) {
  // FFFDh is the Unicode replacement character, expected for codes with nothing to show; 00h shows
  // as a blank.
  struct Case {
    uint8_t code;
    char32_t unicode;
  } const cases[] = {
      {0x5C, U'\\'},   {0x7E, U'~'},    {0x41, U'A'},    {0x1C, U'→'},    {0x1D, U'←'},   {0x1E, U'↑'},
      {0x1F, U'↓'},    {0x95, U'─'},    {0x96, U'│'},    {0x98, U'┌'},    {0x99, U'┐'},   {0x9A, U'└'},
      {0x9B, U'┘'},    {0x93, U'├'},    {0x92, U'┤'},    {0x91, U'┬'},    {0x90, U'┴'},   {0x8F, U'┼'},
      {0x87, U'█'},    {0xA1, U'｡'},    {0xB1, U'ｱ'},    {0xDB, U'ﾛ'},    {0xDF, U'ﾟ'},   {0xE0, U'═'},
      {0xE4, U'◢'},    {0xED, U'○'},    {0xF1, U'円'},   {0x00, U' '},    {0x0A, 0xFFFD}, {0x7F, 0xFFFD},
  };
  for (const Case& c : cases) EXPECT_EQ(SjisSingleToUnicode(c.code), c.unicode) << std::hex << int(c.code);
}

TEST(Sjis, Utf8ConversionsBothWays) {
  struct Case {
    const char8_t* utf8;
    const char* sjis;
    // False where the way back differs: E4h E8h, written for two graphics, is also a valid kanji
    // pair, and 5Ch comes back as a backslash, not a yen sign.
    bool roundTrip;
  } const cases[] = {
      {u8"AZ az 09\\~", "AZ az 09\\~", true},
      {u8"ｱｲｳﾞ", "\xB1\xB2\xB3\xDE", true},
      {u8"漢字", "\x8A\xBF\x8E\x9A", true},
      {u8"ＱＥＶ　農業簿記", "\x82\x70\x82\x64\x82\x75\x81\x40\x94\x5F\x8B\xC6\x95\xEB\x8B\x4C", true},
      {u8"①Ⅰ㈱", "\x87\x40\x87\x54\x87\x8A", true},   // NEC row 13
      {u8"─┼", "\x84\x9F\x84\xA9", true},             // typed ruled lines: JIS row 8
      {u8"◢♠", "\xE4\xE8", false},                    // only the single-byte set has them
      {u8"〜−", "\x81\x60\x81\x7C", false},            // what input methods send
      {u8"¥", "\x5C", false},
      {u8"😀", "?", false},
  };
  for (const Case& c : cases) {
    std::string utf8 = U8(c.utf8);
    EXPECT_EQ(Utf8ToSjis(utf8), c.sjis) << utf8;
    if (c.roundTrip) {
      EXPECT_EQ(SjisToUtf8(c.sjis), utf8);
    }
  }
  EXPECT_EQ(SjisToUtf8("\x86\xA2\x86\xED"), U8(u8"─╋"));  // NEC row 12 ruled lines
  EXPECT_EQ(SjisToUtf8("\x98\x95\x99"), SjisToUtf8("\x98\x95") + SjisToUtf8("\x99"));  // a kanji, then 99h
  EXPECT_EQ(SjisToUtf8("\x99"), U8(u8"┐"));
  EXPECT_EQ(SjisToUtf8("\xF0\x40"), U8(u8"\uFFFD"));  // user-defined area
  EXPECT_EQ(Utf8ToSjis("\xE6\xBC"), "?");             // cut UTF-8
}

}  // namespace
}  // namespace platform
