// Records: packing stored values into the opener's bytes and binding the
// opener's bytes to the writes, with strings narrower than stored keeping
// the bytes past the opener's width.
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "db/engine_internal.h"
#include "platform/errors.h"

namespace db::internal {

using platform::Raise;

namespace {

[[noreturn]] void StoredValueDamaged(const Handle& h, const Field& f) {
  Raise(platform::kErrDatabaseDamaged,
        h.table->name + ": a stored " + h.table->cols[size_t(f.stored)].name + " outside its column's type");
}

// Every value is checked against its column before it is used: the engine
// writes strings and arrays as blobs of their stored size and integers within
// their width, so anything else was written by someone else.
void PackFields(const Handle& h, sqlite3_stmt* s, int base, char* out) {
  for (size_t i = 0; i < h.fields.size(); ++i) {
    const Field& f = h.fields[i];
    // The slot statements select the rid and the key columns before the fields, so callers pass 1
    // + KeyCount() as base. With a two-column index, field 0 is result column 3.
    int col = base + int(i);
    char* p = out + f.offset;
    if (f.type == ColumnType::String || f.count > 1) {
      // A string must have exactly the stored width, an array exactly width times count: ten Int16
      // values are 20 bytes.
      const size_t stored = f.type == ColumnType::String ? size_t(f.storedWidth) : size_t(f.width) * size_t(f.count);
      if (sqlite3_column_type(s, col) != SQLITE_BLOB || size_t(sqlite3_column_bytes(s, col)) != stored)
        StoredValueDamaged(h, f);
      const char* b = static_cast<const char*>(sqlite3_column_blob(s, col));
      size_t size = size_t(f.width) * size_t(f.count);
      // An opener of width 12 on a stored width of 20 gets the first 12 bytes. The copy is skipped
      // for zero bytes because SQLite returns a null pointer for an empty blob.
      size_t take = std::min(stored, size);
      if (take) std::memcpy(p, b, take);
      std::memset(p + take, f.type == ColumnType::String ? ' ' : 0, size - take);
      continue;
    }
    // The type is tested first because sqlite3_column_int64 converts: a NULL or a text without
    // digits would read as 0.
    if (sqlite3_column_type(s, col) != SQLITE_INTEGER) StoredValueDamaged(h, f);
    int64_t v = sqlite3_column_int64(s, col);
    switch (f.type) {
      case ColumnType::Int16:
        if (v < INT16_MIN || v > INT16_MAX) StoredValueDamaged(h, f);
        StoreLe<int16_t>(p, int16_t(v));
        break;
      case ColumnType::Int32:
        if (v < INT32_MIN || v > INT32_MAX) StoredValueDamaged(h, f);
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
  // Sized before the loop, since the strings are bound by address: growing the vector between two
  // binds could move them.
  h.scratch.resize(h.fields.size());
  for (int i = 0; i < n; ++i) {
    const Field& f = h.fields[size_t(i)];
    const char* p = bytes + f.offset;
    if (f.type == ColumnType::String) {
      if (f.width == f.storedWidth) {
        // SQLITE_STATIC makes no copy, so the caller's bytes must stay in place until the
        // statement has been stepped.
        sqlite3_bind_blob(s, i + 1, p, f.width, SQLITE_STATIC);
      } else {
        std::string& sc = h.scratch[size_t(i)];
        sc.assign(p, size_t(f.width));
        sc.resize(size_t(f.storedWidth), ' ');
        sqlite3_bind_blob(s, i + 1, sc.data(), int(sc.size()), SQLITE_STATIC);
        // The second set of parameters starts after the first: with three fields, field 1 is ?2
        // padded and ?5 at the opener's width.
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
    // Index columns are stored positions, while the bytes follow the opener's layout;
    // fieldOfStored leads from one to the other.
    const Field& f = h.fields[size_t(h.fieldOfStored[size_t(c)])];
    const char* p = bytes + f.offset;
    Val v;
    if (f.type == ColumnType::String) {
      v.blob = true;
      v.b.assign(p, size_t(f.width));
      // The same padding as in BindFields, so that the key equals the value the write stored.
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

// Retrieve, update and delete call this first, so at Bof or Eof they raise before a transaction is
// begun or a cursor stopped.
void StopIfNotCurrent(Handle& h) {
  if (h.pos != Pos::On) Raise(kErrNoCurrentRecord, "no current record");
}

int StepWrite(sqlite3_stmt* s) {
  // The result is kept across StmtDone, so the prepared statement is ready for its next use even
  // when the step failed.
  int rc = sqlite3_step(s);
  StmtDone(s);
  return rc;
}

// The highest rid the table ever had, read once in a transaction.
void RidHighLoad(Handle& h) {
  TableInfo& t = *h.table;
  if (t.ridHigh >= 0) return;
  int64_t kept = 0, stored = 0;
  {
    Query q("SELECT high FROM " + h.db->Obj("_qev_rids") + " WHERE tbl=?1");
    q.Text(1, t.upper);
    if (q.Row()) kept = q.ColInt(0);
  }
  {
    // On an empty table max() still gives one row, holding NULL, which reads as 0; with nothing
    // kept either, the first rid is 1.
    Query q("SELECT max(\"_rid\") FROM " + h.db->Obj(t.upper));
    if (q.Row()) stored = q.ColInt(0);
  }
  // With 7 kept and 5 stored the high is 7 and nothing needs writing; with 7 kept and 9 stored it
  // is 9 and the flag asks for a write. The next insert gets 8 or 10.
  t.ridHigh = std::max(kept, stored);
  t.ridHighNew = t.ridHigh != kept;
  if (t.ridHigh >= kRidMax) Raise(platform::kErrDatabaseDamaged, t.upper + ": no rid left");
}

}  // namespace

void RidHighWrite(Database& d, TableInfo& t) {
  if (!t.ridHighNew) return;
  // An UPDATE is enough because the flag is set only for tables with ownRids, which TableLoad
  // grants only where the row exists. The flag is cleared after the statement has run, so a
  // failure leaves it set.
  Query q("UPDATE " + d.Obj("_qev_rids") + " SET high=?1 WHERE tbl=?2");
  q.Int(1, t.ridHigh).Text(2, t.upper).Run();
  t.ridHighNew = false;
}

void RidHighsWrite() {
  for (auto& d : E().dbs)
    for (auto& [upper, t] : d->tables) RidHighWrite(*d, *t);
}

void CheckRecordLength(const Handle& h, size_t n) {
  if (n != h.layout->size())
    Raise(platform::kErrTypeMismatch, "record of " + std::to_string(n) + " bytes for a table of " +
                                          std::to_string(h.layout->size()));
}

void DoRetrieve(Handle& h, char* out) {
  StopIfNotCurrent(h);
  // A cursor standing on the record already has its columns, so they are read from it without a
  // new query, and it is not reset, so the next move can still step on from it.
  if (h.cur.stmt) {
    PackFields(h, h.cur.stmt, 1 + h.KeyCount(), out);
    return;
  }
  sqlite3_stmt* s = nullptr;
  // Without a cursor the record is fetched by its rid. The statement is ended only after packing,
  // because a reset invalidates the blob pointers PackFields reads.
  if (!FetchByRid(h, h.rid, &s)) Raise(kErrNoCurrentRecord, "the current record is gone");
  PackFields(h, s, 1 + h.KeyCount(), out);
  StmtDone(s);
}

void DoInsert(Handle& h, const char* bytes) {
  BeginWrite();
  CursorsStopTable(h.table);
  TableInfo& t = *h.table;
  const int n = int(h.fields.size());
  if (!h.insert) {
    // Columns are listed in the order of the fields, to match BindFields. Two fields A and B with
    // engine rids give (A,B,"_rid") and VALUES(?1,?2,?3); without them the rid is left to SQLite.
    std::string cols, params;
    for (int i = 0; i < n; ++i) {
      cols += (i ? "," : "") + Quote(t.cols[size_t(h.fields[size_t(i)].stored)].name);
      params += (i ? ",?" : "?") + std::to_string(i + 1);
    }
    if (t.ownRids) {
      cols += ",\"_rid\"";
      params += ",?" + std::to_string(n + 1);
    }
    h.insert = Prepare("INSERT INTO " + h.db->Obj(t.upper) + "(" + cols + ") VALUES(" + params + ")");
  }
  BindFields(h, h.insert, bytes, false);
  if (t.ownRids) {
    RidHighLoad(h);
    sqlite3_bind_int64(h.insert, n + 1, t.ridHigh + 1);
  }
  int rc = StepWrite(h.insert);
  if (rc != SQLITE_DONE) Fail(rc, "insert");
  t.rows = Rows::Some;
  // The high is raised only after the insert succeeded, so one refused by a unique index uses up
  // no rid.
  if (t.ownRids) {
    ++t.ridHigh;
    t.ridHighNew = true;
  }
}

void DoUpdate(Handle& h, const char* bytes) {
  StopIfNotCurrent(h);
  BeginWrite();
  CursorsStopTable(h.table);
  const int n = int(h.fields.size());
  if (!h.update) {
    // For a narrow string the SET compares the stored beginning with the opener's bytes. With
    // "ABCDE" stored and an opener of width 3, writing "ABC" keeps "ABCDE", while writing "ABX"
    // stores "ABX" and two blanks.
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
    // The rid comes after both sets of parameters, at 2n+1, even when no field is narrow; with
    // three fields it is ?7.
    h.update = Prepare("UPDATE " + h.db->Obj(h.table->upper) + " SET " + set + " WHERE \"_rid\"=?" +
                       std::to_string(2 * n + 1));
  }
  BindFields(h, h.update, bytes, true);
  sqlite3_bind_int64(h.update, 2 * n + 1, h.rid);
  int rc = sqlite3_step(h.update);
  // Taken right after the step, before another write on the connection can replace the count. An
  // UPDATE that matches no row still ends with SQLITE_DONE, so only this count shows that the
  // record is gone.
  int changed = sqlite3_changes(E().conn);
  StmtDone(h.update);
  if (rc != SQLITE_DONE) Fail(rc, "update");
  if (changed == 0) Raise(kErrNoCurrentRecord, "the current record is gone");
  // With narrow strings the CASE may have kept stored bytes the opener never saw, so the key is
  // read back from the table; otherwise the opener's bytes give it without a query.
  if (h.narrowStrings)
    PositionAtRid(h, h.rid);
  else
    h.key = KeyOfRecord(h, bytes);
}

void DoDelete(Handle& h) {
  StopIfNotCurrent(h);
  BeginWrite();
  CursorsStopTable(h.table);
  // The deleted rid stays given: the highest one is known before it goes.
  if (h.table->ownRids) RidHighLoad(h);
  if (!h.remove) h.remove = Prepare("DELETE FROM " + h.db->Obj(h.table->upper) + " WHERE \"_rid\"=?1");
  sqlite3_bind_int64(h.remove, 1, h.rid);
  int rc = sqlite3_step(h.remove);
  int changed = sqlite3_changes(E().conn);
  StmtDone(h.remove);
  if (rc != SQLITE_DONE) Fail(rc, "delete");
  if (changed == 0) Raise(kErrNoCurrentRecord, "the current record is gone");
  // The deleted record may have been the last one, so what was known no longer holds.
  h.table->rows = Rows::Unknown;
  // The remembered rid and key still name the deleted record; the seek starts from them and moves
  // the position on to its successor.
  SeekAfterPosition(h);
}


}  // namespace db::internal
