// The machine a benchmark runs a program on, without the test framework: a
// fresh private machine with every DOS file and engine table closed, drive
// C: on a host directory that holds the data under dataPath, and the
// hand-over block as the main menu fills it for the demo year (平成 8,
// 農業 太郎).
#pragma once

#include <filesystem>
#include <string>

namespace qevtest {

void BenchMachineOn(const std::filesystem::path& dir, const std::string& dataPath);

}  // namespace qevtest
