// coverpic: the cover tool's zodiac pictures.
//   coverpic draw SIGN           the sign's picture as a PBM on standard output
//   coverpic band IN.pbm OUT.12S the picture file of a PBM
// Exit status: 0 done, 1 a picture refused or a file not read or written, 2
// usage.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tools/coverpic/pbm.h"
#include "tools/coverpic/picture.h"

namespace {

int Usage() {
  std::fputs(
      "usage: coverpic draw SIGN            the sign's picture (NEZUMI, USI, ... INOSISI) as a PBM on standard output\n"
      "       coverpic band IN.pbm OUT.12S  a PBM (at most 600 x 432 dots) as the cover's picture file\n",
      stderr);
  return 2;
}

int Refused(const std::string& what, const std::string& reason) {
  std::fprintf(stderr, "coverpic: %s: %s\n", what.c_str(), reason.c_str());
  return 1;
}

// The sign is looked up first because SignDraw uses the number as an index without checking it; 0
// must end here.
int Draw(const std::string& name) {
  const int sign = coverpic::SignOfName(name);
  if (sign == 0) return Refused(name, "no such sign (NEZUMI, USI, TORA, USAGI, TATU, MI, UMA, HITUZI, SARU, TORI, INU, INOSISI)");
  coverpic::Bitmap picture;
  std::string reason;
  if (!coverpic::SignDraw(sign, picture, reason)) return Refused(name, reason);
  const std::string pbm = coverpic::PbmWrite(picture);
  // fwrite may only fill the buffer, so the flush belongs to the test: without it a closed pipe or
  // full disk could still end with status 0.
  if (std::fwrite(pbm.data(), 1, pbm.size(), stdout) != pbm.size() || std::fflush(stdout) != 0)
    return Refused("standard output", "cannot be written");
  return 0;
}

int Band(const std::string& in, const std::string& out) {
  std::ifstream f(in, std::ios::binary);
  if (!f) return Refused(in, "cannot be read");
  const std::string bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  if (f.bad()) return Refused(in, "cannot be read");
  coverpic::Bitmap picture;
  std::string reason;
  // These limits are also what PictureFileBytes needs, since it writes one byte column a dot into
  // bands of fixed width. The output is opened only after the picture is accepted, so a refused
  // one leaves an existing file untouched.
  if (!coverpic::PbmRead(bytes, coverpic::kPictureWidthMax, coverpic::kPictureHeightMax, picture, reason))
    return Refused(in, reason);
  const std::string file = coverpic::PictureFileBytes(picture);
  std::ofstream o(out, std::ios::binary | std::ios::trunc);
  o.write(file.data(), std::streamsize(file.size()));
  // Closing writes out the last buffered bytes and marks the stream on failure, so the test must
  // come after it.
  o.close();
  if (!o) return Refused(out, "cannot be written");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // argc counts the program's name, so draw takes one argument after the verb and band takes two;
  // all else, an empty command line included, gets the usage text.
  const std::string verb = argc > 1 ? argv[1] : "";
  if (verb == "draw" && argc == 3) return Draw(argv[2]);
  if (verb == "band" && argc == 4) return Band(argv[2], argv[3]);
  return Usage();
}
