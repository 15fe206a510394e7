// Amounts are base::Money (base/money.h); the tables and the engine name them
// db::Money.
#pragma once

#include "base/money.h"

namespace db {

using base::Money;
using base::MoneyParse;
using base::MoneyText;

}  // namespace db
