// The pictures on paper: a PBM made into a picture file by coverpic, printed
// on a cover and read back by the print decoder, is the PBM dot for dot; and
// each of the twelve pictures the build makes prints as its sign.
#include <cmath>
#include <filesystem>

#include "cover_fixture.h"
#include "platform/host/printer_decode.h"
#include "testing/golden.h"
#include "tools/coverpic/pbm.h"
#include "tools/coverpic/picture.h"

namespace {

using covertest::CoverTest;
namespace fs = std::filesystem;

// The bit images of a decoded job's first page as one bitmap: bands one
// under the other from the first, columns from the first band's left edge.
coverpic::Bitmap PrintedPicture(const std::string& job) {
  const platform::DecodedJob d = platform::PrinterDecode(job);
  EXPECT_TRUE(d.notes.empty()) << (d.notes.empty() ? "" : d.notes.front());
  std::vector<const platform::PrintMark*> images;
  if (!d.pages.empty())
    for (const platform::PrintMark& m : d.pages.front().marks)
      if (m.kind == platform::PrintMark::Kind::Image) images.push_back(&m);
  if (images.empty()) return {};
  const platform::PrintMark& first = *images.front();
  coverpic::Bitmap b = coverpic::BitmapBlank(int(first.columns.size()), 8 * int(images.size()));
  for (const platform::PrintMark* m : images) {
    EXPECT_EQ(m->x, first.x);
    const double at = (m->y - first.y) / (8 * m->dotHeight);
    const long band = std::lround(at);
    EXPECT_NEAR(at, double(band), 1e-6);
    if (band < 0 || band >= long(images.size()) || m->columns.size() != first.columns.size()) {
      ADD_FAILURE() << "a band out of its place";
      continue;
    }
    for (size_t x = 0; x < m->columns.size(); ++x)
      for (int bit = 0; bit < 8; ++bit)
        if (m->columns[x] & (1 << bit)) b.Set(int(x), int(band) * 8 + bit, 1);
  }
  return b;
}

// Whether the printed picture shows the bitmap at its top left and nothing else.
void ExpectPrintedAs(const coverpic::Bitmap& printed, const coverpic::Bitmap& picture) {
  ASSERT_EQ(printed.width, 600);
  ASSERT_EQ(printed.height, (picture.height + 7) / 8 * 8);
  int wrong = 0;
  for (int y = 0; y < printed.height; ++y)
    for (int x = 0; x < printed.width; ++x) {
      const uint8_t want = x < picture.width && y < picture.height ? picture.At(x, y) : 0;
      wrong += printed.At(x, y) != want;
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(CoverTest, APbmMadeIntoAPictureFilePrintsAsItself) {
  // 13 x 21 dots (neither a whole byte wide nor a whole band tall): a frame
  // and a diagonal.
  std::string pbm = "P1\n13 21\n";
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 13; ++x) pbm += (x == 0 || y == 0 || x == 12 || y == 20 || x == y) ? "1 " : "0 ";
    pbm += "\n";
  }
  coverpic::Bitmap picture;
  std::string reason;
  ASSERT_TRUE(coverpic::PbmRead(pbm, 600, 432, picture, reason)) << reason;
  StartWithSign(7, coverpic::PictureFileBytes(picture), covertest::kPrintKeys);
  ExpectPrintedAs(PrintedPicture(OnlyJob()), picture);
}

TEST_F(CoverTest, EachOfTheTwelvePicturesPrintsAsItsSign) {
  for (int sign = 1; sign <= cover::kZodiacSigns; ++sign) {
    const std::string name = cover::ZodiacPictureFiles()[sign];
    SCOPED_TRACE(name);
    fs::remove_all(PrintDir());
    std::string bytes = qevtest::FileBytes(fs::path(QEV_COVER_PICTURES) / name);
    ASSERT_FALSE(bytes.empty());
    StartWithSign(sign, bytes, covertest::kPrintKeys);
    coverpic::Bitmap drawn;
    std::string reason;
    ASSERT_TRUE(coverpic::SignDraw(sign, drawn, reason)) << reason;
    ExpectPrintedAs(PrintedPicture(OnlyJob()), drawn);
  }
}

}  // namespace
