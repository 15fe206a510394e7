// Starting tools through the missing-file box, and the GR tree the error
// handler makes.
#include "graphics/gr_error.h"
#include "graphics/tool_run.h"

#include <filesystem>
#include <fstream>

#include "platform/dos.h"
#include "platform/exec.h"
#include "testing/program_test.h"
#include "testing/screen.h"

namespace fs = std::filesystem;

namespace graphics {
namespace {

struct Ended {
  int number;
};

class ToolRunTest : public qevtest::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    fs::create_directories(dir_ / "QEV" / "GR");
    platform::ChDrive('C');
    platform::ChDir("C:\\QEV");
    platform::DosExecHandlerSet([this](const platform::DosExecCall& c) {
      calls_.push_back(c.program + " in " + c.workingDir);
      return 0;
    });
  }
  void TearDown() override {
    platform::DosExecHandlerSet(nullptr);
    ProgramTest::TearDown();
  }
  void Put(const std::string& name, const std::string& bytes = "x") {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  GrContext Context() {
    return GrContext{"C:\\QEV", [](int n) { throw Ended{n}; }};
  }
  std::vector<std::string> calls_;
};

TEST_F(ToolRunTest, AMissingToolAsksUntilItIsThereOrGivenUp) {
  int result = 0;
  // The operator looks again after putting the viewer in place.
  Run([&] { result = ToolRun("C:\\QEV\\DAXIM", {"/t"}, "C:\\QEV\\GR"); }, "enter");
  EXPECT_TRUE(qevtest::ScreenShows(u8"DAXIM.EXE フアイル"));
  Put("QEV/DAXIM.EXE");
  Run([&] { result = ToolRun("C:\\QEV\\DAXIM", {"/t"}, "C:\\QEV\\GR"); }, "enter");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(calls_, std::vector<std::string>{"C:\\QEV\\DAXIM.EXE in C:\\QEV\\GR"});
  // A batch file is nothing to run: the box, and ESC gives up.
  Put("QEV/PYPY.BAT");
  Run([&] { ToolRun("..\\PYPY", {"/P"}, "C:\\QEV\\GR"); }, "");
  EXPECT_TRUE(qevtest::ScreenShows(u8"PYPY.EXE フアイル"));
  Run([&] { result = ToolRun("..\\PYPY", {"/P"}, "C:\\QEV\\GR"); }, "esc");
  EXPECT_EQ(result, -1);
  EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(ToolRunTest, TheGrTreeIsMadeOnceAndTheOperationRunsAgain) {
  fs::remove_all(dir_ / "QEV" / "GR");
  Put("QEV/NURBAL.EXE", "cat");
  Put("QEV/NURBAL.PAK", "pack");
  Put("QEV/SAVER.DDD", "\"NURBAL\",\"\"\r\n");
  int runs = 0;
  Run([&] { GrGuard(Context(), [&] { ++runs, platform::ChDir("C:\\QEV\\GR"); }); }, "space");
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(platform::CurDir(), "C:\\QEV\\GR");
  EXPECT_TRUE(qevtest::ScreenShows(u8"C:\\QEVの下に GR ディレクトリーがありませんので作成します"));
  EXPECT_EQ(Get("QEV/GR/NURBAL/NURBAL.PAK"), "pack");
  EXPECT_TRUE(fs::is_directory(dir_ / "QEV" / "GR" / "KOPA8"));
  EXPECT_TRUE(fs::is_empty(dir_ / "QEV" / "GR" / "VELM2"));
  EXPECT_EQ(Get("QEV/GR/SAVER.DAT"), "\"NURBAL\",\"\"\r\n");

  // A saver list already there stays as the operator left it.
  fs::remove_all(dir_ / "QEV" / "GR" / "KOPA8");
  Put("QEV/GR/SAVER.DAT", "mine");
  runs = 0;
  Run([&] { GrGuard(Context(), [&] { ++runs, platform::ChDir("C:\\QEV\\GR\\KOPA8"); }); }, "space");
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(Get("QEV/GR/SAVER.DAT"), "mine");
}

TEST_F(ToolRunTest, OtherErrorsAndSecondFailuresEndThroughTheUnexpectedPath) {
  struct Case {
    const char* what;
    int error;
    bool always;  // fails again after the tree was made
    int runs;
  } const cases[] = {
      {"another error", platform::kErrDiskFull, false, 1},
      {"a path still missing", platform::kErrPathNotFound, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int runs = 0, ended = 0;
    Run(
        [&] {
          try {
            GrGuard(Context(), [&] {
              ++runs;
              if (runs == 1 || c.always) platform::Raise(c.error, "test");
            });
          } catch (const Ended& e) {
            ended = e.number;
          }
        },
        "space space");
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(ended, c.error);
    EXPECT_TRUE(qevtest::ScreenShows(reinterpret_cast<const char*>(u8"予期しないエラーです 終了します. エラーコード") + std::to_string(c.error)));
  }
}

}  // namespace
}  // namespace graphics
