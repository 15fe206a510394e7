#include "db/engine.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <type_traits>

#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/reset.h"
#include "platform/session.h"

namespace db {

namespace {

using platform::Raise;

constexpr int32_t kApplicationId = 0x51455644;  // "QEVD"
constexpr int kFormatVersion = 1;

// ---------------------------------------------------------------- values


// A stored value: an integer, or the bytes of a string column.
struct Val {
  bool blob = false;
  int64_t i = 0;
  std::string b;
  bool operator==(const Val&) const = default;
};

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
void CheckName(const std::string& name, const char* what) {
  bool ok = !name.empty() && name.size() <= 64 && name[0] != '_';
  for (char c : name)
    if (uint8_t(c) <= 0x20 || uint8_t(c) >= 0x7f || c == '"' || c == '.' || c == '\'' || c == '[' || c == ']' ||
        c == '`')
      ok = false;
  if (ok && NameUpper(name).rfind("SQLITE_", 0) == 0) ok = false;
  if (!ok) Raise(platform::kErrIllegalFunction, std::string("invalid ") + what + " name");
}

int ErrorNumberOf(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CONSTRAINT:
      return kErrDuplicateValue;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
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

// ---------------------------------------------------------------- schema

struct StoredColumn {
  std::string name;  // as created
  ColumnType type = ColumnType::Int16;
  int width = 2;
  int count = 1;
};

struct IndexInfo {
  std::string name;   // as created
  std::string upper;  // for lookups
  bool unique = false;
  std::vector<int> cols;  // stored column positions, in key order
};

struct TableInfo {
  std::string name, upper;
  std::vector<StoredColumn> cols;
  std::vector<std::shared_ptr<IndexInfo>> indexes;
  int openCount = 0;

  std::shared_ptr<IndexInfo> FindIndex(std::string_view n) const {
    for (auto& ix : indexes)
      if (NameEquals(ix->name, n)) return ix;
    return nullptr;
  }
};

struct Database {
  std::string host;    // canonical host path
  std::string schema;  // "main", "d1", ...
  std::string q;       // the schema quoted
  std::map<std::string, std::unique_ptr<TableInfo>> tables;  // open tables by upper name
  int openTables = 0;
  int pins = 0;  // an operation works on it: it stays attached

  std::string Obj(std::string_view name) const { return q + "." + Quote(name); }
};

std::string IndexSqlName(const TableInfo& t, const IndexInfo& ix) { return t.upper + "." + ix.upper; }

class Pin {
 public:
  explicit Pin(Database* d) : d_(d) { d_->pins++; }
  ~Pin() { d_->pins--; }
  Pin(const Pin&) = delete;
  Pin& operator=(const Pin&) = delete;

 private:
  Database* d_;
};

// ---------------------------------------------------------------- handles

// One layout column and where it lives in the stored table.
struct Field {
  uint32_t offset = 0;
  ColumnType type = ColumnType::Int16;
  int width = 2;        // opener's width of one value
  int count = 1;
  int stored = 0;       // stored column position
  int storedWidth = 2;  // strings: the stored width (never narrower)
};

enum class Pos : uint8_t { Bof = 0, On = 1, Eof = 2 };

// Statement slots of an index with k key columns. Every one selects
// "_rid", the k key columns, then the opener's fields.
enum Slot : int { kFirst = 0, kLast, kProbeNext, kProbePrev, kByRid, kLevels };
int SlotPrefix(int m) { return kLevels + m - 1; }           // c1..cm equal
int SlotGt(int k, int j) { return kLevels + k + j - 1; }    // c1..c(j-1) equal, cj greater
int SlotLt(int k, int j) { return kLevels + 2 * k + j - 1; }  // c1..c(j-1) equal, cj less
int SlotCount(int k) { return kLevels + 3 * k; }

// A stepping statement at the current record, and the phases that continue
// it: each phase is one index seek (equalities and one range), so a walk
// over many equal keys never rescans them.
struct Cursor {
  sqlite3_stmt* stmt = nullptr;
  bool forward = true;
  std::vector<Val> anchor;  // key values the phases bind
  int64_t anchorRid = 0;
  int phases[3 * 16 + 4] = {};
  int count = 0, next = 0;
  int phase = -1;  // the phase the current record came from
};

struct Handle {
  int fileNo = 0;
  std::string dosPath, tableName;
  Database* db = nullptr;
  TableInfo* table = nullptr;
  const RecordLayout* layout = nullptr;
  std::vector<Field> fields;
  std::vector<int> fieldOfStored;  // stored position -> field
  bool narrowStrings = false;      // a string field narrower than stored

  std::shared_ptr<IndexInfo> index;  // null: the table's own order
  Pos pos = Pos::Bof;
  bool empty = false;
  int64_t rid = 0;
  std::vector<Val> key;  // the current index's key at the position

  Cursor cur;
  std::map<const IndexInfo*, std::vector<sqlite3_stmt*>> indexStmts;
  std::vector<sqlite3_stmt*>* stmts = nullptr;  // of the current index
  std::shared_ptr<IndexInfo> stmtsFor;
  sqlite3_stmt* any = nullptr;
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* update = nullptr;
  sqlite3_stmt* remove = nullptr;
  std::vector<std::string> scratch;  // padded strings bound to writes

  int KeyCount() const { return index ? int(index->cols.size()) : 0; }
};

// The engine's side of a file number in the DOS file table.
class TableFile : public platform::OpenFile {
 public:
  TableFile(int fileNo, Handle* h) : fileNo_(fileNo), h_(h) {}
  ~TableFile() override;
  void Close() override;

 private:
  int fileNo_;
  Handle* h_;
};

// ---------------------------------------------------------------- engine state

bool gEngineAlive = false;

struct Engine {
  Engine() { gEngineAlive = true; }
  // The DOS file table may outlive the engine at process end.
  ~Engine() { gEngineAlive = false; }

  sqlite3* conn = nullptr;
  std::vector<std::unique_ptr<Database>> dbs;
  std::unique_ptr<Handle> handles[kFileNoMax + 1];
  int nextAlias = 1;
  int idleHook = 0, exitHook = 0;
  bool restored = false;
  bool quietClose = false;  // closing at exit or reset: no commit
  std::deque<RecordLayout> inheritedLayouts;
  EngineCounters counters;
};

Engine& E() {
  static Engine e;
  return e;
}

[[noreturn]] void Fail(int rc, const std::string& what) {
  std::string msg = what;
  if (E().conn) msg += ": " + std::string(sqlite3_errmsg(E().conn));
  Raise(ErrorNumberOf(rc), msg);
}

void StmtDone(sqlite3_stmt* s) {
  Engine& e = E();
  e.counters.vmSteps += uint64_t(sqlite3_stmt_status(s, SQLITE_STMTSTATUS_VM_STEP, 1));
  e.counters.sorts += uint64_t(sqlite3_stmt_status(s, SQLITE_STMTSTATUS_SORT, 1));
  e.counters.statements++;
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
}

sqlite3_stmt* Prepare(const std::string& sql, bool persistent = true) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v3(E().conn, sql.c_str(), int(sql.size()), persistent ? SQLITE_PREPARE_PERSISTENT : 0, &s,
                              nullptr);
  if (rc != SQLITE_OK) Fail(rc, "prepare");
  return s;
}

// A one-off statement, finalized at the end of its scope.
class Query {
 public:
  explicit Query(const std::string& sql) : s_(Prepare(sql, false)) {}
  ~Query() { sqlite3_finalize(s_); }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;
  sqlite3_stmt* get() { return s_; }
  Query& Text(int i, const std::string& v) {
    sqlite3_bind_text(s_, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Query& Int(int i, int64_t v) {
    sqlite3_bind_int64(s_, i, v);
    return *this;
  }
  bool Row() {
    int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail(rc, "query");
    return false;
  }
  void Run() {
    while (Row()) {
    }
  }
  int64_t ColInt(int i) { return sqlite3_column_int64(s_, i); }
  std::string ColText(int i) {
    const unsigned char* t = sqlite3_column_text(s_, i);
    return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(s_, i))) : std::string();
  }

 private:
  sqlite3_stmt* s_;
};

void Exec(const std::string& sql) {
  char* err = nullptr;
  int rc = sqlite3_exec(E().conn, sql.c_str(), nullptr, nullptr, &err);
  std::string msg = err ? err : "";
  sqlite3_free(err);
  if (rc != SQLITE_OK) Raise(ErrorNumberOf(rc), sql + ": " + msg);
}

bool InTransaction() { return E().conn && !sqlite3_get_autocommit(E().conn); }

// ---------------------------------------------------------------- cursors

void CursorStop(Handle& h) {
  if (h.cur.stmt) {
    StmtDone(h.cur.stmt);
    h.cur.stmt = nullptr;
  }
}

// Stepping statements hold read locks and see writes in undefined ways;
// before a write, a schema change or a commit they stop, and the next move
// seeks again from the remembered key.
void CursorsStopAll() {
  for (auto& h : E().handles)
    if (h) CursorStop(*h);
}

void CursorsStopTable(const TableInfo* t) {
  for (auto& h : E().handles)
    if (h && h->table == t) CursorStop(*h);
}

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
  h.stmts = nullptr;
  h.stmtsFor.reset();
  for (sqlite3_stmt** s : {&h.any, &h.insert, &h.update, &h.remove})
    if (*s) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
}

// ---------------------------------------------------------------- SQL text

std::string SelectList(const Handle& h) {
  std::string s = "\"_rid\"";
  if (h.index)
    for (int c : h.index->cols) s += "," + Quote(h.table->cols[size_t(c)].name);
  for (const Field& f : h.fields) s += "," + Quote(h.table->cols[size_t(f.stored)].name);
  return s;
}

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
  if (h.index)
    from += " INDEXED BY " + Quote(IndexSqlName(*h.table, *h.index));
  else
    from += " NOT INDEXED";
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
      std::string w = equalities(k);
      w += (w.empty() ? "" : " AND ") + std::string("\"_rid\"") + (slot == kProbeNext ? ">" : "<") + "?" +
           std::to_string(k + 1);
      return sel + " WHERE " + w + OrderBy(h, slot == kProbePrev);
    }
    case kByRid:
      return sel + " WHERE \"_rid\"=?1";
    default:
      break;
  }
  int level = slot - kLevels;
  if (level < k) return sel + " WHERE " + equalities(level + 1) + OrderBy(h, false);  // prefix
  level -= k;
  bool less = level >= k;
  if (less) level -= k;
  std::string w = equalities(level);
  w += (w.empty() ? "" : " AND ") + col(level) + (less ? "<" : ">") + "?" + std::to_string(level + 1);
  return sel + " WHERE " + w + OrderBy(h, less);
}

std::vector<sqlite3_stmt*>& CurrentStmts(Handle& h) {
  if (!h.stmts || h.stmtsFor != h.index) {
    auto& v = h.indexStmts[h.index.get()];
    v.resize(size_t(SlotCount(h.KeyCount())), nullptr);
    h.stmts = &v;
    h.stmtsFor = h.index;
  }
  return *h.stmts;
}

sqlite3_stmt* SlotStmt(Handle& h, int slot) {
  auto& v = CurrentStmts(h);
  sqlite3_stmt*& s = v[size_t(slot)];
  if (!s) s = Prepare(SlotSql(h, slot));
  return s;
}

void BindVal(sqlite3_stmt* s, int i, const Val& v) {
  if (v.blob)
    sqlite3_bind_blob(s, i, v.b.data(), int(v.b.size()), SQLITE_STATIC);
  else
    sqlite3_bind_int64(s, i, v.i);
}

bool KeyColumnIsBlob(const Handle& h, int i) {
  return h.table->cols[size_t(h.index->cols[size_t(i)])].type == ColumnType::String;
}

// The statement stands on a record: it becomes the position.
void TakePosition(Handle& h, sqlite3_stmt* s) {
  h.rid = sqlite3_column_int64(s, 0);
  const int k = h.KeyCount();
  h.key.resize(size_t(k));
  for (int i = 0; i < k; ++i) {
    Val& v = h.key[size_t(i)];
    if (KeyColumnIsBlob(h, i)) {
      v.blob = true;
      const char* p = static_cast<const char*>(sqlite3_column_blob(s, i + 1));
      int n = sqlite3_column_bytes(s, i + 1);
      v.b.assign(p ? p : "", p ? size_t(n) : 0);
    } else {
      v.blob = false;
      v.i = sqlite3_column_int64(s, i + 1);
    }
  }
  h.pos = Pos::On;
  h.empty = false;
}

void BindPhase(Handle& h, int slot, sqlite3_stmt* s) {
  const Cursor& c = h.cur;
  const int k = h.KeyCount();
  int nKeys = 0;
  bool rid = false;
  if (slot == kProbeNext || slot == kProbePrev) {
    nKeys = k;
    rid = true;
  } else if (slot >= kLevels) {
    int level = slot - kLevels;
    nKeys = (level % k) + 1;
  }
  for (int i = 0; i < nKeys; ++i) BindVal(s, i + 1, c.anchor[size_t(i)]);
  if (rid) sqlite3_bind_int64(s, k + 1, c.anchorRid);
}

void CursorStart(Handle& h, bool forward, std::initializer_list<int> phases) {
  CursorStop(h);
  Cursor& c = h.cur;
  c.forward = forward;
  c.count = 0;
  for (int p : phases) c.phases[c.count++] = p;
  c.next = 0;
  c.phase = -1;
}

void CursorAddPhase(Handle& h, int slot) { h.cur.phases[h.cur.count++] = slot; }

// Steps to the next record of the cursor's phases; false at their end.
bool CursorStep(Handle& h) {
  Cursor& c = h.cur;
  for (;;) {
    if (c.stmt) {
      int rc = sqlite3_step(c.stmt);
      if (rc == SQLITE_ROW) {
        TakePosition(h, c.stmt);
        return true;
      }
      sqlite3_stmt* s = c.stmt;
      c.stmt = nullptr;
      StmtDone(s);
      if (rc != SQLITE_DONE) Fail(rc, "move");
    }
    if (c.next >= c.count) return false;
    c.phase = c.next;
    int slot = c.phases[c.next++];
    sqlite3_stmt* s = SlotStmt(h, slot);
    BindPhase(h, slot, s);
    c.stmt = s;
  }
}

bool TableEmpty(Handle& h) {
  if (!h.any) h.any = Prepare("SELECT 1 FROM " + h.db->Obj(h.table->upper) + " LIMIT 1");
  int rc = sqlite3_step(h.any);
  StmtDone(h.any);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(rc, "read");
  return rc == SQLITE_DONE;
}

void LandAtEnd(Handle& h, Pos end) {
  CursorStop(h);
  h.pos = end;
  h.empty = TableEmpty(h);
}

void DoMoveFirst(Handle& h) {
  CursorStart(h, true, {kFirst});
  if (!CursorStep(h)) LandAtEnd(h, Pos::Bof);
}

void DoMoveLast(Handle& h) {
  CursorStart(h, false, {kLast});
  if (!CursorStep(h)) LandAtEnd(h, Pos::Eof);
}

// From the remembered position (key, rid) to the record after it.
void SeekAfterPosition(Handle& h) {
  const int k = h.KeyCount();
  CursorStart(h, true, {kProbeNext});
  for (int j = k; j >= 1; --j) CursorAddPhase(h, SlotGt(k, j));
  h.cur.anchor = h.key;
  h.cur.anchorRid = h.rid;
  if (!CursorStep(h)) LandAtEnd(h, Pos::Eof);
}

void SeekBeforePosition(Handle& h) {
  const int k = h.KeyCount();
  CursorStart(h, false, {kProbePrev});
  for (int j = k; j >= 1; --j) CursorAddPhase(h, SlotLt(k, j));
  h.cur.anchor = h.key;
  h.cur.anchorRid = h.rid;
  if (!CursorStep(h)) LandAtEnd(h, Pos::Bof);
}

// Reads the record at the position's rid; false when it is gone.
bool FetchByRid(Handle& h, int64_t rid, sqlite3_stmt** out) {
  sqlite3_stmt* s = SlotStmt(h, kByRid);
  sqlite3_bind_int64(s, 1, rid);
  int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    *out = s;
    return true;
  }
  StmtDone(s);
  if (rc != SQLITE_DONE) Fail(rc, "read");
  return false;
}

// Puts the position on a record given by rid (keys read from it).
void PositionAtRid(Handle& h, int64_t rid) {
  CursorStop(h);
  sqlite3_stmt* s = nullptr;
  if (FetchByRid(h, rid, &s)) {
    TakePosition(h, s);
    StmtDone(s);
  } else {
    LandAtEnd(h, Pos::Eof);
  }
}

// ---------------------------------------------------------------- records

void PackFields(const Handle& h, sqlite3_stmt* s, int base, char* out) {
  for (size_t i = 0; i < h.fields.size(); ++i) {
    const Field& f = h.fields[i];
    int col = base + int(i);
    char* p = out + f.offset;
    if (f.type == ColumnType::String || f.count > 1) {
      const char* b = static_cast<const char*>(sqlite3_column_blob(s, col));
      size_t n = size_t(sqlite3_column_bytes(s, col));
      size_t size = size_t(f.width) * size_t(f.count);
      size_t take = b ? std::min(n, size) : 0;
      if (take) std::memcpy(p, b, take);
      std::memset(p + take, f.type == ColumnType::String ? ' ' : 0, size - take);
      continue;
    }
    int64_t v = sqlite3_column_int64(s, col);
    switch (f.type) {
      case ColumnType::Int16:
        StoreLe<int16_t>(p, int16_t(v));
        break;
      case ColumnType::Int32:
        StoreLe<int32_t>(p, int32_t(v));
        break;
      default:
        StoreLe<int64_t>(p, v);
        break;
    }
  }
}

// Binds the record's fields as ?1..?n (strings at their stored width) and,
// for strings narrower than stored, the opener's bytes as ?(n+1+i).
void BindFields(Handle& h, sqlite3_stmt* s, const char* bytes, bool withNarrow) {
  const int n = int(h.fields.size());
  h.scratch.resize(h.fields.size());
  for (int i = 0; i < n; ++i) {
    const Field& f = h.fields[size_t(i)];
    const char* p = bytes + f.offset;
    if (f.type == ColumnType::String) {
      if (f.width == f.storedWidth) {
        sqlite3_bind_blob(s, i + 1, p, f.width, SQLITE_STATIC);
      } else {
        std::string& sc = h.scratch[size_t(i)];
        sc.assign(p, size_t(f.width));
        sc.resize(size_t(f.storedWidth), ' ');
        sqlite3_bind_blob(s, i + 1, sc.data(), int(sc.size()), SQLITE_STATIC);
        if (withNarrow) sqlite3_bind_blob(s, n + 1 + i, p, f.width, SQLITE_STATIC);
      }
    } else if (f.count > 1) {
      sqlite3_bind_blob(s, i + 1, p, int(f.width) * f.count, SQLITE_STATIC);
    } else if (f.type == ColumnType::Int16) {
      sqlite3_bind_int64(s, i + 1, LoadLe<int16_t>(p));
    } else if (f.type == ColumnType::Int32) {
      sqlite3_bind_int64(s, i + 1, LoadLe<int32_t>(p));
    } else {
      sqlite3_bind_int64(s, i + 1, LoadLe<int64_t>(p));
    }
  }
}

// The current index's key of a record as stored.
std::vector<Val> KeyOfRecord(const Handle& h, const char* bytes) {
  std::vector<Val> key;
  if (!h.index) return key;
  for (int c : h.index->cols) {
    const Field& f = h.fields[size_t(h.fieldOfStored[size_t(c)])];
    const char* p = bytes + f.offset;
    Val v;
    if (f.type == ColumnType::String) {
      v.blob = true;
      v.b.assign(p, size_t(f.width));
      v.b.resize(size_t(f.storedWidth), ' ');
    } else if (f.type == ColumnType::Int16) {
      v.i = LoadLe<int16_t>(p);
    } else if (f.type == ColumnType::Int32) {
      v.i = LoadLe<int32_t>(p);
    } else {
      v.i = LoadLe<int64_t>(p);
    }
    key.push_back(std::move(v));
  }
  return key;
}

// ---------------------------------------------------------------- transactions

// Reads too run in the open transaction: an SQLite read outside one takes
// and drops its file lock every statement, which costs more than the read.
// The transaction takes the write lock at its first write and ends at the
// next commit point like any other.
void Begin() {
  if (InTransaction()) return;
  CursorsStopAll();
  Exec("BEGIN");
}

void BeginWrite() { Begin(); }

void ConnectionClose();
void Prune();

void DoCommit() {
  Engine& e = E();
  if (!e.conn) return;
  CursorsStopAll();
  if (InTransaction()) {
    try {
      platform::FaultPoint("Commit");
    } catch (const platform::BasicError&) {
      sqlite3_exec(e.conn, "ROLLBACK", nullptr, nullptr, nullptr);
      Prune();
      throw;
    }
    int rc = sqlite3_exec(e.conn, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      // Whole or nothing: what could not be made durable is dropped.
      std::string msg = sqlite3_errmsg(e.conn);
      if (InTransaction()) sqlite3_exec(e.conn, "ROLLBACK", nullptr, nullptr, nullptr);
      Prune();
      Raise(ErrorNumberOf(rc), "commit: " + msg);
    }
  }
  Prune();
}

void DoRollback() {
  Engine& e = E();
  if (!e.conn) return;
  CursorsStopAll();
  if (InTransaction()) sqlite3_exec(e.conn, "ROLLBACK", nullptr, nullptr, nullptr);
}

// A group of statements of one operation: all of them or none.
class Savepoint {
 public:
  Savepoint() {
    BeginWrite();
    Exec("SAVEPOINT op");
  }
  ~Savepoint() {
    if (!done_ && InTransaction()) {
      sqlite3_exec(E().conn, "ROLLBACK TO op", nullptr, nullptr, nullptr);
      sqlite3_exec(E().conn, "RELEASE op", nullptr, nullptr, nullptr);
    }
  }
  void Release() {
    Exec("RELEASE op");
    done_ = true;
  }

 private:
  bool done_ = false;
};

// ---------------------------------------------------------------- databases

void OnIdle();
void OnExit();

void HooksAdd() {
  Engine& e = E();
  if (!e.idleHook) e.idleHook = platform::IdleHookAdd([] { OnIdle(); });
  if (!e.exitHook) e.exitHook = platform::ExitHookAdd([] { OnExit(); });
}

void HooksRemove() {
  Engine& e = E();
  if (e.idleHook) platform::IdleHookRemove(e.idleHook);
  if (e.exitHook) platform::ExitHookRemove(e.exitHook);
  e.idleHook = e.exitHook = 0;
}

void ConnectionOpen(const std::string& host) {
  Engine& e = E();
  sqlite3* c = nullptr;
  int rc = sqlite3_open_v2(host.c_str(), &c, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = c ? sqlite3_errmsg(c) : "open";
    sqlite3_close_v2(c);
    Raise(ErrorNumberOf(rc), host + ": " + msg);
  }
  sqlite3_extended_result_codes(c, 1);
  sqlite3_busy_timeout(c, 2000);
  sqlite3_db_config(c, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(c, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  e.conn = c;
  HooksAdd();
}

void ConnectionClose() {
  Engine& e = E();
  for (auto& h : e.handles)
    if (h) FinalizeHandle(*h);
  if (e.conn) sqlite3_close_v2(e.conn);
  e.conn = nullptr;
  e.dbs.clear();
  HooksRemove();
}

// Databases that no open table needs any more are let go once nothing is
// pending, so that the files are free for DOS operations.
void Prune() {
  Engine& e = E();
  if (!e.conn || InTransaction()) return;
  bool anyOpen = false;
  for (auto& d : e.dbs) anyOpen = anyOpen || d->openTables > 0 || d->pins > 0;
  if (!anyOpen) {
    ConnectionClose();
    return;
  }
  for (size_t i = 0; i < e.dbs.size();) {
    Database& d = *e.dbs[i];
    if (d.openTables == 0 && d.pins == 0 && d.schema != "main") {
      int rc = sqlite3_exec(e.conn, ("DETACH DATABASE " + d.q).c_str(), nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK) {
        e.dbs.erase(e.dbs.begin() + long(i));
        continue;
      }
    }
    ++i;
  }
}

// A new file gets the engine's catalogue; any other file must carry it.
void DatabasePrepare(Database& d) {
  int64_t appId = 0, objects = 0;
  {
    Query q("PRAGMA " + d.q + ".application_id");
    if (q.Row()) appId = q.ColInt(0);
  }
  {
    Query q("SELECT count(*) FROM " + d.q + ".sqlite_master");
    if (q.Row()) objects = q.ColInt(0);
  }
  if (appId == 0 && objects == 0) {
    Savepoint sp;
    Exec("CREATE TABLE " + d.Obj("_qev_tables") + "(upper TEXT PRIMARY KEY, name TEXT NOT NULL)");
    Exec("CREATE TABLE " + d.Obj("_qev_columns") +
         "(tbl TEXT NOT NULL, pos INTEGER NOT NULL, name TEXT NOT NULL, type INTEGER NOT NULL,"
         " width INTEGER NOT NULL, count INTEGER NOT NULL, PRIMARY KEY(tbl, pos))");
    Exec("CREATE TABLE " + d.Obj("_qev_indexes") +
         "(tbl TEXT NOT NULL, upper TEXT NOT NULL, name TEXT NOT NULL, uniq INTEGER NOT NULL,"
         " cols TEXT NOT NULL, PRIMARY KEY(tbl, upper))");
    Exec("PRAGMA " + d.q + ".application_id=" + std::to_string(kApplicationId));
    Exec("PRAGMA " + d.q + ".user_version=" + std::to_string(kFormatVersion));
    sp.Release();
    DoCommit();
  } else if (appId != kApplicationId) {
    Raise(platform::kErrDatabaseDamaged, d.host + ": not a database of this system");
  }
}

Database* DatabaseFind(const std::string& canonical) {
  for (auto& d : E().dbs)
    if (d->host == canonical) return d.get();
  return nullptr;
}

std::string Canonical(const std::string& host) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(host, ec);
  return ec ? host : p.string();
}

Database* DatabaseFor(const std::string& dosPath, bool create) {
  std::string host = platform::HostPath(dosPath, create);
  std::string canonical = Canonical(host);
  if (Database* d = DatabaseFind(canonical)) return d;
  if (std::filesystem::is_directory(canonical)) Raise(platform::kErrPathAccess, dosPath);
  Engine& e = E();
  auto d = std::make_unique<Database>();
  d->host = canonical;
  if (!e.conn) {
    ConnectionOpen(canonical);
    d->schema = "main";
  } else {
    DoCommit();  // ATTACH needs no pending transaction
    if (!e.conn) {
      ConnectionOpen(canonical);
      d->schema = "main";
    }
  }
  if (d->schema.empty()) {
    d->schema = "d" + std::to_string(e.nextAlias++);
    CursorsStopAll();
    Query q("ATTACH DATABASE ?1 AS " + Quote(d->schema));
    q.Text(1, canonical);
    q.Run();
  }
  d->q = Quote(d->schema);
  Database* raw = d.get();
  e.dbs.push_back(std::move(d));
  raw->pins++;
  try {
    Exec("PRAGMA " + raw->q + ".journal_mode=DELETE");
    Exec("PRAGMA " + raw->q + ".synchronous=FULL");
    DatabasePrepare(*raw);
  } catch (...) {
    raw->pins--;
    DoRollback();
    Prune();
    throw;
  }
  raw->pins--;
  return raw;
}

// ---------------------------------------------------------------- tables

std::unique_ptr<TableInfo> TableLoad(Database& d, const std::string& upper) {
  Query q("SELECT name FROM " + d.Obj("_qev_tables") + " WHERE upper=?1");
  q.Text(1, upper);
  if (!q.Row()) return nullptr;
  auto t = std::make_unique<TableInfo>();
  t->name = q.ColText(0);
  t->upper = upper;
  Query c("SELECT name, type, width, count FROM " + d.Obj("_qev_columns") + " WHERE tbl=?1 ORDER BY pos");
  c.Text(1, upper);
  while (c.Row()) {
    StoredColumn sc;
    sc.name = c.ColText(0);
    int type = int(c.ColInt(1));
    if (type < 1 || type > 4) Raise(platform::kErrDatabaseDamaged, "column type");
    sc.type = ColumnType(type);
    sc.width = int(c.ColInt(2));
    sc.count = int(c.ColInt(3));
    t->cols.push_back(sc);
  }
  if (t->cols.empty()) Raise(platform::kErrDatabaseDamaged, upper + ": no columns");
  Query x("SELECT upper, name, uniq, cols FROM " + d.Obj("_qev_indexes") + " WHERE tbl=?1 ORDER BY rowid");
  x.Text(1, upper);
  while (x.Row()) {
    auto ix = std::make_shared<IndexInfo>();
    ix->upper = x.ColText(0);
    ix->name = x.ColText(1);
    ix->unique = x.ColInt(2) != 0;
    std::string cols = x.ColText(3);
    size_t start = 0;
    while (start <= cols.size() && !cols.empty()) {
      size_t comma = cols.find(',', start);
      int pos = std::atoi(cols.substr(start, comma - start).c_str());
      if (pos < 0 || size_t(pos) >= t->cols.size()) Raise(platform::kErrDatabaseDamaged, "index column");
      ix->cols.push_back(pos);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    if (ix->cols.empty()) Raise(platform::kErrDatabaseDamaged, "index without columns");
    t->indexes.push_back(ix);
  }
  return t;
}

TableInfo* TableFindOpen(Database& d, const std::string& upper) {
  auto it = d.tables.find(upper);
  return it == d.tables.end() ? nullptr : it->second.get();
}

void TableCreate(Database& d, const std::string& name, const RecordLayout& layout) {
  const std::string upper = NameUpper(name);
  Savepoint sp;
  std::string sql = "CREATE TABLE " + d.Obj(upper) + "(\"_rid\" INTEGER PRIMARY KEY AUTOINCREMENT";
  for (const Column& c : layout.columns())
    sql += "," + Quote(NameUpper(c.name)) +
           ((c.type == ColumnType::String || c.count > 1) ? " BLOB NOT NULL" : " INTEGER NOT NULL");
  Exec(sql + ")");
  {
    Query q("INSERT INTO " + d.Obj("_qev_tables") + "(upper, name) VALUES(?1, ?2)");
    q.Text(1, upper).Text(2, name).Run();
  }
  int pos = 0;
  for (const Column& c : layout.columns()) {
    Query q("INSERT INTO " + d.Obj("_qev_columns") + "(tbl, pos, name, type, width, count) VALUES(?1,?2,?3,?4,?5,?6)");
    q.Text(1, upper).Int(2, pos++).Text(3, NameUpper(c.name)).Int(4, int(c.type)).Int(5, c.width).Int(6, c.count);
    q.Run();
  }
  sp.Release();
}

void CheckLayout(const RecordLayout& layout) {
  if (layout.columns().empty()) Raise(platform::kErrIllegalFunction, "empty layout");
  for (size_t i = 0; i < layout.columns().size(); ++i) {
    const Column& c = layout.columns()[i];
    CheckName(c.name, "column");
    bool ok = c.count >= 1 && c.width >= 1;
    if (c.type == ColumnType::String) ok = ok && c.count == 1;
    if (c.type == ColumnType::Int16) ok = ok && c.width == 2;
    if (c.type == ColumnType::Int32) ok = ok && c.width == 4;
    if (c.type == ColumnType::Money) ok = ok && c.width == 8;
    if (!ok) Raise(platform::kErrIllegalFunction, "column " + c.name);
    for (size_t j = 0; j < i; ++j)
      if (NameEquals(layout.columns()[j].name, c.name)) Raise(platform::kErrIllegalFunction, "column twice: " + c.name);
  }
}

// Maps the layout onto the stored columns: 84 when the names differ, 13 when
// a column's type does; strings of other widths fit.
std::vector<Field> MatchLayout(const TableInfo& t, const RecordLayout& layout) {
  const auto& cols = layout.columns();
  if (cols.size() != t.cols.size()) Raise(platform::kErrTableLayout, t.name + ": other columns");
  std::vector<int> stored(cols.size(), -1);
  for (size_t i = 0; i < cols.size(); ++i) {
    for (size_t j = 0; j < t.cols.size(); ++j)
      if (NameEquals(t.cols[j].name, cols[i].name)) stored[i] = int(j);
    if (stored[i] < 0) Raise(platform::kErrTableLayout, t.name + ": no column " + cols[i].name);
  }
  std::vector<Field> fields;
  for (size_t i = 0; i < cols.size(); ++i) {
    const StoredColumn& sc = t.cols[size_t(stored[i])];
    const Column& c = cols[i];
    if (sc.type != c.type || sc.count != c.count || (c.type != ColumnType::String && sc.width != c.width))
      Raise(platform::kErrTypeMismatch, t.name + ": column " + c.name + " of another type");
    Field f;
    f.offset = c.offset;
    f.type = c.type;
    f.width = c.width;
    f.count = c.count;
    f.stored = stored[i];
    f.storedWidth = sc.width;
    fields.push_back(f);
  }
  return fields;
}

// A wider opener widens the stored strings (padded with blanks, which keeps
// their order), so no opener ever loses bytes it wrote.
void WidenColumns(Database& d, TableInfo& t, std::vector<Field>& fields) {
  for (Field& f : fields) {
    if (f.type != ColumnType::String || f.width <= f.storedWidth) continue;
    Savepoint sp;
    CursorsStopTable(&t);
    const std::string col = Quote(t.cols[size_t(f.stored)].name);
    std::vector<std::pair<int64_t, std::string>> rows;
    {
      Query q("SELECT \"_rid\", " + col + " FROM " + d.Obj(t.upper));
      while (q.Row()) {
        const char* p = static_cast<const char*>(sqlite3_column_blob(q.get(), 1));
        std::string v(p ? p : "", p ? size_t(sqlite3_column_bytes(q.get(), 1)) : 0);
        v.resize(size_t(f.width), ' ');
        rows.emplace_back(q.ColInt(0), std::move(v));
      }
    }
    Query u("UPDATE " + d.Obj(t.upper) + " SET " + col + "=?1 WHERE \"_rid\"=?2");
    for (auto& [rid, v] : rows) {
      sqlite3_bind_blob(u.get(), 1, v.data(), int(v.size()), SQLITE_STATIC);
      sqlite3_bind_int64(u.get(), 2, rid);
      u.Run();
      sqlite3_reset(u.get());
    }
    Query m("UPDATE " + d.Obj("_qev_columns") + " SET width=?1 WHERE tbl=?2 AND pos=?3");
    m.Int(1, f.width).Text(2, t.upper).Int(3, f.stored).Run();
    sp.Release();
    DoCommit();
    t.cols[size_t(f.stored)].width = f.width;
    for (auto& h : E().handles) {
      if (!h || h->table != &t) continue;
      for (Field& g : h->fields) {
        if (g.stored == f.stored) g.storedWidth = f.width;
        if (g.type == ColumnType::String && g.width < g.storedWidth) h->narrowStrings = true;
      }
      // Its position's key is compared with the widened values from now on.
      if (h->index)
        for (size_t i = 0; i < h->index->cols.size() && i < h->key.size(); ++i)
          if (h->index->cols[i] == f.stored) h->key[i].b.resize(size_t(f.width), ' ');
      // Its update keeps bytes past its width only when prepared for them.
      if (h->update) {
        sqlite3_finalize(h->update);
        h->update = nullptr;
      }
    }
    f.storedWidth = f.width;
  }
}

// ---------------------------------------------------------------- handles

void EnsureRestored() {
  if (!E().restored) InheritedTablesRestore();
}

Handle& H(int fileNo) {
  if (fileNo < 1 || fileNo > kFileNoMax) Raise(platform::kErrBadFileNumber, std::to_string(fileNo));
  Handle* h = E().handles[fileNo].get();
  if (!h) {
    if (platform::FileSlot(fileNo)) Raise(platform::kErrBadFileMode, std::to_string(fileNo));
    Raise(platform::kErrBadFileNumber, std::to_string(fileNo));
  }
  return *h;
}

// An operation on a file number; one that reads runs in the transaction.
Handle& Op(const char* name, int fileNo, bool reads = true) {
  platform::FaultPoint(name);
  EnsureRestored();
  Handle& h = H(fileNo);
  if (reads) Begin();
  return h;
}

void CloseHandle(int fileNo, Handle* h) {
  if (!gEngineAlive) return;
  Engine& e = E();
  if (fileNo < 1 || fileNo > kFileNoMax || e.handles[fileNo].get() != h || !h) return;
  std::unique_ptr<Handle> owned = std::move(e.handles[fileNo]);
  FinalizeHandle(*owned);
  Database* d = owned->db;
  TableInfo* t = owned->table;
  d->openTables--;
  if (--t->openCount == 0) d->tables.erase(t->upper);
  if (!e.quietClose) DoCommit();
}

TableFile::~TableFile() { CloseHandle(fileNo_, h_); }
void TableFile::Close() { CloseHandle(fileNo_, h_); }

void CheckRecordLength(const Handle& h, size_t n) {
  if (n != h.layout->size())
    Raise(platform::kErrTypeMismatch, "record of " + std::to_string(n) + " bytes for a table of " +
                                          std::to_string(h.layout->size()));
}

std::vector<Val> KeysToVals(Handle& h, const Keys& keys) {
  const int k = h.KeyCount();
  if (!h.index) Raise(platform::kErrIllegalFunction, "seek without an index");
  if (keys.empty() || int(keys.size()) > k) Raise(platform::kErrIllegalFunction, "number of keys");
  std::vector<Val> vals;
  for (size_t i = 0; i < keys.size(); ++i) {
    const StoredColumn& sc = h.table->cols[size_t(h.index->cols[i])];
    const Key& key = keys[i];
    Val v;
    if (sc.type == ColumnType::String) {
      const std::string* s = std::get_if<std::string>(&key);
      if (!s) Raise(platform::kErrTypeMismatch, "key for " + sc.name);
      v.blob = true;
      v.b = PadBlanks(*s, size_t(sc.width));
    } else if (sc.type == ColumnType::Money) {
      const Money* m = std::get_if<Money>(&key);
      if (!m) Raise(platform::kErrTypeMismatch, "key for " + sc.name);
      v.i = m->raw;
    } else if (const int16_t* a = std::get_if<int16_t>(&key)) {
      v.i = *a;
    } else if (const int32_t* b = std::get_if<int32_t>(&key)) {
      v.i = *b;
    } else {
      Raise(platform::kErrTypeMismatch, "key for " + sc.name);
    }
    vals.push_back(std::move(v));
  }
  return vals;
}

enum class SeekKind { Equal, GreaterOrEqual, Greater };

void DoSeek(Handle& h, const Keys& keys, SeekKind kind) {
  std::vector<Val> vals = KeysToVals(h, keys);
  const int k = h.KeyCount();
  const int m = int(vals.size());
  if (kind == SeekKind::Greater)
    CursorStart(h, true, {});
  else
    CursorStart(h, true, {SlotPrefix(m)});
  for (int j = m; j >= 1; --j) CursorAddPhase(h, SlotGt(k, j));
  h.cur.anchor = std::move(vals);
  bool found = CursorStep(h);
  if (found && kind == SeekKind::Equal && h.cur.phase != 0) found = false;
  if (!found) LandAtEnd(h, Pos::Eof);
}

void StopIfNotCurrent(Handle& h) {
  if (h.pos != Pos::On) Raise(kErrNoCurrentRecord, "no current record");
}

void DoRetrieve(Handle& h, char* out) {
  StopIfNotCurrent(h);
  if (h.cur.stmt) {
    PackFields(h, h.cur.stmt, 1 + h.KeyCount(), out);
    return;
  }
  sqlite3_stmt* s = nullptr;
  if (!FetchByRid(h, h.rid, &s)) Raise(kErrNoCurrentRecord, "the current record is gone");
  PackFields(h, s, 1 + h.KeyCount(), out);
  StmtDone(s);
}

int StepWrite(sqlite3_stmt* s) {
  int rc = sqlite3_step(s);
  StmtDone(s);
  return rc;
}

void DoInsert(Handle& h, const char* bytes) {
  BeginWrite();
  CursorsStopTable(h.table);
  if (!h.insert) {
    std::string cols, params;
    for (size_t i = 0; i < h.fields.size(); ++i) {
      cols += (i ? "," : "") + Quote(h.table->cols[size_t(h.fields[i].stored)].name);
      params += (i ? ",?" : "?") + std::to_string(i + 1);
    }
    h.insert = Prepare("INSERT INTO " + h.db->Obj(h.table->upper) + "(" + cols + ") VALUES(" + params + ")");
  }
  BindFields(h, h.insert, bytes, false);
  int rc = StepWrite(h.insert);
  if (rc != SQLITE_DONE) Fail(rc, "insert");
}

void DoUpdate(Handle& h, const char* bytes) {
  StopIfNotCurrent(h);
  BeginWrite();
  CursorsStopTable(h.table);
  const int n = int(h.fields.size());
  if (!h.update) {
    std::string set;
    for (int i = 0; i < n; ++i) {
      const Field& f = h.fields[size_t(i)];
      std::string col = Quote(h.table->cols[size_t(f.stored)].name);
      std::string p = "?" + std::to_string(i + 1);
      // Bytes past a narrower opener's width stay unless it changed the rest.
      if (f.type == ColumnType::String && f.width < f.storedWidth)
        p = "CASE WHEN substr(" + col + ",1," + std::to_string(f.width) + ")=?" + std::to_string(n + 1 + i) +
            " THEN " + col + " ELSE " + p + " END";
      set += (i ? "," : "") + col + "=" + p;
    }
    h.update = Prepare("UPDATE " + h.db->Obj(h.table->upper) + " SET " + set + " WHERE \"_rid\"=?" +
                       std::to_string(2 * n + 1));
  }
  BindFields(h, h.update, bytes, true);
  sqlite3_bind_int64(h.update, 2 * n + 1, h.rid);
  int rc = sqlite3_step(h.update);
  int changed = sqlite3_changes(E().conn);
  StmtDone(h.update);
  if (rc != SQLITE_DONE) Fail(rc, "update");
  if (changed == 0) Raise(kErrNoCurrentRecord, "the current record is gone");
  if (h.narrowStrings)
    PositionAtRid(h, h.rid);
  else
    h.key = KeyOfRecord(h, bytes);
}

void DoDelete(Handle& h) {
  StopIfNotCurrent(h);
  BeginWrite();
  CursorsStopTable(h.table);
  if (!h.remove) h.remove = Prepare("DELETE FROM " + h.db->Obj(h.table->upper) + " WHERE \"_rid\"=?1");
  sqlite3_bind_int64(h.remove, 1, h.rid);
  int rc = sqlite3_step(h.remove);
  int changed = sqlite3_changes(E().conn);
  StmtDone(h.remove);
  if (rc != SQLITE_DONE) Fail(rc, "delete");
  if (changed == 0) Raise(kErrNoCurrentRecord, "the current record is gone");
  SeekAfterPosition(h);
}

void OpenHandle(const std::string& dbPath, const std::string& table, int fileNo, const RecordLayout& layout,
                const std::string& index, Pos pos, int64_t rid, bool empty) {
  Engine& e = E();
  if (fileNo < 1 || fileNo > kFileNoMax) Raise(platform::kErrBadFileNumber, std::to_string(fileNo));
  CheckName(table, "table");
  CheckLayout(layout);
  if (e.handles[fileNo] || platform::FileSlot(fileNo)) Raise(platform::kErrFileAlreadyOpen, std::to_string(fileNo));

  Database* d = DatabaseFor(dbPath, true);
  Pin pin(d);
  const std::string upper = NameUpper(table);
  TableInfo* t = TableFindOpen(*d, upper);
  std::vector<Field> fields;
  try {
    if (!t) {
      std::unique_ptr<TableInfo> loaded = TableLoad(*d, upper);
      if (!loaded) {
        TableCreate(*d, table, layout);
        DoCommit();
        loaded = TableLoad(*d, upper);
      }
      fields = MatchLayout(*loaded, layout);
      t = loaded.get();
      d->tables[upper] = std::move(loaded);
    } else {
      fields = MatchLayout(*t, layout);
    }
    WidenColumns(*d, *t, fields);
  } catch (...) {
    if (t && t->openCount == 0) d->tables.erase(upper);
    Prune();
    throw;
  }

  auto h = std::make_unique<Handle>();
  h->fileNo = fileNo;
  h->dosPath = dbPath;
  h->tableName = table;
  h->db = d;
  h->table = t;
  h->layout = &layout;
  h->fields = std::move(fields);
  h->fieldOfStored.assign(t->cols.size(), -1);
  for (size_t i = 0; i < h->fields.size(); ++i) {
    h->fieldOfStored[size_t(h->fields[i].stored)] = int(i);
    if (h->fields[i].type == ColumnType::String && h->fields[i].width < h->fields[i].storedWidth)
      h->narrowStrings = true;
  }
  Handle* raw = h.get();
  t->openCount++;
  d->openTables++;
  e.handles[fileNo] = std::move(h);
  try {
    platform::FileSlotClaim(fileNo, std::make_unique<TableFile>(fileNo, raw));
  } catch (...) {
    e.quietClose = true;
    CloseHandle(fileNo, raw);
    e.quietClose = false;
    throw;
  }
  try {
    if (!index.empty()) {
      raw->index = t->FindIndex(index);
      if (!raw->index) Raise(platform::kErrIndexNotFound, index);
    }
    if (pos == Pos::On)
      PositionAtRid(*raw, rid);
    else if (rid < 0)
      DoMoveFirst(*raw);
    else {
      raw->pos = pos;
      raw->empty = empty;
    }
  } catch (...) {
    platform::Close(fileNo);
    throw;
  }
}

// ---------------------------------------------------------------- hand-over

constexpr char kInheritMagic[4] = {'Q', 'D', 'B', '1'};

class BlockWriter {
 public:
  explicit BlockWriter(size_t cap) : cap_(cap) {}
  void U8(unsigned v) { Put(std::string(1, char(uint8_t(v)))); }
  void U16(unsigned v) { Put(std::string{char(uint8_t(v)), char(uint8_t(v >> 8))}); }
  void I64(int64_t v) {
    std::string b(8, '\0');
    for (int i = 0; i < 8; ++i) b[size_t(i)] = char(uint8_t(uint64_t(v) >> (8 * i)));
    Put(b);
  }
  void Str(const std::string& s) {
    U16(unsigned(s.size()));
    Put(s);
  }
  bool ok() const { return ok_; }
  const std::string& bytes() const { return out_; }

 private:
  void Put(const std::string& b) {
    if (out_.size() + b.size() > cap_) ok_ = false;
    if (ok_) out_ += b;
  }
  size_t cap_;
  std::string out_;
  bool ok_ = true;
};

class BlockReader {
 public:
  BlockReader(const uint8_t* p, size_t cap) : p_(p), cap_(cap) {}
  unsigned U8() { return n_ + 1 <= cap_ ? p_[n_++] : (ok_ = false, 0u); }
  unsigned U16() {
    unsigned lo = U8();
    return lo | (U8() << 8);
  }
  int64_t I64() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t(U8()) << (8 * i);
    return int64_t(v);
  }
  std::string Str() {
    size_t len = U16();
    if (n_ + len > cap_) {
      ok_ = false;
      return {};
    }
    std::string s(reinterpret_cast<const char*>(p_ + n_), len);
    n_ += len;
    return s;
  }
  bool ok() const { return ok_; }

 private:
  const uint8_t* p_;
  size_t cap_, n_ = 0;
  bool ok_ = true;
};

void InheritedClear() {
  if (platform::HasMachine()) std::memset(platform::M().inheritedFiles, 0, sizeof platform::M().inheritedFiles);
}

// Entries that do not fit are left out; their tables are closed.
void InheritedWrite() {
  if (!platform::HasMachine()) return;
  uint8_t* block = platform::M().inheritedFiles;
  const size_t cap = sizeof platform::M().inheritedFiles;
  InheritedClear();
  std::string all(kInheritMagic, 4);
  all += std::string(2, '\0');
  unsigned count = 0;
  for (auto& hp : E().handles) {
    if (!hp) continue;
    const Handle& h = *hp;
    BlockWriter w(cap - all.size());
    w.U8(unsigned(h.fileNo));
    w.Str(h.dosPath);
    w.Str(h.tableName);
    w.Str(h.index ? h.index->name : std::string());
    w.U8(unsigned(h.pos));
    w.U8(h.empty ? 1 : 0);
    w.I64(h.rid);
    w.U16(unsigned(h.layout->columns().size()));
    for (const Column& c : h.layout->columns()) {
      w.Str(c.name);
      w.U8(unsigned(c.type));
      w.U16(c.width);
      w.U16(c.count);
    }
    if (!w.ok()) break;
    all += w.bytes();
    ++count;
  }
  all[4] = char(uint8_t(count));
  all[5] = char(uint8_t(count >> 8));
  if (count) std::memcpy(block, all.data(), all.size());
}

void OnIdle() {
  Engine& e = E();
  if (!e.conn) return;
  DoCommit();
}

void OnExit() {
  Engine& e = E();
  bool normal = platform::CurrentExitKind() == platform::ExitKind::Normal;
  if (normal) {
    try {
      DoCommit();
    } catch (...) {
    }
    InheritedWrite();
  } else {
    DoRollback();
    InheritedClear();
  }
  e.quietClose = true;
  for (int n = 1; n <= kFileNoMax; ++n)
    if (e.handles[n]) {
      try {
        platform::Close(n);
      } catch (...) {
      }
      CloseHandle(n, e.handles[n].get());
    }
  e.quietClose = false;
  ConnectionClose();
  // Should the process go on (a hand-over that failed), the tables come back.
  e.restored = !normal;
}

// ---------------------------------------------------------------- info

std::unique_ptr<TableInfo> TableInfoOf(const std::string& dbPath, const std::string& table, Database** dOut) {
  Database* d = DatabaseFor(dbPath, false);
  *dOut = d;
  const std::string upper = NameUpper(table);
  if (TableInfo* t = TableFindOpen(*d, upper)) return std::make_unique<TableInfo>(*t);
  return TableLoad(*d, upper);
}

}  // namespace

// ================================================================ interface

void TableOpen(const std::string& dbPath, const std::string& table, int fileNo, const RecordLayout& layout) {
  platform::FaultPoint("TableOpen");
  EnsureRestored();
  OpenHandle(dbPath, table, fileNo, layout, {}, Pos::Bof, -1, false);
}

void FileClose(int fileNo) {
  platform::FaultPoint("FileClose");
  EnsureRestored();
  if (fileNo == 0)
    platform::CloseAll();
  else
    platform::Close(fileNo);
}

void FileClose(std::initializer_list<int> fileNos) {
  for (int n : fileNos) FileClose(n);
}

void IndexSet(int fileNo, const std::string& index) {
  Handle& h = Op("IndexSet", fileNo);
  std::shared_ptr<IndexInfo> ix;
  if (!index.empty()) {
    ix = h.table->FindIndex(index);
    if (!ix) Raise(platform::kErrIndexNotFound, index);
  }
  CursorStop(h);
  h.index = ix;
  DoMoveFirst(h);
}

std::string IndexCurrent(int fileNo) {
  Handle& h = Op("IndexCurrent", fileNo, false);
  return h.index ? h.index->name : std::string();
}

void IndexCreate(int fileNo, const std::string& index, bool unique, const std::vector<std::string>& columns) {
  Handle& h = Op("IndexCreate", fileNo);
  CheckName(index, "index");
  if (h.table->FindIndex(index)) Raise(platform::kErrDuplicateDefinition, index);
  if (columns.empty() || columns.size() > 16) Raise(platform::kErrIllegalFunction, "index columns");
  auto ix = std::make_shared<IndexInfo>();
  ix->name = index;
  ix->upper = NameUpper(index);
  ix->unique = unique;
  std::string colList, posList;
  for (const std::string& c : columns) {
    int found = -1;
    for (size_t j = 0; j < h.table->cols.size(); ++j)
      if (NameEquals(h.table->cols[j].name, c)) found = int(j);
    if (found < 0 || h.table->cols[size_t(found)].count > 1) Raise(platform::kErrTableLayout, "index column " + c);
    ix->cols.push_back(found);
    colList += (colList.empty() ? "" : ",") + Quote(h.table->cols[size_t(found)].name);
    posList += (posList.empty() ? "" : ",") + std::to_string(found);
  }
  Savepoint sp;
  CursorsStopAll();
  Exec(std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " + h.db->q + "." +
       Quote(IndexSqlName(*h.table, *ix)) + " ON " + Quote(h.table->upper) + "(" + colList + ")");
  Query q("INSERT INTO " + h.db->Obj("_qev_indexes") + "(tbl, upper, name, uniq, cols) VALUES(?1,?2,?3,?4,?5)");
  q.Text(1, h.table->upper).Text(2, ix->upper).Text(3, index).Int(4, unique ? 1 : 0).Text(5, posList).Run();
  sp.Release();
  DoCommit();
  h.table->indexes.push_back(ix);
}

void IndexDrop(int fileNo, const std::string& index) {
  Handle& h = Op("IndexDrop", fileNo);
  std::shared_ptr<IndexInfo> ix = h.table->FindIndex(index);
  if (!ix) Raise(platform::kErrIndexNotFound, index);
  TableInfo* t = h.table;
  Savepoint sp;
  CursorsStopAll();
  Exec("DROP INDEX " + h.db->q + "." + Quote(IndexSqlName(*t, *ix)));
  {
    Query q("DELETE FROM " + h.db->Obj("_qev_indexes") + " WHERE tbl=?1 AND upper=?2");
    q.Text(1, t->upper).Text(2, ix->upper).Run();
  }
  sp.Release();
  DoCommit();
  for (auto& other : E().handles) {
    if (!other || other->table != t) continue;
    auto it = other->indexStmts.find(ix.get());
    if (it != other->indexStmts.end()) {
      FinalizeAll(it->second);
      other->indexStmts.erase(it);
    }
    if (other->stmtsFor == ix) {
      other->stmts = nullptr;
      other->stmtsFor.reset();
    }
    if (other->index == ix) {
      other->index.reset();
      other->key.clear();
    }
  }
  auto& v = t->indexes;
  v.erase(std::remove(v.begin(), v.end(), ix), v.end());
}

void TableDelete(const std::string& dbPath, const std::string& table) {
  platform::FaultPoint("TableDelete");
  EnsureRestored();
  CheckName(table, "table");
  Database* d = DatabaseFor(dbPath, false);
  const std::string upper = NameUpper(table);
  if (TableFindOpen(*d, upper)) Raise(platform::kErrFileAlreadyOpen, table + " is open");
  Pin pin(d);
  if (TableLoad(*d, upper)) {
    Savepoint sp;
    CursorsStopAll();
    Exec("DROP TABLE " + d->Obj(upper));
    for (const char* meta : {"_qev_tables", "_qev_columns", "_qev_indexes"}) {
      Query q("DELETE FROM " + d->Obj(meta) + (std::strcmp(meta, "_qev_tables") == 0 ? " WHERE upper=?1" : " WHERE tbl=?1"));
      q.Text(1, upper).Run();
    }
    sp.Release();
    DoCommit();
  }
}

void SeekEqual(int fileNo, const Keys& keys) { DoSeek(Op("SeekEqual", fileNo), keys, SeekKind::Equal); }
void SeekGreaterOrEqual(int fileNo, const Keys& keys) {
  DoSeek(Op("SeekGreaterOrEqual", fileNo), keys, SeekKind::GreaterOrEqual);
}
void SeekGreater(int fileNo, const Keys& keys) { DoSeek(Op("SeekGreater", fileNo), keys, SeekKind::Greater); }

void MoveFirst(int fileNo) { DoMoveFirst(Op("MoveFirst", fileNo)); }
void MoveLast(int fileNo) { DoMoveLast(Op("MoveLast", fileNo)); }

void MoveNext(int fileNo) {
  Handle& h = Op("MoveNext", fileNo);
  switch (h.pos) {
    case Pos::Eof:
      return;
    case Pos::Bof:
      DoMoveFirst(h);
      if (h.pos == Pos::Bof) h.pos = Pos::Eof;
      return;
    case Pos::On:
      if (h.cur.stmt && h.cur.forward) {
        if (!CursorStep(h)) LandAtEnd(h, Pos::Eof);
      } else {
        SeekAfterPosition(h);
      }
      return;
  }
}

void MovePrevious(int fileNo) {
  Handle& h = Op("MovePrevious", fileNo);
  switch (h.pos) {
    case Pos::Bof:
      return;
    case Pos::Eof:
      DoMoveLast(h);
      if (h.pos == Pos::Eof) h.pos = Pos::Bof;
      return;
    case Pos::On:
      if (h.cur.stmt && !h.cur.forward) {
        if (!CursorStep(h)) LandAtEnd(h, Pos::Bof);
      } else {
        SeekBeforePosition(h);
      }
      return;
  }
}

void RecordRetrieve(int fileNo, Record& record) {
  Handle& h = Op("RecordRetrieve", fileNo);
  if (!record.layout()) {
    record = Record(*h.layout);
  } else {
    CheckRecordLength(h, record.size());
  }
  DoRetrieve(h, record.bytes().data());
}

Record RecordRetrieve(int fileNo) {
  Record r;
  RecordRetrieve(fileNo, r);
  return r;
}

void RecordRetrieve(int fileNo, std::string& bytes) {
  Handle& h = Op("RecordRetrieve", fileNo);
  bytes.resize(h.layout->size());
  DoRetrieve(h, bytes.data());
}

void RecordInsert(int fileNo, const Record& record) { RecordInsert(fileNo, record.bytes()); }

void RecordInsert(int fileNo, const std::string& bytes) {
  Handle& h = Op("RecordInsert", fileNo);
  CheckRecordLength(h, bytes.size());
  DoInsert(h, bytes.data());
}

void RecordUpdate(int fileNo, const Record& record) { RecordUpdate(fileNo, record.bytes()); }

void RecordUpdate(int fileNo, const std::string& bytes) {
  Handle& h = Op("RecordUpdate", fileNo);
  CheckRecordLength(h, bytes.size());
  DoUpdate(h, bytes.data());
}

void RecordDelete(int fileNo) { DoDelete(Op("RecordDelete", fileNo)); }

int TableBof(int fileNo) {
  Handle& h = Op("TableBof", fileNo, false);
  return (h.pos == Pos::Bof || h.empty) ? -1 : 0;
}

int TableEof(int fileNo) {
  Handle& h = Op("TableEof", fileNo, false);
  return (h.pos == Pos::Eof || h.empty) ? -1 : 0;
}

const RecordLayout& TableLayout(int fileNo) {
  EnsureRestored();
  return *H(fileNo).layout;
}

bool TableIsOpen(int fileNo) {
  EnsureRestored();
  return fileNo >= 1 && fileNo <= kFileNoMax && E().handles[fileNo] != nullptr;
}

void Commit() { DoCommit(); }

void Rollback() {
  DoRollback();
  Prune();
}

void InheritedTablesRestore() {
  Engine& e = E();
  if (e.restored) return;
  e.restored = true;
  if (!platform::HasMachine()) return;
  const uint8_t* block = platform::M().inheritedFiles;
  const size_t cap = sizeof platform::M().inheritedFiles;
  if (std::memcmp(block, kInheritMagic, 4) != 0) return;
  std::vector<uint8_t> copy(block, block + cap);
  InheritedClear();
  BlockReader r(copy.data() + 4, cap - 4);
  unsigned count = r.U16();
  for (unsigned i = 0; i < count && r.ok(); ++i) {
    int fileNo = int(r.U8());
    std::string dosPath = r.Str(), table = r.Str(), index = r.Str();
    Pos pos = Pos(r.U8() % 3);
    bool empty = r.U8() != 0;
    int64_t rid = r.I64();
    std::vector<Column> cols(r.U16());
    for (Column& c : cols) {
      c.name = r.Str();
      unsigned type = r.U8();
      c.type = ColumnType(type >= 1 && type <= 4 ? type : 1);
      c.width = uint16_t(r.U16());
      c.count = uint16_t(r.U16());
    }
    if (!r.ok()) break;
    e.inheritedLayouts.emplace_back(std::move(cols));
    try {
      OpenHandle(dosPath, table, fileNo, e.inheritedLayouts.back(), index, pos, rid, empty);
    } catch (const platform::BasicError&) {
      // A table that cannot come back is closed; its number raises 52.
    }
  }
}

void EngineReset() {
  Engine& e = E();
  e.quietClose = true;
  DoRollback();
  for (int n = 1; n <= kFileNoMax; ++n)
    if (e.handles[n]) {
      Handle* h = e.handles[n].get();
      try {
        if (platform::FileSlot(n)) platform::Close(n);
      } catch (...) {
      }
      CloseHandle(n, h);
    }
  e.quietClose = false;
  ConnectionClose();
  e.inheritedLayouts.clear();
  e.restored = false;
  e.nextAlias = 1;
  e.counters = EngineCounters{};
}

namespace {
[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("db.engine", platform::ResetLayer::Engine, EngineReset);
}  // namespace

RecordLayout StoredLayout(const std::string& dbPath, const std::string& table) {
  platform::FaultPoint("StoredLayout");
  EnsureRestored();
  Database* d = nullptr;
  std::unique_ptr<TableInfo> t = TableInfoOf(dbPath, table, &d);
  std::vector<Column> cols;
  if (t)
    for (const StoredColumn& sc : t->cols) {
      Column c;
      c.name = sc.name;
      c.type = sc.type;
      c.width = uint16_t(sc.width);
      c.count = uint16_t(sc.count);
      cols.push_back(c);
    }
  Prune();
  return RecordLayout(std::move(cols));
}

std::vector<IndexDef> StoredIndexes(const std::string& dbPath, const std::string& table) {
  platform::FaultPoint("StoredIndexes");
  EnsureRestored();
  Database* d = nullptr;
  std::unique_ptr<TableInfo> t = TableInfoOf(dbPath, table, &d);
  std::vector<IndexDef> out;
  if (t)
    for (auto& ix : t->indexes) {
      IndexDef def{ix->name, ix->unique, {}};
      for (int c : ix->cols) def.columns.push_back(t->cols[size_t(c)].name);
      out.push_back(def);
    }
  Prune();
  return out;
}

std::vector<std::string> StoredTables(const std::string& dbPath) {
  platform::FaultPoint("StoredTables");
  EnsureRestored();
  Database* d = DatabaseFor(dbPath, false);
  std::vector<std::string> out;
  {
    Query q("SELECT name FROM " + d->Obj("_qev_tables") + " ORDER BY rowid");
    while (q.Row()) out.push_back(q.ColText(0));
  }
  Prune();
  return out;
}

EngineCounters EngineCountersTake() {
  EngineCounters c = E().counters;
  E().counters = EngineCounters{};
  return c;
}

}  // namespace db
