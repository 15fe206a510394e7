// A picture changer run on drive C: with the program directory C:\QEV (the
// main menu's marker QEV.EXE, the viewers' markers DAXIM.EXE and KIVELO.EXE),
// a floppy A: and every program start recorded instead of run.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/plov/changer.h"
#include "platform/dos.h"
#include "platform/exec.h"
#include "testing/program_test.h"
#include "testing/screen.h"

namespace plov::testing {

namespace fs = std::filesystem;

// The start-up animation takes this much machine time; scripts wait it out.
inline constexpr const char* kAfterStart = "wait 2000 ";

class PlovTest : public qevtest::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    fs::create_directories(dir_ / "QEV" / "GR");
    fs::create_directories(dir_ / "FLOPPY");
    for (const char* n : {"QEV.EXE", "DAXIM.EXE", "KIVELO.EXE"}) Put(std::string("QEV/") + n, "marker");
    platform::DriveMap('A', (dir_ / "FLOPPY").string());
    Home();
    platform::DosExecHandlerSet([this](const platform::DosExecCall& c) {
      std::string line = c.program;
      for (const std::string& a : c.args) line += " [" + a + "]";
      starts_.push_back(line + " in " + c.workingDir);
      return 0;
    });
  }
  void TearDown() override {
    platform::DosExecHandlerSet(nullptr);
    ProgramTest::TearDown();
  }
  static void Home() {
    platform::ChDrive('C');
    platform::ChDir("C:\\QEV");
    platform::ProgramDirSet("C:\\QEV");
  }
  void Put(const std::string& name, const std::string& bytes = "BMpicture") {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Has(const std::string& name) const { return fs::exists(dir_ / name); }
  // The machine as a new start finds it (injected faults forgotten).
  void Restart() {
    ProgramRestart();
    Home();
  }
  // A whole run from the start, the script after the animation.
  Outcome Plov(const std::string& script) {
    Restart();
    return PlovAsIs(script);
  }
  // The same without the restart (faults armed before it stay armed).
  Outcome PlovAsIs(const std::string& script) { return Run([] { ChangerMain(); }, kAfterStart + script); }
  // The register lines of GRF.DAT with something in them.
  std::vector<std::string> Registered() const {
    std::vector<std::string> out;
    std::string text = Get("QEV/GR/GRF.DAT");
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find("\r\n", at);
      std::string line = text.substr(at, end - at);
      if (line != "\"\",\"\"") out.push_back(line);
      at = end == std::string::npos ? text.size() : end + 2;
    }
    return out;
  }
  std::vector<std::string> starts_;
};

}  // namespace plov::testing
