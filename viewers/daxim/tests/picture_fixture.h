// A fresh machine with drive C: over a temporary directory, pictures written
// there, and the planes and palette read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "testing/program_test.h"
#include "testing/screen.h"
#include "tools/bmpdemo/bmp_build.h"
#include "viewers/daxim/draw.h"
#include "viewers/daxim/header.h"
#include "viewers/daxim/program.h"

namespace daxim::testing {

using bmpdemo::BmpPicture;
using bmpdemo::Rgb;

class PictureTest : public qevtest::ProgramTest {
 public:
  struct Levels {
    int r, g, b;
    bool operator==(const Levels&) const = default;
  };

 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    root_ = dir_;
  }
  void TearDown() override {
    DibReaderDestroy(picture_.reader);
    ProgramTest::TearDown();
  }

  // DAXIM's run with the arguments (UTF-8) and the key script; its exit code,
  // or -1 when the script ended it at a wait.
  int RunDaxim(const std::vector<std::string>& args, const std::string& script = "") {
    return RunMain(BmpViewerMain, "DAXIM", args, script);
  }

  // Writes the bytes as C:\NAME; returns the DOS path.
  std::string PutFile(const std::string& name, const std::string& bytes) {
    std::ofstream(root_ / name, std::ios::binary) << bytes;
    return "C:\\" + name;
  }
  std::string Put(const std::string& name, const BmpPicture& p) { return PutFile(name, bmpdemo::BmpBuild(p)); }

  // Reads the header and draws as the run does; the result of DibDraw, or -1
  // when the header is not read or fails the displayable test.
  int Draw(const std::string& path, int v = 100, int x = 0, int y = 0, bool tile = false,
           Mode256 mode = Mode256::Normal) {
    if (!DibHeaderRead(picture_, path) || !DibDisplayableTest(picture_)) return -1;
    return DibDraw(picture_, v, x, y, tile, mode);
  }

  static uint8_t PlaneByte(int plane, int line, int column) {
    return platform::GraphicsPlane(0, plane)[line * 80 + column];
  }
  static void FillPlane(int plane, uint8_t value) {
    std::fill_n(platform::GraphicsPlane(0, plane), platform::kGraphicsShownBytes, value);
  }
  // The colour number of a dot of the shown page.
  static int Dot(int x, int y) { return qevtest::RawDot(0, x, y); }
  static Levels Entry(int index) {
    Levels l{};
    platform::AnalogPaletteGet(index, l.r, l.g, l.b);
    return l;
  }

  std::filesystem::path root_;
  DibHeader picture_;
};

using Levels = PictureTest::Levels;

// Eight colours at the corners of the cube (0 or 255 a channel): the fast way
// draws them without any error to spread. Index i has red bit 1, green bit 2,
// blue bit 0 of i, so that its colour number is i.
inline std::vector<Rgb> CornerColours256() {
  std::vector<Rgb> c(256);
  for (int i = 0; i < 8; ++i) c[i] = Rgb{uint8_t((i & 2) ? 255 : 0), uint8_t((i & 4) ? 255 : 0), uint8_t((i & 1) ? 255 : 0)};
  return c;
}

}  // namespace daxim::testing
