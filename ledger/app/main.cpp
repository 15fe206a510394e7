// VARD2: the depreciation asset ledger.
#include "ledger/ledger.h"
#include "platform/session.h"

int main(int argc, char** argv) {
  platform::Boot(argc, argv, "VARD2.EXE");
  return platform::RunProgram([] { ledger::LedgerStart(); });
}
