/*
 * Formats doubles and amounts into fixed-width text. For pictures, the value first becomes a
 * string of rounded digits without a point, scaled by the decimals wanted; Compose then places
 * point, commas and sign and checks the width. The two number types differ only in how they reach
 * those digits. The comma and percentage forms work on amounts alone, from integer digits, and
 * each has its own answer to a text that is too wide.
 */
#include "base/format.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "base/text.h"

namespace base {

namespace {

struct Picture {
  int whole = 0;     // places before the point, "," included
  int decimals = 0;  // places after it
  bool point = false;
  bool commas = false;
  int Width() const { return whole + (point ? 1 + decimals : 0); }
};

Picture PictureOf(std::string_view text) {
  Picture p;
  for (char c : text) {
    if (c == '.' && !p.point) {
      p.point = true;
    } else if (c == '#') {
      ++(p.point ? p.decimals : p.whole);
    } else if (c == ',' && !p.point) {
      p.commas = true;
      ++p.whole;
    }
  }
  return p;
}

// digits: the rounded magnitude times 10^decimals, in decimal.
std::string Compose(const Picture& p, bool negative, std::string digits) {
  // Leading zeros go first, so an empty string here means the value rounded to zero and the sign
  // is dropped: -0.001 in "#.##" prints "0.00".
  const size_t first = digits.find_first_not_of('0');
  digits.erase(0, first == std::string::npos ? digits.size() : first);
  if (digits.empty()) negative = false;
  const size_t d = size_t(p.decimals);
  // At least one digit must stand before the fraction for the split below. 0.5 with two decimals
  // arrives as "050", is stripped to "50" and padded back to "050", giving "0" and "50".
  if (digits.size() <= d) digits.insert(0, d + 1 - digits.size(), '0');
  std::string whole = digits.substr(0, digits.size() - d);
  const std::string fraction = digits.substr(whole.size());
  // The sign uses up a digit place, so in "#.##" the value -0.5 loses its "0" and becomes "-.50",
  // which still fits four characters.
  if (whole == "0" && p.point && p.whole - (negative ? 1 : 0) < 1) whole.clear();
  if (p.commas) whole = WithCommas(whole);
  const std::string body = (negative ? "-" : "") + whole + (p.point ? "." + fraction : "");
  const int width = p.Width();
  if (body.size() <= size_t(width)) return AlignRight(body, width);
  return "%" + body;
}

// The magnitude rounded to d decimals, halves away from zero, as digits of
// the magnitude times 10^d. The binary value is printed 40 digits past the
// last kept one, so that printf's own rounding out there leaves the digit
// that decides alone.
std::string RoundedDigits(double magnitude, int d) {
  const int precision = d + 40;
  // DBL_MAX_10_EXP + 3 covers 309 whole digits, the point and the closing zero byte of snprintf.
  std::string s(size_t(DBL_MAX_10_EXP + 3 + precision), '\0');  // every digit of the largest double
  s.resize(size_t(std::snprintf(s.data(), s.size(), "%.*f", precision, magnitude)));
  const size_t dot = s.find('.');
  std::string digits = s.substr(0, dot) + s.substr(dot + 1, size_t(d));
  // The first dropped digit of the binary value decides. 1.005 is held slightly below itself, so
  // with two decimals the digit here is 4 and the result is "100".
  if (s[dot + 1 + size_t(d)] >= '5') {
    // Carries through trailing nines. 99.5 with no decimals starts as "99", turns to "00", and
    // gets a "1" in front: "100".
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0)
      digits.insert(0, "1");
    else
      ++digits[i - 1];
  }
  return digits;
}

std::string MoneyDigits(Money value, int d) {
  // Negated as unsigned, because the magnitude of the lowest int64 does not fit a signed one.
  const uint64_t magnitude = value.raw < 0 ? uint64_t(0) - uint64_t(value.raw) : uint64_t(value.raw);
  if (d >= 4) return std::to_string(magnitude) + std::string(size_t(d - 4), '0');
  uint64_t divisor = 1;
  for (int k = d; k < 4; ++k) divisor *= 10;
  // Half the divisor rounds halves away from zero: 12.345 is raw 123450, and with two decimals
  // (123450 + 50) / 100 gives 1235.
  return std::to_string((magnitude + divisor / 2) / divisor);
}

// Only the overflow form starts with "%".
std::string InField(const std::string& text, std::string_view picture) {
  return text[0] == '%' ? std::string(size_t(PictureOf(picture).Width()), '*') : text;
}

}  // namespace

std::string Using(std::string_view picture, double value) {
  const Picture p = PictureOf(picture);
  // Returned before any digits are made, since printf writes infinities and NaN without the point
  // RoundedDigits searches for. The leading "%" makes UsingField fill the field with "*".
  if (!std::isfinite(value)) return std::string(value < 0 ? "%-" : "%") + (std::isnan(value) ? "NaN" : "Inf");
  return Compose(p, value < 0, RoundedDigits(std::fabs(value), p.decimals));
}

std::string Using(std::string_view picture, Money value) {
  const Picture p = PictureOf(picture);
  return Compose(p, value.raw < 0, MoneyDigits(value, p.decimals));
}

std::string UsingField(std::string_view picture, double value) { return InField(Using(picture, value), picture); }
std::string UsingField(std::string_view picture, Money value) { return InField(Using(picture, value), picture); }

namespace {

// The whole yen of an amount's magnitude (plus one half, whole part), in
// decimal; negative tells the sign.
std::string WholeYenDigits(Money value, bool& negative) {
  negative = value.raw < 0;
  const uint64_t magnitude = negative ? 0 - uint64_t(value.raw) : uint64_t(value.raw);
  // Rounding acts on the magnitude, so -2.5 yen shows as -3, whereas Money::RoundYen gives -2.
  return std::to_string((magnitude + uint64_t(Money::kScale / 2)) / uint64_t(Money::kScale));
}

}  // namespace

std::string WithCommas(const std::string& digits) {
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three, but not before the first:
    // "123456" becomes "123,456".
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string NumberCommaFormat(Money value, int width) {
  bool negative = false;
  const std::string digits = WholeYenDigits(value, negative);
  std::string text;
  if (digits.size() == 1) {
    text = digits == "0" ? " " : digits;
  } else if (digits.size() <= 9) {
    text = WithCommas(digits);
  }
  if (negative) text = "-" + text;
  return AlignRight(text, width);
}

std::string NumberCommaField(Money value, int width) {
  if (width <= 0) return "";
  bool negative = false;
  const std::string digits = WholeYenDigits(value, negative);
  const std::string sign = negative ? "-" : "";
  const std::string commas = sign + (digits == "0" ? " " : WithCommas(digits));
  if (commas.size() <= size_t(width)) return AlignRight(commas, width);
  // Commas are given up before digits are: 1234567 needs width 9 with commas, prints plain at 7 or
  // 8, and becomes "******" at 6.
  if (sign.size() + digits.size() <= size_t(width)) return AlignRight(sign + digits, width);
  return std::string(size_t(width), '*');
}

std::string DecimalText(Money value, int width, int decimals) {
  const size_t d = size_t(decimals < 0 ? 0 : decimals);
  std::string digits = MoneyDigits(value, int(d));
  if (digits == "0") return " ";
  // Zeros restore the places lost in the integer: 0.05 with two decimals comes as "5", becomes
  // "05" and prints as ".05".
  if (digits.size() < d) digits.insert(0, d - digits.size(), '0');
  const std::string whole = WithCommas(digits.substr(0, digits.size() - d));
  std::string text = (value.raw < 0 ? "-" : "") + whole;
  if (d > 0) text += "." + digits.substr(digits.size() - d);
  if (text.size() > size_t(width < 0 ? 0 : width)) return "?";
  return AlignRight(text, width);
}

}  // namespace base
