#include <filesystem>
#include <fstream>

#include "dialog_fixture.h"
#include "testing/temp_dir.h"

namespace dlgtest {
namespace {

namespace fs = std::filesystem;

class FileCheckTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    dir_ = temp_.path();
    platform::DriveMap('C', dir_);
    platform::ChDrive('C');
    platform::ChDir("\\");
    Touch("data.txt");
    platform::Open("DATA.TXT", platform::OpenMode::Input, 1);
  }

  void TearDown() override {
    platform::DosReset();
    UiTest::TearDown();
  }

  void Touch(const std::string& hostName) { std::ofstream(dir_ / hostName) << "x"; }

  // FileCheck on a script; the rows the box showed at its last poll.
  int Check(const std::string& name, const std::string& keys, std::vector<std::string>* boxRows = nullptr) {
    if (boxRows) {
      platform::IdleHookAdd([boxRows] {
        boxRows->clear();
        for (int row = 10; row <= 23; ++row) boxRows->push_back(platform::TextRowSjis(row));
      });
    }
    Script(keys);
    int flag = 1;
    ui::FileCheck(name, flag);
    EXPECT_TRUE(platform::ScriptDone()) << name << " " << keys;
    platform::SessionReset();
    return flag;
  }

  qevtest::TempDir temp_{"qev-filecheck-"};
  fs::path dir_;
};

TEST_F(FileCheckTest, APresentFileClosesAllFilesAndShowsTheLoadingLine) {
  Touch("qev.exe");  // the host name's case does not matter, the DOS name's does
  Background();
  EXPECT_EQ(Check("QEV.EXE", ""), -1);
  EXPECT_EQ(platform::FileSlot(1), nullptr);
  for (int row = 1; row <= 25; ++row) {
    if (row == 10) continue;
    EXPECT_EQ(platform::TextRowSjis(row), std::string(80, ' ')) << row;
  }
  EXPECT_EQ(Sj(10, 30, 18), "フアイル読み込み中");
  EXPECT_EQ(Attrs(10, 30, 18), std::string(18, 'Y'));
  EXPECT_EQ(Sj(10, 1, 29), std::string(29, ' '));
}

TEST_F(FileCheckTest, AMissingFileWaitsInTheBoxUntilEsc) {
  Background();
  const std::string before = Vram();
  std::vector<std::string> rows;
  EXPECT_EQ(Check("BOLDE.EXE", "enter\nwait 1\nenter\nwait 1\nesc", &rows), 0);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].substr(19, 23), "  ファイルがありません ");
  EXPECT_EQ(rows[2].substr(19, 18), "BOLDE.EXE フアイル");
  EXPECT_EQ(rows[4].substr(19, 36), "実行　確認ボタン　　中止　ＥＳＣキー");
  EXPECT_EQ(rows[6].substr(35, 8), "< 確認 >");
  EXPECT_NE(platform::FileSlot(1), nullptr) << "files stay open";
  EXPECT_EQ(Vram(), before);
}

TEST_F(FileCheckTest, TheBoxButtonSearchesAgain) {
  bool created = false;
  platform::IdleHookAdd([&] {
    if (!created && platform::TextRowSjis(10).find("ファイルがありません") != std::string::npos) {
      Touch("BOLDE.EXE");
      created = true;
    }
  });
  Script("enter");
  int flag = 0;
  ui::FileCheck("BOLDE.EXE", flag);
  EXPECT_TRUE(created);
  EXPECT_EQ(flag, -1);
  EXPECT_EQ(platform::FileSlot(1), nullptr);
}

TEST_F(FileCheckTest, OnlyTheExactNameIsFound) {
  Touch("QEV.EXE");
  for (const char* name : {"qev.exe", "\\QEV.EXE", "C:QEV.EXE", "QEV.*", "QEV"}) {
    EXPECT_EQ(Check(name, "esc"), 0) << name;
  }
}

TEST_F(FileCheckTest, ADiskThatIsNotReadyGivesANoticeAndARetry) {
  Touch("QEV.EXE");
  for (int number : {platform::kErrDiskNotReady, platform::kErrDiskMedia}) {
    if (!platform::FileSlot(1)) platform::Open("DATA.TXT", platform::OpenMode::Input, 1);
    platform::FaultInject("DirList", 1, number);
    std::vector<std::string> rows;
    EXPECT_EQ(Check("QEV.EXE", "enter", &rows), -1) << number;
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows[8].substr(19, 17), "   　　  注　意　");
    EXPECT_EQ(rows[10].substr(19, 28), "ディスクが準備されていません");
    EXPECT_EQ(platform::FileSlot(1), nullptr);
  }
  platform::FaultInject("DirList", 1, platform::kErrDeviceIo);
  EXPECT_EQ(Check("QEV.EXE", ""), 0) << "any other error gives up at once";
}

}  // namespace
}  // namespace dlgtest
