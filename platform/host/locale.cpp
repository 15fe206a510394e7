/*
 * Finds the character set of the user's locale from the environment and converts text between it
 * and UTF-8. The codeset name is reduced to one of three sets, and a HostText made for that set
 * does the converting through iconv. Encoding goes character by character with a cache and a "?"
 * fallback, while decoding takes the whole string or fails. The two byte tests let a reader gather
 * a whole character before decoding it.
 */
#include "platform/host/locale.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdlib>

#include "base/sjis.h"
#include "base/text.h"
#include "platform/sjis.h"

namespace platform {

namespace {

const char* IconvName(HostCharset c) {
  switch (c) {
    case HostCharset::EucJp: return "EUC-JP";
    case HostCharset::ShiftJis: return "CP932";
    case HostCharset::Utf8: break;
  }
  return "UTF-8";
}

// Converts all of in, or nothing.
bool Convert(const char* to, const char* from, const std::string& in, std::string& out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == iconv_t(-1)) return false;
  // Four output bytes for each input byte, plus 8 to spare. There is no loop to enlarge the
  // buffer, so running out of room would count as a failed conversion.
  std::string buf(in.size() * 4 + 8, '\0');
  char* src = const_cast<char*>(in.data());
  char* dst = buf.data();
  size_t srcLeft = in.size(), dstLeft = buf.size();
  size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  bool ok = r != size_t(-1) && srcLeft == 0;
  // A call without input writes whatever closing sequence a stateful encoding needs, so it must
  // come before the length is taken from dstLeft.
  if (ok) ok = iconv(cd, nullptr, nullptr, &dst, &dstLeft) != size_t(-1);
  iconv_close(cd);
  if (!ok) return false;
  out.assign(buf.data(), buf.size() - dstLeft);
  return true;
}

std::string Squeezed(const std::string& name) {
  std::string s;
  // Brings spellings together: "EUC-JP" and "eucJP" both become "EUCJP", the form HostCharsetOf
  // compares with.
  for (char c : name)
    if (c != '-' && c != '_') s += base::AsciiUpper(c);
  return s;
}

}  // namespace

std::string LocaleCodeset() {
  const char* name = nullptr;
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(var);
    // A variable that is set but empty is passed over like an unset one.
    if (v && *v) {
      name = v;
      break;
    }
  }
  if (!name) return {};
  if (locale_t loc = newlocale(LC_CTYPE_MASK, name, locale_t(0))) {
    std::string codeset = nl_langinfo_l(CODESET, loc);
    freelocale(loc);
    return codeset;
  }
  // A locale this system lacks: its name still says the character set.
  std::string n = name;
  size_t dot = n.find('.');
  if (dot == std::string::npos) return {};
  // In "ja_JP.eucJP@x" the dot is at 5 and the "@" at 11, so 11 - 5 - 1 = 5 characters are kept:
  // "eucJP".
  return n.substr(dot + 1, n.find('@', dot) == std::string::npos ? std::string::npos : n.find('@', dot) - dot - 1);
}

bool HostCharsetOf(const std::string& codeset, HostCharset& out) {
  const std::string s = Squeezed(codeset);
  if (s.empty() || s == "UTF8" || s == "ANSIX3.41968" || s == "ASCII" || s == "USASCII" || s == "646") {
    out = HostCharset::Utf8;
    return true;
  }
  if (s == "EUCJP" || s == "EUCJPMS" || s == "UJIS" || s == "EUCJISX0213") {
    out = HostCharset::EucJp;
    return true;
  }
  if (s == "SJIS" || s == "SHIFTJIS" || s == "CP932" || s == "WINDOWS31J" || s == "MSKANJI" || s == "SHIFTJISX0213") {
    out = HostCharset::ShiftJis;
    return true;
  }
  return false;
}

HostText::HostText(HostCharset charset) : charset_(charset) {}

const std::string& HostText::Encode(char32_t c) {
  scratch_.clear();
  Utf8Append(scratch_, c);
  // This returns the shared scratch string, so the result holds only until the next Encode call;
  // copy it to keep it. Cached results below stay in place in the map.
  if (charset_ == HostCharset::Utf8 || c < 0x80) return scratch_;
  auto it = encoded_.find(c);
  if (it != encoded_.end()) return it->second;
  std::string out;
  // The "?" is cached too, so a character without a host form is tried only once.
  if (!Convert(IconvName(charset_), "UTF-8", scratch_, out) || out.empty()) out = "?";
  return encoded_.emplace(c, out).first->second;
}

std::string HostText::FromUtf8(const std::string& utf8) {
  if (charset_ == HostCharset::Utf8) return utf8;
  std::string out;
  // Utf8CodePointNext moves i forward; the loop header has no step of its own.
  for (size_t i = 0; i < utf8.size();) out += Encode(Utf8CodePointNext(utf8, i));
  return out;
}

bool HostText::ToUtf8(const std::string& bytes, std::string& out) const {
  if (charset_ == HostCharset::Utf8) {
    // Checked as strictly as the other sets: a broken sequence is nothing.
    return Convert("UTF-8", "UTF-8", bytes, out);
  }
  return Convert("UTF-8", IconvName(charset_), bytes, out);
}

int HostText::CharLength(uint8_t lead) const {
  if (lead < 0x80) return 1;
  switch (charset_) {
    case HostCharset::Utf8:
      // C0 and C1 could only start overlong forms, and leads above F4 would pass U+10FFFF.
      if (lead >= 0xC2 && lead <= 0xDF) return 2;
      if (lead >= 0xE0 && lead <= 0xEF) return 3;
      if (lead >= 0xF0 && lead <= 0xF4) return 4;
      return 0;
    case HostCharset::EucJp:
      if (lead == 0x8E) return 2;  // half-width katakana
      if (lead == 0x8F) return 3;  // JIS X 0212
      return lead >= 0xA1 && lead <= 0xFE ? 2 : 0;
    case HostCharset::ShiftJis:
      if (lead >= 0xA1 && lead <= 0xDF) return 1;  // half-width katakana
      return base::SjisIsLead(lead) ? 2 : 0;
  }
  return 0;
}

// Judges b by itself, without its lead or position; whether the whole sequence is valid is settled
// by ToUtf8.
bool HostText::Continues(uint8_t b) const {
  switch (charset_) {
    case HostCharset::Utf8: return (b & 0xC0) == 0x80;
    case HostCharset::EucJp: return b >= 0xA1 && b <= 0xFE;
    case HostCharset::ShiftJis: return base::SjisIsTrail(b);
  }
  return false;
}

}  // namespace platform
