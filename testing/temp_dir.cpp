/*
 * Gives tests a throwaway directory as drive C: and reads or changes database files through SQLite
 * connections separate from the engine's. The drive fixture resets the machine before it makes and
 * maps the directory. Because the connections are their own, the readers see committed rows alone.
 */
#include "testing/temp_dir.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/dos.h"

namespace qevtest {

TempDir::TempDir(const std::string& prefix) {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkdtemp writes the chosen name over the Xs, so tmpl holds the
  // real path afterwards.
  std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "XXXXXX";
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary directory " + tmpl);
  path_ = tmpl;
}

TempDir::~TempDir() {
  // With an error code a failed removal is ignored; an exception leaving a destructor would end
  // the process.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void ForeignSql(const std::string& hostFile, const std::string& sql) {
  sqlite3* c = nullptr;
  char* err = nullptr;
  int rc = sqlite3_open(hostFile.c_str(), &c);
  if (rc == SQLITE_OK) rc = sqlite3_exec(c, sql.c_str(), nullptr, nullptr, &err);
  EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (err ? err : sqlite3_errmsg(c));
  // err is null when the open failed or the SQL succeeded, and freeing null does nothing.
  sqlite3_free(err);
  sqlite3_close(c);
}

std::vector<int64_t> ForeignInts(const std::string& hostFile, const std::string& sql) {
  std::vector<int64_t> out;
  sqlite3* c = nullptr;
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_open_v2(hostFile.c_str(), &c, SQLITE_OPEN_READONLY, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(c, sql.c_str(), -1, &s, nullptr);
  while (rc == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) out.push_back(sqlite3_column_int64(s, 0));
  EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << sqlite3_errmsg(c);
  sqlite3_finalize(s);
  sqlite3_close(c);
  return out;
}

void DriveTest::SetUp() {
  MachineTest::SetUp();
  temp_ = std::make_unique<TempDir>("qevdb");
  dir_ = temp_->path();
  platform::DriveMap('C', dir_.string());
}

void DriveTest::TearDown() {
  // The resets may close files in the directory, so it is removed after them.
  MachineTest::TearDown();
  temp_.reset();
}

int64_t DriveTest::CommittedCount(const std::string& file, const std::string& table) const {
  sqlite3* c = nullptr;
  // Stays -1 when the file cannot be opened or the query fails, so a missing table differs from an
  // empty one, which gives 0.
  int64_t n = -1;
  if (sqlite3_open_v2(Host(file).c_str(), &c, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    std::string sql = "SELECT count(*) FROM \"" + table + "\"";
    if (sqlite3_prepare_v2(c, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
  }
  sqlite3_close(c);
  return n;
}

}  // namespace qevtest
