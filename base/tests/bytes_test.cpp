/*
 * Checks that 16-bit and 32-bit loads and stores put the lowest byte first and keep the sign of a
 * negative value.
 */
#include "base/bytes.h"

#include <gtest/gtest.h>

namespace {

TEST(BaseBytes, LittleEndianLoadsAndStores) {
  const char bytes[4] = {'\x78', '\x56', '\x34', '\x12'};
  EXPECT_EQ(base::LoadLe<uint32_t>(bytes), 0x12345678u);
  EXPECT_EQ(base::LoadLe<uint16_t>(bytes + 2), 0x1234);
  const char minusTwo[4] = {'\xFE', '\xFF', '\xFF', '\xFF'};
  EXPECT_EQ(base::LoadLe<int32_t>(minusTwo), -2);
  // FE FF alone is already -2 in 16 bits.
  EXPECT_EQ(base::LoadLe<int16_t>(minusTwo), -2);
  char out[4] = {};
  base::StoreLe<int32_t>(out, -2);
  EXPECT_EQ(std::string(out, 4), std::string(minusTwo, 4));
}

}  // namespace
