// Kills in the middle of the picture moves: the program killed at every
// point of the start-up move and of the start-up picture's replacement, in a
// child, leaves each picture whole in the program directory or in GR and
// QEV.GRF old or new; the next start goes on from there.
#include "plov_fixture.h"

#include "platform/errors.h"
#include "testing/kill_shim.h"

namespace plov::testing {
namespace {

class Kills : public PlovTest {
 protected:
  // The calls of each operation the action makes when nothing fails.
  std::map<std::string, int> Calls(const std::function<void()>& start, const std::string& script) {
    start();
    Restart();
    platform::FaultCountStart();
    PlovAsIs(script);
    return platform::FaultCountTake();
  }
  // For every point: the files as start() leaves them, the program killed
  // there in a child, then check().
  void KillEverywhere(const std::function<void()>& start, const std::string& script,
                      const std::function<void(const std::string&)>& check) {
    int kills = 0;
    for (const auto& [op, calls] : Calls(start, script)) {
      if (op != "FileCopy" && op != "FileCopyCommit" && op != "FileMove" && op != "FileMoveDelete") continue;
      for (int k = 1; k <= calls; ++k) {
        start();
        int status = qevtest::killshim::RunChild([&] {
          Restart();
          platform::FaultInject(op, k, platform::kFaultKill);
          PlovAsIs(script);
        });
        EXPECT_EQ(status, -SIGKILL) << op << " " << k;
        ++kills;
        check(op + " " + std::to_string(k));
      }
    }
    EXPECT_GT(kills, 0);
  }
};

TEST_F(Kills, TheStartUpMove) {
  const std::vector<std::string> pictures = {"A.BMP", "B.BMP", "C.MAG"};
  auto start = [&] {
    fs::remove_all(dir_ / "QEV" / "GR");
    fs::create_directories(dir_ / "QEV" / "GR");
    for (const std::string& p : pictures) Put("QEV/" + p, "BM" + p);
  };
  KillEverywhere(start, "esc", [&](const std::string& where) {
    for (const std::string& p : pictures) {
      const bool inP = Has("QEV/" + p), inGr = Has("QEV/GR/" + p);
      EXPECT_TRUE(inP || inGr) << p << " lost at " << where;
      if (inP) {
        EXPECT_EQ(Get("QEV/" + p), "BM" + p) << where;
      }
      if (inGr) {
        EXPECT_EQ(Get("QEV/GR/" + p), "BM" + p) << where;
      }
    }
    // The next start finishes the move and registers every picture once.
    Plov("esc");
    for (const std::string& p : pictures) EXPECT_EQ(Get("QEV/GR/" + p), "BM" + p) << where;
    EXPECT_EQ(Registered().size(), pictures.size()) << where;
  });
}

TEST_F(Kills, TheStartUpPictureReplacement) {
  Put("QEV/GR/NEW.BMP", "BMnew");
  Put("QEV/GR/GRF.DAT", "\"NEW.BMP\",\"\"\r\n");
  auto start = [&] { Put("QEV/QEV.GRF", "BMold"); };
  KillEverywhere(start, "f4 f5 f5 esc", [&](const std::string& where) {
    const std::string grf = Get("QEV/QEV.GRF");
    EXPECT_TRUE(grf == "BMold" || grf == "BMnew") << where;
    EXPECT_EQ(Get("QEV/GR/NEW.BMP"), "BMnew") << where;
  });
}

}  // namespace
}  // namespace plov::testing
