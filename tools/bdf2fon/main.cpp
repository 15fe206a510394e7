// bdf2fon: BDF bitmap fonts into one font file of the kind the chart programs
// register (RIZID.FON).
//
//   bdf2fon [options] -o OUT.FON FONT.bdf[:POINTS]...
//
// Options: --face NAME (required), --codes FIRST-LAST (default 0x20-0xDF),
// --blank FIRST-LAST (codes written blank; repeatable), --default CODE
// (default 0x20), --charset N (128), --dpi H,V (96,96), --leading N (0),
// --module NAME. Numbers may be decimal or 0x hexadecimal.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "tools/bdf2fon/bdf.h"
#include "tools/bdf2fon/fon.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: bdf2fon --face NAME [--codes A-B] [--blank A-B]... [--default C] [--charset N]\n"
               "               [--dpi H,V] [--leading N] [--module NAME] -o OUT.FON FONT.bdf[:POINTS]...\n");
  return 2;
}

// Base 0 lets the prefix choose the radix, so 0x20 is 32 and a leading zero means octal. Trailing
// text such as 12x is refused through the count of characters used, and the range test keeps the
// conversion to int exact.
int Number(const std::string& s) {
  size_t used = 0;
  long v = std::stol(s, &used, 0);
  if (used != s.size() || v < -65536 || v > 65536) throw std::invalid_argument(s);
  return int(v);
}

// Splits at the first separator: 0x20-0xDF gives 32 and 223. With '-' as separator the first
// number can't be negative, since the part before it would be empty and Number throws.
std::pair<int, int> Pair(const std::string& s, char sep) {
  size_t at = s.find(sep);
  if (at == std::string::npos) throw std::invalid_argument(s);
  return {Number(s.substr(0, at)), Number(s.substr(at + 1))};
}

}  // namespace

int main(int argc, char** argv) {
  bdf2fon::FonOptions options;
  std::string out;
  std::vector<std::pair<std::string, int>> inputs;
  try {
    for (int i = 1; i < argc; ++i) {
      std::string a = argv[i];
      // Steps i past the value, so the loop does not take it for an option or an input.
      auto value = [&]() -> std::string {
        if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
        return argv[++i];
      };
      if (a == "-o" || a == "--output") {
        out = value();
      } else if (a == "--face") {
        options.face = value();
      } else if (a == "--module") {
        options.module = value();
      } else if (a == "--codes") {
        std::tie(options.first, options.last) = Pair(value(), '-');
      } else if (a == "--blank") {
        options.blanks.push_back(Pair(value(), '-'));
      } else if (a == "--default") {
        options.defaultCode = Number(value());
      } else if (a == "--charset") {
        options.charset = Number(value());
      } else if (a == "--dpi") {
        std::tie(options.horizRes, options.vertRes) = Pair(value(), ',');
      } else if (a == "--leading") {
        options.internalLeading = Number(value());
      } else if (a == "--help" || a == "-h") {
        Usage();
        return 0;
      } else if (!a.empty() && a[0] == '-') {
        return Usage();
      } else {
        // The last colon starts a point size only if text follows it and no slash comes after it.
        // So a.bdf:12 is a.bdf at 12 points, while dir:1/a.bdf stays a path. A suffix that is not
        // a number is reported as a bad argument.
        size_t colon = a.rfind(':');
        if (colon != std::string::npos && colon + 1 < a.size() && a.find('/', colon) == std::string::npos)
          inputs.emplace_back(a.substr(0, colon), Number(a.substr(colon + 1)));
        else
          inputs.emplace_back(a, 0);
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bdf2fon: bad argument: %s\n", e.what());
    return Usage();
  }
  // Usage mistakes exit with 2; failures in reading, converting or writing exit with 1.
  if (out.empty() || inputs.empty()) return Usage();

  std::vector<bdf2fon::BdfFont> fonts;
  fonts.reserve(inputs.size());
  for (auto& [path, points] : inputs) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "bdf2fon: cannot read %s\n", path.c_str());
      return 1;
    }
    try {
      fonts.push_back(bdf2fon::BdfParse(std::string(std::istreambuf_iterator<char>(in), {})));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "bdf2fon: %s: %s\n", path.c_str(), e.what());
      return 1;
    }
  }
  std::vector<bdf2fon::FonFace> faces;
  // The faces point into fonts, so that vector must not change until FonWrite has returned. Each
  // input has added exactly one font by now, which keeps the two indexes in step.
  for (size_t i = 0; i < fonts.size(); ++i) faces.push_back({&fonts[i], inputs[i].second});
  std::string bytes;
  try {
    bytes = bdf2fon::FonWrite(faces, options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bdf2fon: %s\n", e.what());
    return 1;
  }
  // Opened only after the conversion has succeeded, so a rejected font or option leaves an
  // existing output file as it was.
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file << bytes;
  // Closing flushes the buffer, so a late write error also shows in the stream state tested next.
  file.close();
  if (!file) {
    std::fprintf(stderr, "bdf2fon: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
