// The sign's choice: the list of the twelve signs, the picture file's search,
// the box for a missing one, and what the print item does after each.
#include <filesystem>
#include <functional>

#include "cover_fixture.h"
#include "ui/window.h"

namespace {

using covertest::CoverTest;
using covertest::U;

const std::string kPicture(600, '\x55');

TEST_F(CoverTest, TheSignListOffersTheTwelveSigns) {
  Start(covertest::MenuKeys('a', 'a'));
  EXPECT_TRUE(qevtest::ScreenShows(U(u8"１２支")));
  EXPECT_TRUE(qevtest::ScreenShows(U(u8"子 ネズミ")));
  EXPECT_TRUE(qevtest::ScreenShows(U(u8"亥 イノシシ")));
}

struct SignCase {
  const char* name;
  std::function<void()> files;
  std::string keys;
  bool chosen;
  std::string file;  // the sign's file, as the tool keeps it
  bool box;          // the missing-file box is left on the screen
};

TEST_F(CoverTest, ASignCountsAsChosenOnlyWithItsPictureFile) {
  const auto present = [this] { Picture("TORA.12S", kPicture); };
  const auto aDirectory = [this] { std::filesystem::create_directory(dir_ / "TORA.12S"); };
  const auto none = [] {};
  const SignCase cases[] = {
      {"present", present, covertest::SignKeys(3), true, "TORA.12S", false},
      {"missing", none, covertest::SignKeys(3), false, "TORA.12S", true},
      {"a directory of that name", aDirectory, covertest::SignKeys(3), false, "TORA.12S", true},
      {"cancel after a choice keeps it", present, covertest::SignKeys(3) + covertest::MenuKeys('a', 'a') + "esc\n", true,
       "TORA.12S", false},
      {"cancel after a missing sign keeps it missing", none,
       covertest::SignKeys(3) + "enter\n" + covertest::MenuKeys('a', 'a') + "down\nesc\n", false, "TORA.12S", false},
      {"a missing sign forgets the chosen one", present, covertest::SignKeys(3) + covertest::SignKeys(1) + "enter\n",
       false, "NEZUMI.12S", false},
  };
  for (const SignCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_ / "TORA.12S");
    c.files();
    Start(c.keys);
    EXPECT_EQ(C().pictureChosen, c.chosen);
    EXPECT_EQ(C().pictureFile, c.file);
    EXPECT_EQ(qevtest::ScreenShows(U(u8"ファイル ") + c.file + U(u8" がありませんので表紙の作成はできません")), c.box);
  }
}

TEST_F(CoverTest, PrintingNeedsAChosenSignWithItsFile) {
  // "S" before any sign, then after a missing one: nothing, no message.
  Start(covertest::kPrintKeys + covertest::SignKeys(5) + "enter\n" + covertest::kPrintKeys);
  EXPECT_TRUE(PrintJobs().empty());
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_FALSE(qevtest::ScreenShows(U(u8"印刷中")));
  // With the file there, the cover prints.
  StartWithSign(5, kPicture, covertest::kPrintKeys);
  EXPECT_EQ(PrintJobs().size(), 1u);
}

}  // namespace
