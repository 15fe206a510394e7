// bfntpack: the saver's sprite art into its pattern file and pack, and the
// pack onto the linked program.
//
//   bfntpack --palette PALETTE.txt --bft OUT.BFT --pack OUT.PAK ART.txt...
//   bfntpack --append PROGRAM PACK
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/bfntpack/bfntpack.h"

namespace {

// Both ends are included, so ArtCheck must find all 64 patterns, 0 to 63, before either output
// file is written.
constexpr int kFirst = 0, kLast = 63, kMinDots = 20;

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Assigning replaces what out held, so main can reuse one string for the palette and for each
  // art file.
  out.assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

bool WriteFile(const std::string& path, const std::string& bytes, bool append) {
  std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  out.write(bytes.data(), std::streamsize(bytes.size()));
  // The flush pushes buffered bytes out while the stream can still report a failure; left to the
  // destructor, a full disk would go unnoticed.
  return bool(out.flush());
}

int Usage() {
  std::fprintf(stderr, "usage: bfntpack --palette PALETTE.txt --bft OUT.BFT --pack OUT.PAK ART.txt...\n"
                       "       bfntpack --append PROGRAM PACK\n");
  return 2;
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "bfntpack: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // With another number of arguments "--append" falls through to the option loop, where the "--"
  // test answers it with the usage text.
  if (args.size() == 3 && args[0] == "--append") {
    std::string pack;
    // The pack is read whole before the program is opened, so an unreadable pack leaves the
    // program as it was.
    if (!ReadFile(args[2], pack)) return Fail("cannot read " + args[2]);
    if (!WriteFile(args[1], pack, true)) return Fail("cannot append to " + args[1]);
    return 0;
  }
  std::string palette, bft, packPath;
  std::vector<std::string> artFiles;
  for (size_t i = 0; i < args.size(); ++i) {
    // An option given last has no value, fails its own test and ends at the "--" test as a usage
    // error.
    bool value = i + 1 < args.size();
    if (args[i] == "--palette" && value)
      palette = args[++i];
    else if (args[i] == "--bft" && value)
      bft = args[++i];
    else if (args[i] == "--pack" && value)
      packPath = args[++i];
    else if (args[i].rfind("--", 0) == 0)
      return Usage();
    else
      artFiles.push_back(args[i]);
  }
  if (palette.empty() || bft.empty() || packPath.empty() || artFiles.empty()) return Usage();
  bfntpack::Art art;
  std::string text, error;
  if (!ReadFile(palette, text)) return Fail("cannot read " + palette);
  if (!bfntpack::PaletteRead(text, palette, art, error)) return Fail(error);
  // The files add to one Art, so the patterns may be spread over several of them; only ArtCheck,
  // after the loop, asks for the full set.
  for (const std::string& f : artFiles) {
    if (!ReadFile(f, text)) return Fail("cannot read " + f);
    if (!bfntpack::PatternsRead(text, f, art, error)) return Fail(error);
  }
  if (!bfntpack::ArtCheck(art, kFirst, kLast, kMinDots, error)) return Fail(error);
  const std::string file = bfntpack::BfntBuild(art, kFirst, kLast);
  if (!WriteFile(bft, file, false)) return Fail("cannot write " + bft);
  if (!WriteFile(packPath, bfntpack::PackMember("NURBAL.BFT", file), false)) return Fail("cannot write " + packPath);
  return 0;
}
