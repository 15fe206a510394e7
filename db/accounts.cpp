#include "db/accounts.h"

namespace db::account {

int AccountValue(std::string_view code) {
  size_t i = 0;
  while (i < code.size() && code[i] == ' ') ++i;
  int v = 0;
  for (; i < code.size() && code[i] >= '0' && code[i] <= '9' && v < 100000; ++i) v = v * 10 + (code[i] - '0');
  return v;
}

AccountClass Classify(int v) {
  if (v < 0 || v > 999) return AccountClass::Invalid;
  if (v <= 499) return AccountClass::BalanceSheet;
  if (v <= 599) return AccountClass::Receipts;
  if (v <= 899) return AccountClass::Expenses;
  return AccountClass::Owner;
}

bool IsOwnerAccount(int v) { return v >= 900 && v <= 999 && v != 930 && v != 940 && v != 950; }

}  // namespace db::account
