// coverpic: PBM pictures read or refused, the bands of a picture file, the
// signs' drawings, and the command's statuses and messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/command.h"
#include "testing/temp_dir.h"
#include "tools/coverpic/pbm.h"
#include "tools/coverpic/picture.h"

namespace {

using coverpic::Bitmap;

// One input PbmRead must refuse; the name only labels a failure in the test's output.
struct RefusedCase {
  const char* name;
  std::string pbm;
  std::string reason;  // a part of the reason given
};

TEST(Pbm, MalformedAndOversizedPicturesAreRefusedWithTheirReason) {
  // The cases follow the order of PbmRead's checks. The oversized ones carry all their dots, 76
  // bytes a line for 601 dots, so that only the size can be at fault. "1#" puts a comment where
  // the single blank must stand. The case with zero bytes gives its length, 10, because the
  // literal would otherwise end at the first zero.
  const RefusedCase cases[] = {
      {"empty", "", "not a PBM"},
      {"a grey map", "P2\n1 1\n255\n0\n", "not a PBM"},
      {"no size", "P4\n", "no width and height"},
      {"no height", "P4 3", "no width and height"},
      {"a size of nothing", "P4 0 5\n", "no dots"},
      {"too wide", "P4 601 8\n" + std::string(76 * 8, '\0'), "601 x 8 dots; at most 600 x 432"},
      {"too tall", "P4 8 433\n" + std::string(433, '\0'), "8 x 433 dots"},
      {"a size past all reason", "P4 99999999 1\n", "no width and height"},
      {"no blank before the dots", "P4 8 1#\xFF", "no white space"},
      {"dots cut short", "P4 8 2\n\xFF", "end after 1 of 2 bytes"},
      {"bytes after the dots", std::string("P4 8 1\n\xFF\0\0", 10), "2 bytes follow"},
      {"a plain dot that is no dot", "P1 2 1\n0 2\n", "dot 2 of line 1"},
      {"plain dots cut short", "P1 2 2\n0 1 1\n", "dot 2 of line 2"},
      {"more plain dots", "P1 1 1\n0 1\n", "more than"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap b;
    std::string reason;
    EXPECT_FALSE(coverpic::PbmRead(c.pbm, 600, 432, b, reason));
    // Looks for a part of the reason, so its wording may grow around that part; the full text is
    // printed on failure.
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  }
}

TEST(Pbm, RawAndPlainPicturesReadAlike) {
  // A 10 x 2 picture: line 1 ink at dots 1 and 10, line 2 at dot 2.
  const std::string raw = std::string("P4\n# made by hand\n10 2\n") + std::string("\x80\x7F\x40\x00", 4);
  // The first line runs its digits together and the second spaces them out, so both ways of
  // writing plain dots are read.
  const std::string plain = "P1\n# the same\n10 2\n1000000001\n0 1 0 0 0 0 0 0 0 0\n";
  for (const std::string& pbm : {raw, plain}) {
    Bitmap b;
    std::string reason;
    ASSERT_TRUE(coverpic::PbmRead(pbm, 600, 432, b, reason)) << reason;
    ASSERT_EQ(b.width, 10);
    ASSERT_EQ(b.height, 2);
    std::string dots;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 10; ++x) dots += b.At(x, y) ? '#' : '.';
    // The raw picture's padding bits past dot 10 are set and ignored.
    EXPECT_EQ(dots, "#........#" ".#........");
    // Whichever form was read, PbmWrite gives the packed one back. The dots are compared and not
    // the bytes, since the comment and the set padding bits are not kept.
    Bitmap again;
    ASSERT_TRUE(coverpic::PbmRead(coverpic::PbmWrite(b), 600, 432, again, reason)) << reason;
    EXPECT_EQ(again.dots, b.dots);
  }
}

// Sets dots at the edges of bytes, bands and the whole picture, where a wrong bit order or band
// step would show.
TEST(PictureFile, BandsHoldEightDotsAColumnTopDotInBitZero) {
  Bitmap b = coverpic::BitmapBlank(600, 432);
  b.Set(0, 0, 1);      // band 1, column 1, bit 0
  b.Set(2, 7, 1);      // band 1, column 3, bit 7
  b.Set(1, 8, 1);      // band 2, column 2, bit 0
  b.Set(599, 431, 1);  // band 54, column 600, bit 7
  // The largest picture fills 54 bands of 600 bytes, 32400 in all. Comparing the whole string also
  // catches bits set where none belong.
  const std::string file = coverpic::PictureFileBytes(b);
  ASSERT_EQ(file.size(), 32400u);
  std::string want(32400, '\0');
  want[0] = '\x01';
  want[2] = '\x80';
  want[600 + 1] = '\x01';
  want[32399] = '\x80';
  EXPECT_EQ(file, want);
  // A picture of 9 lines and 3 columns: two bands, each of 600 bytes.
  Bitmap small = coverpic::BitmapBlank(3, 9);
  small.Set(2, 8, 1);
  const std::string two = coverpic::PictureFileBytes(small);
  // Nine lines round up to two bands, and a band keeps its 600 bytes though the picture is only 3
  // dots wide.
  ASSERT_EQ(two.size(), 1200u);
  // The first byte that is not zero is the one for dot (2, 8), which shows the first band to be
  // empty.
  EXPECT_EQ(two.find_first_not_of('\0'), 602u);
  EXPECT_EQ(two[602], '\x01');
}

TEST(Signs, EachSignIsItsKanjiInAFrameInsideThePictureLimits) {
  for (int sign = 1; sign <= 12; ++sign) {
    SCOPED_TRACE(sign);
    Bitmap b;
    std::string reason;
    // Needs the font ROM to have the twelve kanji; where a pattern is lacking, the test fails here
    // with SignDraw's reason.
    ASSERT_TRUE(coverpic::SignDraw(sign, b, reason)) << reason;
    EXPECT_LE(b.width, coverpic::kPictureWidthMax);
    EXPECT_LE(b.height, coverpic::kPictureHeightMax);
    // The frame's corners, and ink inside it that is not the frame.
    EXPECT_EQ(b.At(0, 0), 1);
    EXPECT_EQ(b.At(b.width - 1, b.height - 1), 1);
    // A margin of 20 dots clears both frames, the outer 4 dots thick and the inner a single line
    // at 10, so the ink counted can only be the kanji's.
    int inside = 0;
    for (int y = 20; y < b.height - 20; ++y)
      for (int x = 20; x < b.width - 20; ++x) inside += b.At(x, y);
    EXPECT_GT(inside, 0);
  }
  // Two signs are two pictures.
  Bitmap rat, ox;
  std::string reason;
  // Guards against a drawing that ignores its sign number, which the loop above would not notice.
  ASSERT_TRUE(coverpic::SignDraw(1, rat, reason));
  ASSERT_TRUE(coverpic::SignDraw(2, ox, reason));
  EXPECT_NE(rat.dots, ox.dots);
  // Lower case must match as well; the last of these three shows that the extension is not part of
  // a sign's name.
  EXPECT_EQ(coverpic::SignOfName("nezumi"), 1);
  EXPECT_EQ(coverpic::SignOfName("INOSISI"), 12);
  EXPECT_EQ(coverpic::SignOfName("NEZUMI.12S"), 0);
}

qevtest::Ran RunCoverpic(const std::vector<std::string>& args) { return qevtest::CommandRun(QEV_COVERPIC, args); }

TEST(Command, BandsAPbmRefusesABadOneAndTellsItsUse) {
  qevtest::TempDir dir("coverpic");
  const auto path = [&](const char* name) { return (dir.path() / name).string(); };
  // The unnamed stream is closed at the end of the statement, so the file is complete before the
  // command opens it.
  std::ofstream(path("good.pbm"), std::ios::binary) << "P1 2 1\n1 0\n";
  // A header alone is enough, because the width is refused before the dots are looked at.
  std::ofstream(path("wide.pbm"), std::ios::binary) << "P4 700 1\n";
  qevtest::Ran c = RunCoverpic({"band", path("good.pbm"), path("GOOD.12S")});
  EXPECT_EQ(c.status, 0) << c.err;
  // One line of dots still makes a whole band of 600 bytes.
  EXPECT_EQ(std::filesystem::file_size(path("GOOD.12S")), 600u);

  c = RunCoverpic({"band", path("wide.pbm"), path("WIDE.12S")});
  EXPECT_EQ(c.status, 1);
  // The whole message is compared here: the tool's name, the file at fault, then PbmRead's reason.
  EXPECT_EQ(c.err, "coverpic: " + path("wide.pbm") + ": the picture is 700 x 1 dots; at most 600 x 432 are taken\n");
  // The output is opened only after the picture has been accepted, so a refusal must leave no
  // empty file behind.
  EXPECT_FALSE(std::filesystem::exists(path("WIDE.12S")));

  c = RunCoverpic({"band", path("missing.pbm"), path("M.12S")});
  EXPECT_EQ(c.status, 1);
  EXPECT_NE(c.err.find("cannot be read"), std::string::npos);

  // The verb and the number of arguments are right, so an unknown sign is a refusal with status 1
  // and not a usage error.
  c = RunCoverpic({"draw", "HEBI"});
  EXPECT_EQ(c.status, 1);
  EXPECT_NE(c.err.find("no such sign"), std::string::npos);

  // A verb the command does not know gives status 2 and the usage text on standard error.
  c = RunCoverpic({"paint"});
  EXPECT_EQ(c.status, 2);
  EXPECT_NE(c.err.find("usage: coverpic draw SIGN"), std::string::npos);
}

}  // namespace
