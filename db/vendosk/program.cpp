/*
 * Picks the tool by a case-blind search of the arguments; without /U the repair runs.
 */
#include "db/vendosk/program.h"

#include "base/text.h"
#include "db/vendosk/repair.h"
#include "db/vendosk/upgrade.h"

namespace vendosk {

void VendoskMain(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (base::AsciiUpper(a) == "/U") UpgradeRun();
  RepairRun();
}

}  // namespace vendosk
