// File numbers: the handle of each open table, how it is found for an
// operation, opened at a position and closed (by FileClose or by the DOS
// file table).
#include <memory>
#include <string>
#include <vector>

#include "db/engine_internal.h"
#include "platform/dos.h"
#include "platform/errors.h"

namespace db::internal {

using platform::Raise;

// Ties each file number to a Handle and to a TableFile in the DOS file table, so that closing from
// either side ends in CloseHandle. OpenHandle checks its arguments, finds or creates the table,
// matches the layout, registers the handle and only then positions it. Handles on one table share
// a TableInfo, counted by openCount and dropped with the last of them. Operations enter through
// Op, which restores inherited tables before it looks the number up.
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

Handle& Op(const char* name, int fileNo, bool reads) {
  platform::FaultPoint(name);
  EnsureRestored();
  Handle& h = H(fileNo);
  if (reads) Begin();
  return h;
}

// Close followed by the destructor calls this twice; the second time the slot no longer holds h,
// so nothing happens.
void CloseHandle(int fileNo, Handle* h) {
  if (!gEngineAlive) return;
  Engine& e = E();
  if (fileNo < 1 || fileNo > kFileNoMax || e.handles[fileNo].get() != h || !h) return;
  std::unique_ptr<Handle> owned = std::move(e.handles[fileNo]);
  FinalizeHandle(*owned);
  Database* d = owned->db;
  TableInfo* t = owned->table;
  d->openTables--;
  if (--t->openCount == 0) {
    if (!e.quietClose) {
      try {
        RidHighWrite(*d, *t);
      } catch (const platform::BasicError&) {
        // The next insert still starts above every stored rid.
      }
    }
    // Frees the TableInfo, so t must not be used past here.
    d->tables.erase(t->upper);
  }
  if (!e.quietClose) DoCommit();
}

TableFile::~TableFile() { CloseHandle(fileNo_, h_); }
void TableFile::Close() { CloseHandle(fileNo_, h_); }

// Pos::On goes to rid; for other positions a negative rid means the first record, and any other
// rid restores pos and empty as given.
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
      // t stays null until the layout has matched, so a mismatch leaves nothing in d->tables for
      // the catch to erase.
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
  // Reverse of fields: if layout B, A meets stored A, B, this becomes 1, 0; -1 marks a stored
  // column without a field.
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
    // Set before positioning, because TakePosition reads the key columns of the current index.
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

}  // namespace db::internal
