// What the engine's files share; nothing outside db/engine*.cpp includes it.
//
// State: one Engine holds the one SQLite connection, a Database for every
// file attached to it, and a Handle for every open file number. A Database
// knows the tables that some handle has open (one TableInfo each, shared by
// every handle on that table and dropped with the last of them); a table no
// handle has open is read afresh from the file's catalogue when it is needed.
//
// The catalogue: every database file carries three tables of the engine's own
// (_qev_tables, _qev_columns, _qev_indexes) that name its tables, their
// columns with type and stored width, and their indexes with their column
// positions; a TableInfo always equals what they hold at the last commit.
// A fourth, _qev_rids, holds for each table the engine gives rids to the
// highest rid it ever gave or saw there (tables of files made before it have
// SQLite's AUTOINCREMENT instead and no row there). The engine takes the next
// rid from the larger of that and the highest stored rid, once per
// transaction, and writes the new highest at the commit, so a rid is never
// given twice, whatever was deleted.
//
// A handle's position is its record's rid and, on an index, that record's
// key. Its cursor is a stepping statement standing on that record, or none;
// a cursor is only a shortcut for the next move in its direction. Before a
// write, a schema change or a commit the cursors concerned stop, and the
// next move seeks again from the remembered key and rid, so no move depends
// on what a statement saw before a write.
//
// Statements: the slots of an index (first, last, probes, prefix and range
// seeks) are prepared once per handle and index and kept while the
// connection lives; the writes once per handle; one-off catalogue statements
// are a Query, finalized at the end of their scope.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/engine.h"
#include "platform/dos.h"

namespace db::internal {

// ---------------------------------------------------------------- values

// A stored value: an integer, or the bytes of a string column.
struct Val {
  bool blob = false;
  int64_t i = 0;
  std::string b;
  bool operator==(const Val&) const = default;
};

// An SQL identifier in double quotes.
std::string Quote(std::string_view name);
// Whether a name is one the engine makes objects of: printable ASCII without
// quotes, dots or brackets, not the engine's or SQLite's own.
bool PlainName(const std::string& name);
// Raises 5 for a name that could collide with the engine's own objects.
void CheckName(const std::string& name, const char* what);
// The BASIC error number of an SQLite result code.
int ErrorNumberOf(int rc);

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

// What the open transaction has seen of whether a table holds records; a
// new transaction knows nothing yet.
enum class Rows : uint8_t { Unknown, Some, None };

struct TableInfo {
  std::string name, upper;
  std::vector<StoredColumn> cols;
  std::vector<std::shared_ptr<IndexInfo>> indexes;
  int openCount = 0;
  Rows rows = Rows::Unknown;
  bool ownRids = false;     // rids given by the engine (_qev_rids)
  int64_t ridHigh = -1;     // the transaction's highest rid; -1 not read yet
  bool ridHighNew = false;  // to be written at the commit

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
  bool writeProtected = false;  // no write permission bits when attached

  std::string Obj(std::string_view name) const { return q + "." + Quote(name); }
};

inline std::string IndexSqlName(const TableInfo& t, const IndexInfo& ix) { return t.upper + "." + ix.upper; }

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

// Rids from here on are not given: a file that holds one is damaged.
constexpr int64_t kRidMax = int64_t(1) << 62;

// Statement slots of an index with k key columns. Every one selects
// "_rid", the k key columns, then the opener's fields.
enum Slot : int { kFirst = 0, kLast, kProbeNext, kProbePrev, kByRid, kLevels };
inline int SlotPrefix(int m) { return kLevels + m - 1; }           // c1..cm equal
inline int SlotGt(int k, int j) { return kLevels + k + j - 1; }    // c1..c(j-1) equal, cj greater
inline int SlotLt(int k, int j) { return kLevels + 2 * k + j - 1; }  // c1..c(j-1) equal, cj less
inline int SlotCount(int k) { return kLevels + 3 * k; }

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

inline bool gEngineAlive = false;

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

inline Engine& E() {
  static Engine e;
  return e;
}

// ---------------------------------------------------------------- statements (engine_statements.cpp)

// Raises the error number of rc, with the connection's message.
[[noreturn]] void Fail(int rc, const std::string& what);
// Counts the statement's work, then resets it and clears its bindings.
void StmtDone(sqlite3_stmt* s);
sqlite3_stmt* Prepare(const std::string& sql, bool persistent = true);
void Exec(const std::string& sql);
bool InTransaction();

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

// The prepared statement of a slot of the handle's current index.
sqlite3_stmt* SlotStmt(Handle& h, int slot);
void FinalizeAll(std::vector<sqlite3_stmt*>& v);
// Every statement of the handle, its cursor's first.
void FinalizeHandle(Handle& h);

// ---------------------------------------------------------------- cursors (engine_cursors.cpp)

void CursorStop(Handle& h);
void CursorsStopAll();
void CursorsStopTable(const TableInfo* t);
void DoMoveFirst(Handle& h);
void DoMoveLast(Handle& h);
// Steps to the next record of the cursor's phases; false at their end.
bool CursorStep(Handle& h);
// No record in that direction: the position is at that end.
void LandAtEnd(Handle& h, Pos end);
// From the remembered position (key, rid) to the record after or before it.
void SeekAfterPosition(Handle& h);
void SeekBeforePosition(Handle& h);
// Reads the record of a rid; false when it is gone. On true the statement
// stands on it for the caller, who ends it with StmtDone.
bool FetchByRid(Handle& h, int64_t rid, sqlite3_stmt** out);
// Puts the position on a record given by rid (keys read from it).
void PositionAtRid(Handle& h, int64_t rid);

enum class SeekKind { Equal, GreaterOrEqual, Greater };
void DoSeek(Handle& h, const Keys& keys, SeekKind kind);

// ---------------------------------------------------------------- records (engine_records.cpp)

// Raises 13 unless n is the opener's record length.
void CheckRecordLength(const Handle& h, size_t n);
void DoRetrieve(Handle& h, char* out);
void DoInsert(Handle& h, const char* bytes);
void DoUpdate(Handle& h, const char* bytes);
void DoDelete(Handle& h);
// The highest rid of each open table into _qev_rids where the transaction
// raised it; of one table when its last file number closes.
void RidHighsWrite();
void RidHighWrite(Database& d, TableInfo& t);

// ---------------------------------------------------------------- transactions and hooks (engine_transactions.cpp)

// Reads too run in the open transaction: an SQLite read outside one takes
// and drops its file lock every statement, which costs more than the read.
// The transaction takes the write lock at its first write and ends at the
// next commit point like any other.
void Begin();
void BeginWrite();
void DoCommit();
void DoRollback();

// A group of statements of one operation: all of them or none.
class Savepoint {
 public:
  Savepoint();
  ~Savepoint();
  Savepoint(const Savepoint&) = delete;
  Savepoint& operator=(const Savepoint&) = delete;
  void Release();

 private:
  bool done_ = false;
};

// Forgets what the transaction knew of the open tables: whether they hold
// records, and (ended: true) their highest rids.
void TransactionForget(bool ended);

void ConnectionOpen(const std::string& host);
void ConnectionClose();
// Databases that no open table needs any more are let go once nothing is
// pending, so that the files are free for DOS operations.
void Prune();

// ---------------------------------------------------------------- files (engine_files.cpp)

// The attached database of a DOS path, attached on first use; a missing file
// (create) is made with the catalogue. 88 for a file that is not one of this
// system's, 75 for a directory or another kind of file in its place.
Database* DatabaseFor(const std::string& dosPath, bool create);
// The connection's authorizer: no statement writes to a write-protected file.
int Authorize(void*, int action, const char* a1, const char* a2, const char* schema, const char* trigger);

// ---------------------------------------------------------------- schema (engine_schema.cpp)

// The table as the catalogue has it; nullptr when it has none of that name.
std::unique_ptr<TableInfo> TableLoad(Database& d, const std::string& upper);
TableInfo* TableFindOpen(Database& d, const std::string& upper);
// Whether the file has _qev_rids (files made before it have none).
bool RidsTableExists(Database& d);
void TableCreate(Database& d, const std::string& name, const RecordLayout& layout);
// Raises 5 for a layout no table could be made of.
void CheckLayout(const RecordLayout& layout);
std::vector<Field> MatchLayout(const TableInfo& t, const RecordLayout& layout);
void WidenColumns(Database& d, TableInfo& t, std::vector<Field>& fields);
// A copy of what the catalogue holds of a table (tools); nullptr when missing.
std::unique_ptr<TableInfo> TableInfoOf(const std::string& dbPath, const std::string& table, Database** dOut);

// ---------------------------------------------------------------- file numbers (engine_handles.cpp)

void EnsureRestored();
// The handle of an open file number: 52 when none is, 54 when it holds
// another kind of file.
Handle& H(int fileNo);
// An operation on a file number; one that reads runs in the transaction.
Handle& Op(const char* name, int fileNo, bool reads = true);
// Opens the table under the number at a given index and position (rid < 0:
// the first record).
void OpenHandle(const std::string& dbPath, const std::string& table, int fileNo, const RecordLayout& layout,
                const std::string& index, Pos pos, int64_t rid, bool empty);
void CloseHandle(int fileNo, Handle* h);

// ---------------------------------------------------------------- hand-over (engine_handover.cpp)

void InheritedClear();
// The open tables into the machine's hand-over block, for the next program.
void InheritedWrite();

}  // namespace db::internal
