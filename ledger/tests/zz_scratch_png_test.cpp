#include "ledger_fixture.h"
#include "platform/compose.h"
#include <fstream>
#include <sstream>
namespace {
using ledgertest::LedgerTest;
TEST_F(LedgerTest, ScratchPicture) {
  std::ifstream in("/work/main/demo/farm.fixture"); std::stringstream ss; ss << in.rdbuf();
  std::string t = ss.str();
  Build(std::u8string(t.begin(), t.end()));
  Run(getenv("SCRATCH_SCRIPT") ? getenv("SCRATCH_SCRIPT") : "");
  platform::ComposePngWrite("/tmp/vard2.png");
  printf("%s", platform::TextScreenDump(false).c_str());
}
}
