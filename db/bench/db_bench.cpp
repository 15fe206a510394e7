// Walk, seek and insert through the engine and through plain SQLite
// statements doing the same work (the same columns, the same record packing,
// a plain rowid table), in one run; then how the cost of a read grows with
// the table: the current record read after a commit point, and a walk that
// commits between records as a program that polls the keyboard does; then
// walks over one key with many duplicates where every move seeks afresh, to
// show the cost per move does not grow with them.
//
//   db_bench [rows]        (100000 by default)
#include <sqlite3.h>
#include <stdlib.h>
#include <time.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "db/engine.h"
#include "db/tables.h"
#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/machine.h"

namespace {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void Check(int rc, sqlite3* c, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(c));
    std::exit(1);
  }
}

db::Record JournalLine(int no) {
  db::Record r(db::kGenkinLayout);
  r.SetI16(db::genkin::NO, int16_t(no));
  r.SetI16(db::genkin::TUK, int16_t(1 + no % 12));
  r.SetI16(db::genkin::HIN, int16_t(1 + no % 28));
  r.SetStr(db::genkin::TEK, "description");
  r.SetI16(db::genkin::BUM, int16_t(no % 6));
  r.SetStr(db::genkin::KAM, "660");
  r.SetStr(db::genkin::KAN, "account");
  r.SetAmount(db::genkin::SYU, db::Money::Yen(no));
  r.SetStr(db::genkin::GAM, "book");
  return r;
}

// Plain SQLite with the engine's columns for GENKIN: integers, blobs of the
// column widths, an index on NO, rowids as SQLite gives them.
struct Plain {
  sqlite3* c = nullptr;
  sqlite3_stmt *insert = nullptr, *walk = nullptr, *seek = nullptr;

  explicit Plain(const std::string& path) {
    Check(sqlite3_open(path.c_str(), &c), c, "open");
    sqlite3_exec(c, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    Check(
        sqlite3_exec(c,
                     "CREATE TABLE IF NOT EXISTS g(rid INTEGER PRIMARY KEY, NO INTEGER NOT NULL, TUK INTEGER NOT NULL,"
                     " HIN INTEGER NOT NULL, TEK BLOB NOT NULL, BUM INTEGER NOT NULL, KAM BLOB NOT NULL,"
                     " KAN BLOB NOT NULL, NYU INTEGER NOT NULL, SYU INTEGER NOT NULL, BIK BLOB NOT NULL,"
                     " GAM BLOB NOT NULL);"
                     "CREATE INDEX IF NOT EXISTS g_no ON g(NO);",
                     nullptr, nullptr, nullptr),
        c, "schema");
    const char* cols = "rid, NO, TUK, HIN, TEK, BUM, KAM, KAN, NYU, SYU, BIK, GAM";
    Check(sqlite3_prepare_v2(c,
                             "INSERT INTO g(NO, TUK, HIN, TEK, BUM, KAM, KAN, NYU, SYU, BIK, GAM)"
                             " VALUES(?,?,?,?,?,?,?,?,?,?,?)",
                             -1, &insert, nullptr),
          c, "insert");
    Check(sqlite3_prepare_v2(c, ("SELECT " + std::string(cols) + " FROM g ORDER BY NO, rid").c_str(), -1, &walk, nullptr),
          c, "walk");
    Check(sqlite3_prepare_v2(c, ("SELECT " + std::string(cols) + " FROM g WHERE NO=?1 ORDER BY rid LIMIT 1").c_str(), -1,
                             &seek, nullptr),
          c, "seek");
  }
  ~Plain() {
    sqlite3_finalize(insert);
    sqlite3_finalize(walk);
    sqlite3_finalize(seek);
    sqlite3_close(c);
  }

  void Insert(const db::Record& r) {
    const db::RecordLayout& l = db::kGenkinLayout;
    int i = 1;
    for (const db::Column& col : l.columns()) {
      const char* p = r.bytes().data() + col.offset;
      if (col.type == db::ColumnType::String)
        sqlite3_bind_blob(insert, i, p, col.width, SQLITE_STATIC);
      else if (col.type == db::ColumnType::Int16)
        sqlite3_bind_int64(insert, i, int16_t(uint8_t(p[0]) | uint8_t(p[1]) << 8));
      else {
        int64_t v;
        std::memcpy(&v, p, 8);
        sqlite3_bind_int64(insert, i, v);
      }
      ++i;
    }
    Check(sqlite3_step(insert), c, "insert");
    sqlite3_reset(insert);
  }

  // The row into an 85-byte record, as the engine packs it.
  static void Pack(sqlite3_stmt* s, std::string& out) {
    out.resize(85);
    int i = 1;
    for (const db::Column& col : db::kGenkinLayout.columns()) {
      char* p = out.data() + col.offset;
      if (col.type == db::ColumnType::String) {
        const void* b = sqlite3_column_blob(s, i);
        size_t n = size_t(sqlite3_column_bytes(s, i));
        std::memcpy(p, b, std::min<size_t>(n, col.width));
      } else {
        int64_t v = sqlite3_column_int64(s, i);
        std::memcpy(p, &v, col.width);
      }
      ++i;
    }
  }
};

struct Result {
  const char* what;
  double engine, plain;
};

// A GENKIN table of n lines with NOIDX, under file number f, NOIDX current.
void JournalOf(const std::string& path, int f, int n) {
  db::TableOpen(path, "GENKIN", f, db::kGenkinLayout);
  db::IndexCreate(f, "NOIDX", false, {"NO"});
  for (int i = 0; i < n; ++i) db::RecordInsert(f, JournalLine(i % 30000));
  db::Commit();
  db::IndexSet(f, "NOIDX");
}

long gChecksum = 0;

// The current record read again after a commit point, at records spread over
// the table: microseconds per read.
double ReadAfterCommit(int f, int n) {
  std::string buf;
  std::vector<int16_t> at;
  for (int i = 0; i < 200; ++i) at.push_back(int16_t((int64_t(i) * 7919) % n % 30000));
  int reads = 0;
  double t = Now();
  for (int16_t k : at) {
    db::SeekEqual(f, {k});
    for (int r = 0; r < 20; ++r, ++reads) {
      db::Commit();
      db::RecordRetrieve(f, buf);
      gChecksum += buf[0];
    }
  }
  return (Now() - t) * 1e6 / reads;
}

// Every record in index order with a commit before each read, as a program
// that polls between records: milliseconds for the walk.
double WalkCommittingBetweenRecords(int f) {
  std::string buf;
  double t = Now();
  for (db::MoveFirst(f); !db::TableEof(f); db::MoveNext(f)) {
    db::Commit();
    db::RecordRetrieve(f, buf);
    gChecksum += buf[0];
  }
  return (Now() - t) * 1e3;
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
  char tmpl[] = "/tmp/qevbenchXXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  std::filesystem::path dir = tmpl;
  platform::MachineCreatePrivate();
  platform::DriveMap('C', dir.string());
  std::vector<db::Record> lines;
  for (int i = 0; i < rows; ++i) lines.push_back(JournalLine(i % 30000));
  std::mt19937 rng(7);
  std::vector<int16_t> keys;
  for (int i = 0; i < rows; ++i) keys.push_back(int16_t(rng() % 30000));
  std::vector<Result> results;
  std::string buf;

  try {
    // Insert: one action, committed at the end (the commit's sync is not
    // timed: it is the disk's, the same on both sides); the best of five
    // rounds on fresh tables, the two sides taking turns, so that a busy
    // machine tells less.
    double engineInsert = 1e9, plainInsert = 1e9, t = 0;
    for (int round = 0; round < 5; ++round) {
      if (round > 0) {
        db::FileClose(1);
        db::TableDelete("C:\\TOU.DAT", "GENKIN");
        std::filesystem::remove(dir / "plain.db");
      }
      db::TableOpen("C:\\TOU.DAT", "GENKIN", 1, db::kGenkinLayout);
      db::IndexCreate(1, "NOIDX", false, {"NO"});
      db::Commit();
      t = Now();
      for (const db::Record& r : lines) db::RecordInsert(1, r);
      engineInsert = std::min(engineInsert, Now() - t);
      db::Commit();

      Plain fresh((dir / "plain.db").string());
      sqlite3_exec(fresh.c, "BEGIN", nullptr, nullptr, nullptr);
      t = Now();
      for (const db::Record& r : lines) fresh.Insert(r);
      plainInsert = std::min(plainInsert, Now() - t);
      sqlite3_exec(fresh.c, "COMMIT", nullptr, nullptr, nullptr);
    }
    results.push_back({"insert", engineInsert, plainInsert});
    Plain plain((dir / "plain.db").string());

    // Walk in index order, every record retrieved.
    db::IndexSet(1, "NOIDX");
    t = Now();
    for (db::MoveFirst(1); !db::TableEof(1); db::MoveNext(1)) {
      db::RecordRetrieve(1, buf);
      gChecksum += buf[0];
    }
    double engineWalk = Now() - t;
    // Plain reads in one transaction, as the engine reads between two waits.
    sqlite3_exec(plain.c, "BEGIN", nullptr, nullptr, nullptr);
    t = Now();
    while (sqlite3_step(plain.walk) == SQLITE_ROW) {
      Plain::Pack(plain.walk, buf);
      gChecksum += buf[0];
    }
    sqlite3_reset(plain.walk);
    results.push_back({"walk", engineWalk, Now() - t});

    // Seek by key and read the record found.
    t = Now();
    for (int16_t k : keys) {
      db::SeekEqual(1, {k});
      if (!db::TableEof(1)) db::RecordRetrieve(1, buf);
      gChecksum += buf[0];
    }
    double engineSeek = Now() - t;
    t = Now();
    for (int16_t k : keys) {
      sqlite3_bind_int64(plain.seek, 1, k);
      if (sqlite3_step(plain.seek) == SQLITE_ROW) Plain::Pack(plain.seek, buf);
      sqlite3_reset(plain.seek);
      gChecksum += buf[0];
    }
    results.push_back({"seek", engineSeek, Now() - t});
    sqlite3_exec(plain.c, "COMMIT", nullptr, nullptr, nullptr);
    db::FileClose(1);

    std::printf("%d rows\n%-8s %10s %10s %7s\n", rows, "", "engine s", "sqlite s", "ratio");
    for (const Result& r : results)
      std::printf("%-8s %10.3f %10.3f %7.2f\n", r.what, r.engine, r.plain, r.engine / r.plain);

    // Growth: a read after a commit and a walk that commits between records
    // must grow with the table as an index seek does (log n), not as a scan.
    std::printf("\nreads after a commit point\n%8s %16s %20s %12s\n", "records", "us/read", "walk, commit each ms",
                "us/record");
    int file = 3;
    for (int n : {1000, 5000, 20000, 50000}) {
      std::string path = "C:\\G" + std::to_string(n) + ".DAT";
      JournalOf(path, file, n);
      double read = ReadAfterCommit(file, n);
      double walk = WalkCommittingBetweenRecords(file);
      std::printf("%8d %16.3f %20.1f %12.3f\n", n, read, walk, walk * 1e3 / n);
      db::FileClose(file);
    }

    // Duplicates: every move changes direction, so every move seeks afresh
    // from its position; the cost per record must not grow with the run.
    std::printf("\nwalk over one key's duplicates, a fresh seek at every move\n%10s %12s\n", "duplicates", "us/record");
    db::TableOpen("C:\\DUP.DAT", "GENKIN", 2, db::kGenkinLayout);
    db::IndexCreate(2, "NOIDX", false, {"NO"});
    int done = 0;
    for (int n : {1000, 10000, rows}) {
      db::IndexSet(2, "");
      for (; done < n; ++done) db::RecordInsert(2, JournalLine(7));
      db::Commit();
      db::IndexSet(2, "NOIDX");
      t = Now();
      int seen = 0;
      for (db::MoveFirst(2); !db::TableEof(2); ++seen) {
        db::MoveNext(2);
        if (db::TableEof(2)) break;
        db::MovePrevious(2);
        db::MoveNext(2);
      }
      std::printf("%10d %12.3f\n", n, (Now() - t) * 1e6 / seen);
    }
    db::FileClose(2);
  } catch (const platform::BasicError& e) {
    std::fprintf(stderr, "db_bench: %s\n", e.what());
    return 1;
  }
  db::EngineReset();
  std::filesystem::remove_all(dir);
  return gChecksum == 42 ? 2 : 0;
}
