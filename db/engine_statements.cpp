// The connection's statements: SQL names, result codes as error numbers,
// preparing and finishing statements with the work they count, and the text
// of every seek slot of an index, prepared once per handle and index.
#include <sqlite3.h>

#include <string>
#include <vector>

#include "db/engine_internal.h"
#include "platform/errors.h"

namespace db::internal {

using platform::Raise;

// Embedded quotes are doubled, so the name a"b becomes "a""b" and stays one SQL identifier.
std::string Quote(std::string_view name) {
  std::string q = "\"";
  for (char c : name) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

// Names come from the programs' own layouts; they still must be plain so that
// they cannot collide with the engine's own objects.
bool PlainName(const std::string& name) {
  // Length counts bytes, 1 to 64. Refusing a leading underscore keeps the engine's own "_rid"
  // column from being shadowed.
  bool ok = !name.empty() && name.size() <= 64 && name[0] != '_';
  for (char c : name)
    if (uint8_t(c) <= 0x20 || uint8_t(c) >= 0x7f || c == '"' || c == '.' || c == '\'' || c == '[' || c == ']' ||
        c == '`')
      ok = false;
  // rfind from position 0 can match only at the start, so SQLITE_ further inside a name is
  // accepted.
  return ok && NameUpper(name).rfind("SQLITE_", 0) != 0;
}

void CheckName(const std::string& name, const char* what) {
  if (!PlainName(name)) Raise(platform::kErrIllegalFunction, std::string("invalid ") + what + " name");
}

int ErrorNumberOf(int rc) {
  // The connection reports extended codes, whose low byte is the primary code:
  // SQLITE_CONSTRAINT_UNIQUE, 2067, masks to 19, SQLITE_CONSTRAINT.
  switch (rc & 0xff) {
    case SQLITE_CONSTRAINT:
      return kErrDuplicateValue;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return platform::kErrInUse;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
      return platform::kErrPermissionDenied;
    case SQLITE_FULL:
      return platform::kErrDiskFull;
    case SQLITE_NOMEM:
      return 7;  // out of memory
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
    case SQLITE_ERROR:
    case SQLITE_MISMATCH:
      return platform::kErrDatabaseDamaged;
    default:
      return platform::kErrDiskMedia;
  }
}

// Reads the connection's last error text, so call it before another SQLite call on the connection
// replaces that text.
[[noreturn]] void Fail(int rc, const std::string& what) {
  std::string msg = what;
  if (E().conn) msg += ": " + std::string(sqlite3_errmsg(E().conn));
  Raise(ErrorNumberOf(rc), msg);
}

// Ends one run of a statement that stays prepared. The last argument 1 zeroes each SQLite counter
// as it is read, so the next run adds only its own work.
void StmtDone(sqlite3_stmt* s) {
  Engine& e = E();
  e.counters.vmSteps += uint64_t(sqlite3_stmt_status(s, SQLITE_STMTSTATUS_VM_STEP, 1));
  e.counters.sorts += uint64_t(sqlite3_stmt_status(s, SQLITE_STMTSTATUS_SORT, 1));
  e.counters.statements++;
  // A reset alone keeps the bound values, so the bindings are cleared separately.
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
}

// The caller owns the returned statement. The persistent flag tells SQLite that the statement will
// be kept and reused for long.
sqlite3_stmt* Prepare(const std::string& sql, bool persistent) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v3(E().conn, sql.c_str(), int(sql.size()), persistent ? SQLITE_PREPARE_PERSISTENT : 0, &s,
                              nullptr);
  if (rc != SQLITE_OK) Fail(rc, "prepare");
  return s;
}


void Exec(const std::string& sql) {
  char* err = nullptr;
  int rc = sqlite3_exec(E().conn, sql.c_str(), nullptr, nullptr, &err);
  // The text is copied and SQLite's buffer freed before Raise, which leaves by exception and would
  // otherwise leak it.
  std::string msg = err ? err : "";
  sqlite3_free(err);
  if (rc != SQLITE_OK) Raise(ErrorNumberOf(rc), sql + ": " + msg);
}

// Asks SQLite instead of keeping a flag, so a transaction that SQLite itself rolled back after an
// error counts as ended.
bool InTransaction() { return E().conn && !sqlite3_get_autocommit(E().conn); }

// Entries become null but the vector keeps its size, so a slot can be prepared again later.
void FinalizeAll(std::vector<sqlite3_stmt*>& v) {
  for (auto*& s : v)
    if (s) {
      sqlite3_finalize(s);
      s = nullptr;
    }
}

void FinalizeHandle(Handle& h) {
  CursorStop(h);
  for (auto& [ix, v] : h.indexStmts) FinalizeAll(v);
  h.indexStmts.clear();
  // h.stmts points into the map just cleared. Nulling it makes CurrentStmts look the vector up
  // again.
  h.stmts = nullptr;
  h.stmtsFor.reset();
  for (sqlite3_stmt** s : {&h.any, &h.insert, &h.update, &h.remove})
    if (*s) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
}

namespace {

// Result columns come in a fixed order: rid, the index's columns, then the fields. With a
// two-column index the fields start at result column 3.
std::string SelectList(const Handle& h) {
  std::string s = "\"_rid\"";
  if (h.index)
    for (int c : h.index->cols) s += "," + Quote(h.table->cols[size_t(c)].name);
  for (const Field& f : h.fields) s += "," + Quote(h.table->cols[size_t(f.stored)].name);
  return s;
}

// The rid as last key gives rows with equal keys a definite order. The direction applies to each
// term, so descending is the exact reverse of ascending.
std::string OrderBy(const Handle& h, bool desc) {
  std::string s;
  const char* dir = desc ? " DESC" : "";
  if (h.index)
    for (int c : h.index->cols) s += Quote(h.table->cols[size_t(c)].name) + dir + ",";
  return " ORDER BY " + s + "\"_rid\"" + dir;
}

std::string SlotSql(const Handle& h, int slot) {
  const int k = h.KeyCount();
  std::string from = " FROM " + h.db->Obj(h.table->upper);
  // A record by its rid is a lookup in the table itself; an index named for
  // it would be walked up to the record.
  if (slot == kByRid) return "SELECT " + SelectList(h) + from + " WHERE \"_rid\"=?1";
  // INDEXED BY makes the prepare fail if SQLite cannot use that index, instead of silently picking
  // another plan.
  if (h.index)
    from += " INDEXED BY " + Quote(IndexSqlName(*h.table, *h.index));
  else
    from += " NOT INDEXED";
  // Reads h.index, so the level slots need a handle with an index set.
  auto col = [&](int i) { return Quote(h.table->cols[size_t(h.index->cols[size_t(i)])].name); };
  auto equalities = [&](int n) {
    std::string w;
    for (int i = 0; i < n; ++i) w += (w.empty() ? "" : " AND ") + col(i) + "=?" + std::to_string(i + 1);
    return w;
  };
  std::string sel = "SELECT " + SelectList(h) + from;
  switch (slot) {
    case kFirst:
      return sel + OrderBy(h, false);
    case kLast:
      return sel + OrderBy(h, true);
    case kProbeNext:
    case kProbePrev: {
      // Steps among rows of equal key by rid. With two key columns the key binds ?1 and ?2 and the
      // rid ?3; without an index the rid is ?1 alone.
      std::string w = equalities(k);
      w += (w.empty() ? "" : " AND ") + std::string("\"_rid\"") + (slot == kProbeNext ? ">" : "<") + "?" +
           std::to_string(k + 1);
      return sel + " WHERE " + w + OrderBy(h, slot == kProbePrev);
    }
    default:
      break;
  }
  // From kLevels come k prefix slots, k "greater" and k "less". With k = 2, kLevels+3 gives level
  // 1, not less: first column =?1, second >?2. kLevels+5 is the same with <, read in descending
  // order.
  int level = slot - kLevels;
  if (level < k) return sel + " WHERE " + equalities(level + 1) + OrderBy(h, false);  // prefix
  level -= k;
  bool less = level >= k;
  if (less) level -= k;
  std::string w = equalities(level);
  w += (w.empty() ? "" : " AND ") + col(level) + (less ? "<" : ">") + "?" + std::to_string(level + 1);
  return sel + " WHERE " + w + OrderBy(h, less);
}

// Each index keeps its own vector, so switching back to an earlier index finds its statements
// still prepared.
std::vector<sqlite3_stmt*>& CurrentStmts(Handle& h) {
  if (!h.stmts || h.stmtsFor != h.index) {
    auto& v = h.indexStmts[h.index.get()];
    v.resize(size_t(SlotCount(h.KeyCount())), nullptr);
    h.stmts = &v;
    h.stmtsFor = h.index;
  }
  return *h.stmts;
}

}  // namespace

// Prepares a slot on first use. s refers to the vector's entry, so the result is cached; if
// Prepare raises, the entry stays null and the next call tries again.
sqlite3_stmt* SlotStmt(Handle& h, int slot) {
  auto& v = CurrentStmts(h);
  sqlite3_stmt*& s = v[size_t(slot)];
  if (!s) s = Prepare(SlotSql(h, slot));
  return s;
}

}  // namespace db::internal
