#include <gtest/gtest.h>

#include "analysis/costsplit/arith.h"

namespace {
TEST(CostSplitArith, Placeholder) { EXPECT_EQ(costsplit::Term(base::Money::Yen(12345), 30), 3703.5); }
}  // namespace
