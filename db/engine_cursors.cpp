// Positions and moves: every move, seek and step is one index seek of a
// slot statement from the remembered key and rid, continued through the
// cursor's phases while nothing is written in between.
#include <sqlite3.h>

#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "db/engine_internal.h"
#include "platform/errors.h"

namespace db::internal {

using platform::Raise;

// Keeps a table's position as a remembered key and rid, and turns a move into a list of phases,
// statements tried one after another until one yields a record. CursorStart resets the list, the
// move adds phases and copies the starting key to the anchor, and CursorStep binds, steps and
// makes a found row the new position. The statement stays open after a row, so a further step goes
// on from there. When the phases run out, LandAtEnd puts the position before the first or after
// the last record.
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

// Handles open on the same table share one TableInfo, so comparing pointers finds them; cursors on
// other tables keep running.
void CursorsStopTable(const TableInfo* t) {
  for (auto& h : E().handles)
    if (h && h->table == t) CursorStop(*h);
}

namespace {

// The blob is bound without a copy, so its bytes must stay unchanged until the statement is done.
// BindPhase therefore binds from the anchor, not from h.key, which TakePosition overwrites at each
// row.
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
      // SQLite gives a null pointer for a zero-length blob, and its memory lasts only until the
      // next step or reset, hence the copy.
      v.b.assign(p ? p : "", p ? size_t(n) : 0);
    } else {
      v.blob = false;
      v.i = sqlite3_column_int64(s, i + 1);
    }
  }
  h.pos = Pos::On;
  h.empty = false;
  h.table->rows = Rows::Some;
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
    // Level slots come in groups of k, one per key length: with k = 3, level 4 gives 4 % 3 + 1 = 2
    // keys. A table's own order has k = 0 but uses no level slot, so nothing divides by zero.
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

}  // namespace

bool CursorStep(Handle& h) {
  Cursor& c = h.cur;
  for (;;) {
    if (c.stmt) {
      int rc = sqlite3_step(c.stmt);
      if (rc == SQLITE_ROW) {
        TakePosition(h, c.stmt);
        return true;
      }
      // The cursor lets go of the statement before StmtDone and Fail, so an error leaves no
      // finished statement to be stepped again.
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

namespace {

bool TableEmpty(Handle& h) {
  TableInfo& t = *h.table;
  if (t.rows == Rows::Unknown) {
    if (!h.any) h.any = Prepare("SELECT 1 FROM " + h.db->Obj(t.upper) + " LIMIT 1");
    int rc = sqlite3_step(h.any);
    StmtDone(h.any);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(rc, "read");
    t.rows = rc == SQLITE_ROW ? Rows::Some : Rows::None;
  }
  return t.rows == Rows::None;
}

}  // namespace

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

// With two key columns at key (5, 7), rid 12, the probe binds 5, 7, 12 for records sharing the
// whole key, then SlotGt(2, 2) binds 5, 7 and SlotGt(2, 1) binds 5. Going from the longest prefix
// to the shortest keeps the records in index order.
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

// On true the statement still stands on the record and the caller must end it with StmtDone; on
// false it is already done.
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

namespace {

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
      // A short string is no prefix search: "AB" for a column of width 5 becomes AB and three
      // blanks.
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

}  // namespace

void DoSeek(Handle& h, const Keys& keys, SeekKind kind) {
  std::vector<Val> vals = KeysToVals(h, keys);
  const int k = h.KeyCount();
  const int m = int(vals.size());
  if (kind == SeekKind::Greater)
    CursorStart(h, true, {});
  else
    CursorStart(h, true, {SlotPrefix(m)});
  // Only the m keys given count: one key on a three-column index adds the single phase SlotGt(3,
  // 1).
  for (int j = m; j >= 1; --j) CursorAddPhase(h, SlotGt(k, j));
  h.cur.anchor = std::move(vals);
  bool found;
  if (kind == SeekKind::Equal) {
    // A miss shows in the equal keys alone; the phases after them only go on
    // from a record found.
    const int phases = h.cur.count;
    h.cur.count = 1;
    found = CursorStep(h);
    h.cur.count = phases;
  } else {
    found = CursorStep(h);
  }
  if (!found) LandAtEnd(h, Pos::Eof);
}

}  // namespace db::internal
