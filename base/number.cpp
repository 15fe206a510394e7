#include "base/number.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

namespace base {

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

// VAL's view of a text: blanks, tabs and line feeds are not there; the end
// reads as a zero byte, which no number holds.
struct Reader {
  std::string_view text;
  size_t i = 0;

  char Peek() {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    return i < text.size() ? text[i] : '\0';
  }
  char Next() {
    ++i;
    return Peek();
  }
  // Takes a sign when one stands next: true for "-".
  bool Sign() {
    const char c = Peek();
    if (c != '-' && c != '+') return false;
    ++i;
    return c == '-';
  }
};

// |value| at the given significant digits, with BASIC's exponent letter.
std::string StrOf(double value, int digits, char exponentLetter) {
  if (value == 0.0) return " 0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", digits, std::fabs(value));
  std::string s = buf;
  const size_t e = s.find('e');
  if (e != std::string::npos) s[e] = exponentLetter;
  if (s.rfind("0.", 0) == 0) s.erase(0, 1);
  return (value < 0 ? "-" : " ") + s;
}

}  // namespace

double Val(std::string_view text) {
  Reader r{text};
  const bool negative = r.Sign();
  // Digits gather into a whole number and the point divides once at the end,
  // so "1.1" is the double nearest 1.1.
  double mantissa = 0.0;
  int decimals = 0;
  bool point = false;
  char c = r.Peek();
  for (; Digit(c) || (c == '.' && !point); c = r.Next()) {
    if (c == '.') {
      point = true;
      continue;
    }
    mantissa = mantissa * 10.0 + (c - '0');
    if (point) ++decimals;
  }
  int exponent = 0;
  if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
    r.Next();
    const bool exponentNegative = r.Sign();
    for (c = r.Peek(); Digit(c); c = r.Next())
      if (exponent < 1000) exponent = exponent * 10 + (c - '0');
    if (exponentNegative) exponent = -exponent;
  }
  if (mantissa == 0.0) return 0.0;
  const int scale = exponent - decimals;
  double value = scale >= 0 ? mantissa * std::pow(10.0, scale) : mantissa / std::pow(10.0, -scale);
  if (!(value <= DBL_MAX)) value = DBL_MAX;  // beyond a double, or digits past its range
  return negative ? -value : value;
}

std::string Str(double value) { return StrOf(value, 15, 'D'); }
std::string Str(float value) { return StrOf(double(value), 7, 'E'); }
std::string Str(int value) { return Str(int64_t(value)); }
std::string Str(int64_t value) { return (value < 0 ? "" : " ") + std::to_string(value); }

std::string Str(Money value) {
  std::string s = MoneyText(value);
  const bool negative = s[0] == '-';
  if (negative) s.erase(0, 1);
  if (s.rfind("0.", 0) == 0) s.erase(0, 1);
  return (negative ? "-" : " ") + s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int32_t RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  double r = std::floor(value);
  const double fraction = value - r;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
  if (r >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (r <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return int32_t(r);
}

int16_t RoundToInt16(double value) {
  const int32_t r = RoundHalfEven(value);
  if (r > INT16_MAX) return INT16_MAX;
  if (r < INT16_MIN) return INT16_MIN;
  return int16_t(r);
}

}  // namespace base
