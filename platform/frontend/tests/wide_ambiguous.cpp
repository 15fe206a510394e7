// Preloaded into tmux for the tests: a terminal set for East Asian widths,
// which gives the characters of ambiguous width (box drawing, arrows, Greek,
// Cyrillic, geometric shapes, ...) two columns.
#include <dlfcn.h>
#include <wchar.h>

namespace {

bool Ambiguous(wchar_t c) {
  return (c >= 0x0391 && c <= 0x03C9) || (c >= 0x0401 && c <= 0x0451) || (c >= 0x2010 && c <= 0x203E) ||
         (c >= 0x2100 && c <= 0x22FF) || (c >= 0x2460 && c <= 0x24FF) || (c >= 0x2500 && c <= 0x26FF) ||
         c == 0x00A7 || c == 0x00A8 || c == 0x00B0 || c == 0x00B1 || c == 0x00B4 || c == 0x00B6 || c == 0x00D7 ||
         c == 0x00F7;
}

}  // namespace

extern "C" int wcwidth(wchar_t c) {
  using Fn = int (*)(wchar_t);
  static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "wcwidth"));
  if (Ambiguous(c)) return 2;
  return real ? real(c) : -1;
}
