// Temporary host directories for tests, and drives mapped onto them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "testing/machine_test.h"

namespace qevtest {

// A new empty directory under $TMPDIR (else /tmp), removed with everything in
// it when the object goes.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "qev");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string Host(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// What another tool does to a database file (a host path): the SQL run on a
// connection of its own, a gtest failure naming it when it fails.
void ForeignSql(const std::string& hostFile, const std::string& sql);
// The first column of every row of a query, as integers, read the same way.
std::vector<int64_t> ForeignInts(const std::string& hostFile, const std::string& sql);

// A fresh machine with drive C: on a fresh temporary directory (dir_), the
// current drive left as the machine starts.
class DriveTest : public MachineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Host(const std::string& name) const { return (dir_ / name).string(); }
  // Rows of a table as another process would see them (the committed state).
  int64_t CommittedCount(const std::string& file, const std::string& table) const;

  std::filesystem::path dir_;

 private:
  std::unique_ptr<TempDir> temp_;
};

}  // namespace qevtest
