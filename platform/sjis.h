// Shift-JIS, the machine's text encoding, and its conversions. Its byte
// classes and cuts are base/sjis.h.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Shift-JIS <-> JIS X 0208 code (row and cell in 21h..7Eh) by arithmetic, for
// every row, the NEC rows included. 0 for a code that is not valid.
uint16_t SjisToJis(uint16_t sjis);
uint16_t JisToSjis(uint16_t jis);

// Shift-JIS to Unicode for display. Single bytes follow the PC-9801 text
// character set (80h-9Fh and E0h-FFh are graphic pieces: frames, arrows,
// marks); double-byte characters follow CP932 plus the NEC rows. Unknown codes
// become U+FFFD.
char32_t SjisSingleToUnicode(uint8_t b);
char32_t SjisDoubleToUnicode(uint16_t sjis);
std::string SjisToUtf8(const std::string& sjis);
// Appends one code point as UTF-8.
void Utf8Append(std::string& out, char32_t c);
// UTF-8 to Shift-JIS for typed text; characters without a code become "?".
std::string Utf8ToSjis(const std::string& utf8);
// Appends the Shift-JIS of one character; false (nothing appended) when it
// has none.
bool UnicodeToSjis(char32_t c, std::string& out);
// The code point at byte i of UTF-8 text, moving i past it; a malformed
// sequence gives U+FFFD and counts as one character.
char32_t Utf8CodePointNext(const std::string& s, size_t& i);
// For tests and tools: a UTF-8 literal as the machine's text.
inline std::string Sj(const char8_t* utf8) { return Utf8ToSjis(reinterpret_cast<const char*>(utf8)); }

}  // namespace platform
