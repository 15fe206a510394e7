// Golden files: bytes a test produces compared with a file kept beside the
// test. QEV_UPDATE_GOLDEN=1 writes the file instead (check what it holds
// against something independent before trusting it); QEV_GOLDEN_DIFF=1 shows
// where the two differ: for text, the differing lines with the line before
// and after; for bytes, both sides in hexadecimal around the first
// difference.
#pragma once

#include <filesystem>
#include <string>

namespace qevtest {

std::string FileBytes(const std::filesystem::path& path);

// A gtest failure (not fatal) when the bytes differ from the file.
void ExpectGoldenBytes(const std::filesystem::path& golden, const std::string& bytes);
void ExpectGoldenText(const std::filesystem::path& golden, const std::string& text);

// How often what stands in text, overlapping places counted (a printed or
// decoded job's lines, marks and commands).
int Count(const std::string& text, const std::string& what);

// The difference as ExpectGolden* tells it (empty when equal).
std::string BytesDifference(const std::string& want, const std::string& got);
std::string TextDifference(const std::string& want, const std::string& got);

}  // namespace qevtest
