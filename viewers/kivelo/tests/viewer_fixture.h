// A run of the viewer on a fresh machine with files in memory: its console
// text, exit code and what the screen shows after it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/session.h"
#include "testing/screen.h"
#include "viewers/kivelo/program.h"
#include "viewers/kivelo/tests/corpus.h"

namespace kivelo::testing {

struct ViewerResult {
  int code = -1;
  std::string console;
  std::string afterName;  // the console after the "ファイル名 = ..." line
};

class ViewerTest : public qevtest::GraphicsTest {
 protected:

  ViewerResult Run(const std::vector<std::string>& args) {
    TestDecoder t;
    t.d.keyWait = [this] { return endKey; };
    t.d.keyPoll = [this] { return endKey; };
    ViewerResult r;
    r.code = JpegViewerRun(t.d, args, files);
    r.console = t.console;
    size_t at = r.console.find("ファイル名 = ");
    if (at != std::string::npos) r.afterName = r.console.substr(r.console.find('\n', at) + 1);
    palette = t.d.palette;
    return r;
  }

  ViewerResult RunFile(const std::vector<uint8_t>& bytes, std::vector<std::string> options = {"-i0"}) {
    files.files = {{"P.JPG", bytes}};
    options.push_back("P.JPG");
    return Run(options);
  }

  // The colour of a dot of page 0.
  static int Dot(int x, int y) { return qevtest::RawDot(0, x, y); }

  MemoryFiles files;
  int endKey = ' ';
  Palette palette{};
};

}  // namespace kivelo::testing
