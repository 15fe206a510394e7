// KIVELO's decoding against libjpeg's on the same bytes: the coefficients
// after dequantisation, the IDCT against a double-precision transform, and
// the RGB lines against libjpeg's float decode with plain up-sampling.
#include <gtest/gtest.h>

#include <cmath>

#include "viewers/kivelo/colour.h"
#include "viewers/kivelo/entropy.h"
#include "viewers/kivelo/idct.h"
#include "viewers/kivelo/stream.h"
#include "viewers/kivelo/tests/corpus.h"

namespace kivelo::testing {
namespace {

// Every block of the scan with its coefficients, by frame component.
class CoefficientDrivers : public ScanDrivers {
 public:
  // Coefficients in natural order, 64 a block, block rows one after the other. The sizes count
  // whole MCUs, so they include the padding blocks at the right and bottom, and widthInBlocks is
  // the stride of a block row.
  struct Plane {
    int widthInBlocks = 0, heightInBlocks = 0;
    std::vector<int16_t> coef;
  };
  std::vector<Plane> planes;

  void Prescan(Decoder& d) override { Record(d); }
  void Interleaved(Decoder& d) override { Record(d); }
  // A scan of one component has one block an MCU whatever its sampling factors say, so they are
  // all set to 1 before Record works out the MCU counts from the frame. A grey file marked 2 x 2
  // is then still read block row by block row.
  void Single(Decoder& d) override {
    FrameComponent& fc = d.frame.comp[d.scan.comp[0].frame];
    fc.h = fc.v = d.frame.hmax = d.frame.vmax = 1;
    Record(d);
  }

 private:
  void Record(Decoder& d) {
    const Frame& f = d.frame;
    int across = McusAcross(f), down = McusDown(f);
    planes.assign(size_t(f.nf), Plane{});
    for (int c = 0; c < f.nf; ++c) {
      planes[size_t(c)].widthInBlocks = across * f.comp[c].h;
      planes[size_t(c)].heightInBlocks = down * f.comp[c].v;
      // 64 x 48 at 2 x 2 has 4 x 3 MCUs, so luma gets 8 x 6 blocks, 3072 values. They start as
      // zeros, and a component that the scan leaves out keeps them.
      planes[size_t(c)].coef.resize(size_t(across * f.comp[c].h) * size_t(down * f.comp[c].v) * 64);
    }
    for (int my = 0; my < down; ++my)
      for (int mx = 0; mx < across; ++mx) {
        // Once an MCU and before its blocks, because the restart interval counts MCUs, not blocks.
        RestartStep(d);
        for (int c = 0; c < d.scan.ns; ++c) {
          int fci = d.scan.comp[c].frame;
          const FrameComponent& fc = f.comp[fci];
          Plane& p = planes[size_t(fci)];
          // The stream holds the blocks of a component line by line within the MCU, so these loops
          // can't change places.
          for (int j = 0; j < fc.v; ++j)
            for (int k = 0; k < fc.h; ++k) {
              // With 2 x 2 sampling and 8 blocks across, MCU (1, 0), j = 1, k = 0 is block 1 x 8 +
              // 2 = 10, at value 640.
              size_t at = (size_t(my * fc.v + j) * size_t(p.widthInBlocks) + size_t(mx * fc.h + k)) * 64;
              // The decoder takes the index within the scan, c, while the plane is chosen by the
              // frame index, fci: the two can differ.
              BlockDecode(d, c, &p.coef[at]);
            }
        }
      }
  }
};

// The converted line buffers of every MCU row, gathered into one picture.
class LineDrivers : public ScanDrivers {
 public:
  std::vector<uint8_t> pixels;
  int components = 0;

  void Prescan(Decoder& d) override { Interleaved(d); }
  void Interleaved(Decoder& d) override {
    components = 3;
    Run(d, YccConverterChoose(d));
  }
  void Single(Decoder& d) override {
    components = 1;
    Run(d, GreyConverterChoose(d));
  }

 private:
  // The first callback decodes one MCU and converts it into the line buffers at x; the second
  // copies the finished lines out at y, before the next row uses the buffers again.
  void Run(Decoder& d, RowConverter convert) {
    LineBuffersRequest(d, components);
    pixels.assign(size_t(d.frame.x) * size_t(d.frame.y) * size_t(components), 0);
    McuRowsDecode(
        d,
        [convert](Decoder& dd, int x) {
          McuDecode(dd);
          convert(dd, x);
        },
        [this](Decoder& dd, int y) {
          // The last MCU row can reach below the picture: at 20 lines with 16-line MCUs, the row
          // at y = 16 gives only 4 lines. The loop over x drops the padding at the right in the
          // same way.
          for (int i = 0; i < dd.lines.lines && y + i < dd.frame.y; ++i)
            for (int x = 0; x < dd.frame.x; ++x)
              for (int c = 0; c < components; ++c)
                pixels[(size_t(y + i) * size_t(dd.frame.x) + size_t(x)) * size_t(components) + size_t(c)] =
                    dd.lines.Line(c, i)[x];
        });
  }
};

// Runs the whole stream through the given drivers; errors reach the caller as exceptions. The
// source lives only during this call, so t must not read from it afterwards.
void Decode(const std::vector<uint8_t>& jpeg, ScanDrivers& drivers, TestDecoder& t) {
  MemorySource source(jpeg);
  ByteReaderReset(t.d, &source);
  t.d.opt.info = 0;
  JpegStreamRead(t.d, drivers);
}

TEST(Differential, CoefficientsEqualLibjpegTimesTableTimes16) {
  for (const CorpusSpec& spec : Corpus()) {
    SCOPED_TRACE(spec.name);
    std::vector<uint8_t> jpeg = MakeJpeg(spec);
    std::vector<LibCoefficients> lib = LibjpegCoefficients(jpeg);
    TestDecoder t;
    CoefficientDrivers ours;
    ASSERT_NO_THROW(Decode(jpeg, ours, t)) << t.console;
    ASSERT_EQ(ours.planes.size(), lib.size());
    for (size_t c = 0; c < lib.size(); ++c) {
      SCOPED_TRACE("component " + std::to_string(c));
      const LibCoefficients& l = lib[c];
      const auto& p = ours.planes[c];
      int mismatches = 0;
      for (int by = 0; by < l.heightInBlocks; ++by)
        for (int bx = 0; bx < l.widthInBlocks; ++bx)
          for (int n = 0; n < 64; ++n) {
            // A coefficient of 3 with table value 16 gives 3 x 16 x 16 = 768. The cast keeps the
            // low 16 bits, so a product out of range is compared in its wrapped form.
            int16_t expected = int16_t(l.coef[(size_t(by) * size_t(l.widthInBlocks) + size_t(bx)) * 64 + size_t(n)] *
                                       l.quant[n] * 16);
            // Our own stride, not libjpeg's: our rows can be longer by the MCU padding, which the
            // loops never visit.
            int16_t got = p.coef[(size_t(by) * size_t(p.widthInBlocks) + size_t(bx)) * 64 + size_t(n)];
            // Every mismatch is counted, but only the first three of a component are printed.
            if (got != expected && ++mismatches <= 3)
              ADD_FAILURE() << "block (" << bx << "," << by << ") coefficient " << n << ": " << got << " want "
                            << expected;
          }
      EXPECT_EQ(mismatches, 0);
    }
  }
}

// T.81 A.3.3 in doubles.
void ReferenceIdct(const int16_t* in, double* out) {
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      double sum = 0;
      for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 8; ++u) {
          // The factor 1/√2 belongs to frequency 0 alone. A lone DC of 1024 gives 1024 x 1/2 / 4 =
          // 128 in every sample.
          double cu = u == 0 ? M_SQRT1_2 : 1, cv = v == 0 ? M_SQRT1_2 : 1;
          sum += cu * cv * in[v * 8 + u] * std::cos((2 * x + 1) * u * M_PI / 16) * std::cos((2 * y + 1) * v * M_PI / 16);
        }
      out[y * 8 + x] = sum / 4;
    }
}

TEST(Differential, IdctWithin24OfDoublePrecisionMeanWithin1) {
  int blocks = 0;
  for (const CorpusSpec& spec : Corpus()) {
    // The reference takes 64 x 64 cosine products a block, too slow for the large pictures.
    if (spec.width * spec.height > 200 * 200) continue;
    SCOPED_TRACE(spec.name);
    TestDecoder t;
    CoefficientDrivers ours;
    Decode(MakeJpeg(spec), ours, t);
    double sumError = 0;
    int samples = 0, worst = 0;
    for (const auto& p : ours.planes)
      for (size_t at = 0; at < p.coef.size(); at += 64) {
        int16_t block[64];
        std::copy(p.coef.begin() + long(at), p.coef.begin() + long(at) + 64, block);
        double reference[64];
        ReferenceIdct(block, reference);
        // Works in place, so the reference has to be computed from the block first.
        IdctBlock(block);
        for (int i = 0; i < 64; ++i) {
          double e = block[i] - reference[i];
          sumError += e;
          worst = std::max(worst, int(std::ceil(std::abs(e))));
          ++samples;
        }
        ++blocks;
      }
    // Coefficients carry a factor of 16, and so do these samples: 24 is one and a half grey
    // levels.
    EXPECT_LE(worst, 24);
    // The errors keep their sign here, so this finds a steady bias in the rounding that the limit
    // on the worst error would let through.
    EXPECT_LE(std::abs(sumError / samples), 1.0);
  }
  // Guards against a corpus so reduced that the limits above hold for want of data.
  EXPECT_GT(blocks, 1000);
}

TEST(Differential, RgbLinesWithin6OfLibjpegFloatDecode) {
  for (const CorpusSpec& spec : Corpus()) {
    int hmax = 1, vmax = 1;
    for (int c = 0; c < spec.components; ++c)
      hmax = std::max(hmax, spec.sampling[c].h), vmax = std::max(vmax, spec.sampling[c].v);
    // Plain up-sampling repeats samples a whole number of times. Factors 3 and 2 in one direction
    // leave 3 % 2 = 1, so such a picture is skipped.
    bool integral = true;
    for (int c = 0; c < spec.components; ++c)
      integral = integral && hmax % spec.sampling[c].h == 0 && vmax % spec.sampling[c].v == 0;
    if (!integral) continue;
    SCOPED_TRACE(spec.name);
    std::vector<uint8_t> jpeg = MakeJpeg(spec);
    int libComponents = 0;
    std::vector<uint8_t> lib = LibjpegDecode(jpeg, &libComponents);
    TestDecoder t;
    LineDrivers ours;
    ASSERT_NO_THROW(Decode(jpeg, ours, t)) << t.console;
    ASSERT_EQ(ours.components, libComponents);
    ASSERT_EQ(ours.pixels.size(), lib.size());
    int worst = 0;
    double sum = 0;
    for (size_t i = 0; i < lib.size(); ++i) {
      int e = std::abs(int(ours.pixels[i]) - int(lib[i]));
      worst = std::max(worst, e);
      sum += e;
    }
    EXPECT_LE(worst, 6);
    // The mean of absolute errors, so that opposite errors can't cancel out, as they may in the
    // IDCT test.
    EXPECT_LT(sum / double(lib.size()), 1.0);
  }
}

}  // namespace
}  // namespace kivelo::testing
