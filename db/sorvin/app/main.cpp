// SORVIN: copies one department's journal lines into another data set.
#include "db/sorvin/extract.h"
#include "platform/session.h"

int main(int argc, char** argv) {
  platform::Boot(argc, argv, "SORVIN.EXE");
  return platform::RunProgram([] { sorvin::ExtractRun(); });
}
