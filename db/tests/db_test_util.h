// A private machine with drive C: mapped to a fresh temporary directory.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "db/engine.h"
#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/session.h"

namespace dbtest {

class DbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db::EngineReset();
    platform::DosReset();
    platform::MachineCreatePrivate();
    platform::SessionReset();
    platform::FaultClear();
    char tmpl[] = "/tmp/qevdbXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    platform::DriveMap('C', dir_.string());
  }

  void TearDown() override {
    db::EngineReset();
    platform::DosReset();
    platform::FaultClear();
    platform::SessionReset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::string Host(const std::string& name) const { return (dir_ / name).string(); }

  // Rows of a table as another process would see them (committed state).
  int64_t CommittedCount(const std::string& file, const std::string& table) const {
    sqlite3* c = nullptr;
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

  std::filesystem::path dir_;
};

// The error number an expression raises, 0 when it raises none.
template <typename F>
int ErrorOf(F&& f) {
  try {
    f();
  } catch (const platform::BasicError& e) {
    return e.number();
  }
  return 0;
}

}  // namespace dbtest
