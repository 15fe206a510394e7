// The host's character set as the user's locale names it, and the text
// between it and UTF-8. The machine's text reaches the host through Unicode
// (its Shift-JIS turned into UTF-8 first); the host's text reaches the
// machine the same way back.
//
// The locale is LC_ALL, else LC_CTYPE, else LANG. Its character set is the
// one the C library gives for it; for a locale the system does not have, the
// one its name gives after the "." (ja_JP.eucJP). A locale that names none
// (C, POSIX, unset: 7-bit ASCII) counts as UTF-8. Only character sets that can
// show Japanese are taken: UTF-8, EUC-JP and Shift-JIS in their usual names.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace platform {

enum class HostCharset : uint8_t { Utf8, EucJp, ShiftJis };

// The name of the character set the user's locale gives ("" for none).
std::string LocaleCodeset();
// The character set of a codeset name; false for one that cannot show
// Japanese (ISO-8859-1, KOI8-R, ...). "" and the names of ASCII give UTF-8.
bool HostCharsetOf(const std::string& codeset, HostCharset& out);

// Converts between UTF-8 and one host character set through iconv.
class HostText {
 public:
  explicit HostText(HostCharset charset = HostCharset::Utf8);
  HostCharset charset() const { return charset_; }
  // One character as the host shows it; "?" when it has no form there.
  const std::string& Encode(char32_t c);
  // UTF-8 text as host bytes, character by character as Encode.
  std::string FromUtf8(const std::string& utf8);
  // The bytes of whole host characters as UTF-8; false (nothing in out) when
  // they are not valid in the host character set.
  bool ToUtf8(const std::string& bytes, std::string& out) const;
  // The length in bytes of the host character that starts with lead (1-3),
  // 0 for a byte that starts none; and whether b may follow inside one.
  int CharLength(uint8_t lead) const;
  bool Continues(uint8_t b) const;

 private:
  HostCharset charset_;
  std::map<char32_t, std::string> encoded_;
  std::string scratch_;
};

}  // namespace platform
