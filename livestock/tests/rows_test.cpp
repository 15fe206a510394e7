// Loading the page: which rows it shows, the numbers of its empty rows, the
// totals before and up to the page, and the nameless rows it deletes.
#include "livestock_fixture.h"

namespace {

using livestocktest::LivestockTest;

TEST_F(LivestockTest, Smoke) {
  Build(u8"table SUI.DAT DORNUI\n"
        u8"row NO=1 NAM=\"はなこ\" GAM=\"繁殖和牛\" KMOT=100000 SIR=5000\n");
  Outcome o = Start(2);
  ASSERT_EQ(o.end, End::ScriptUsedUp);
  EXPECT_EQ(SlotNo(1), 1);
  for (int r = 1; r <= 25; ++r) std::printf("%s\n", Row(r).c_str());
}

}  // namespace
