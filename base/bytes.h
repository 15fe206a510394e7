// Integers stored as bytes, little-endian as on the PC (records, file
// headers). Loads and stores of any integer type; a signed value is its two's
// complement bits. Pure functions of their arguments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace base {

template <typename T>
T LoadLe(const char* p) {
  using U = std::make_unsigned_t<T>;
  U v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v = U(v | U(uint8_t(p[i])) << (8 * i));
  return T(v);
}

template <typename T>
T LoadLe(const uint8_t* p) {
  return LoadLe<T>(reinterpret_cast<const char*>(p));
}

template <typename T>
void StoreLe(char* p, T value) {
  using U = std::make_unsigned_t<T>;
  U v = U(value);
  for (size_t i = 0; i < sizeof(T); ++i) p[i] = char(uint8_t(v >> (8 * i)));
}

}  // namespace base
