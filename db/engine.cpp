// The public operations of db/engine.h: each checks its file number and
// arguments, then works through the handle, the cursors, the records and
// the schema of the engine's other files.
#include "db/engine.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "db/engine_internal.h"
#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/reset.h"

namespace db {

using namespace internal;
using platform::Raise;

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
    const bool rids = RidsTableExists(*d);
    for (const char* meta : {"_qev_tables", "_qev_columns", "_qev_indexes", "_qev_rids"}) {
      if (std::strcmp(meta, "_qev_rids") == 0 && !rids) continue;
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
