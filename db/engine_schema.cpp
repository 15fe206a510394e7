// Schema: loading a table from its file's catalogue, creating a table,
// matching an opener's layout to the stored columns and widening the stored
// strings for a wider opener.
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "db/engine_internal.h"
#include "platform/dos.h"
#include "platform/errors.h"

namespace db::internal {

using platform::Raise;

namespace {

// Catalogue numbers are integers within what a layout can hold (Column's
// widths and counts are 16-bit); anything else is a damaged file, refused
// before a record buffer is sized from it.
constexpr int64_t kWidthMax = 65535, kCountMax = 65535, kIndexColumnsMax = 16;

[[noreturn]] void Damaged(const std::string& table, const std::string& what) {
  Raise(platform::kErrDatabaseDamaged, table + ": damaged catalogue (" + what + ")");
}

int64_t CatalogueInt(Query& q, int col, int64_t lo, int64_t hi, const std::string& table, const char* what) {
  // SQLite would convert a text or NULL to a number silently, so the stored type is tested before
  // the value.
  if (sqlite3_column_type(q.get(), col) != SQLITE_INTEGER) Damaged(table, what);
  int64_t v = q.ColInt(col);
  if (v < lo || v > hi) Damaged(table, what);
  return v;
}

// The one width a numeric type may have; 0 means the type is a string, whose width is free.
int FixedWidth(ColumnType type) {
  switch (type) {
    case ColumnType::Int16: return 2;
    case ColumnType::Int32: return 4;
    case ColumnType::Money: return 8;
    case ColumnType::String: break;
  }
  return 0;
}

// "2,0,5": stored column positions in key order.
std::vector<int> IndexColumns(const std::string& text, size_t columns, const std::string& table) {
  // With six columns, "2,0,5" gives 2, 0, 5. An empty text or a trailing comma leaves an empty
  // piece and is refused.
  std::vector<int> out;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // Digits only, because std::stoul would also accept leading blanks and a sign; at most five of
    // them, so it cannot overflow.
    if (piece.empty() || piece.size() > 5 || piece.find_first_not_of("0123456789") != std::string::npos)
      Damaged(table, "index columns");
    size_t pos = size_t(std::stoul(piece));
    // Each position must name a loaded column. The limit of sixteen key columns is also the one
    // the phases array of Cursor is sized for.
    if (pos >= columns || out.size() >= size_t(kIndexColumnsMax)) Damaged(table, "index columns");
    out.push_back(int(pos));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

}  // namespace

std::unique_ptr<TableInfo> TableLoad(Database& d, const std::string& upper) {
  Query q("SELECT name FROM " + d.Obj("_qev_tables") + " WHERE upper=?1");
  q.Text(1, upper);
  // A missing table is a normal answer and gives nullptr; a table that is there but wrong raises.
  if (!q.Row()) return nullptr;
  auto t = std::make_unique<TableInfo>();
  t->name = q.ColText(0);
  t->upper = upper;
  // Names reach SQL text and messages: only names the engine could have made.
  if (!PlainName(t->name) || !NameEquals(t->name, upper)) Damaged(upper, "table name");
  Query c("SELECT pos, name, type, width, count FROM " + d.Obj("_qev_columns") + " WHERE tbl=?1 ORDER BY pos");
  c.Text(1, upper);
  while (c.Row()) {
    // The rows come sorted, so each position must equal the number of columns loaded so far.
    // Positions 0 and 2 fail at the second row, where 1 is due, and a repeated one fails too.
    if (CatalogueInt(c, 0, 0, kCountMax, upper, "column position") != int64_t(t->cols.size()))
      Damaged(upper, "column positions");
    StoredColumn sc;
    sc.name = c.ColText(1);
    if (!PlainName(sc.name)) Damaged(upper, "column name");
    sc.type = ColumnType(CatalogueInt(c, 2, 1, 4, upper, "column type"));
    sc.width = int(CatalogueInt(c, 3, 1, kWidthMax, upper, "column width"));
    sc.count = int(CatalogueInt(c, 4, 1, kCountMax, upper, "column count"));
    const int fixed = FixedWidth(sc.type);
    // A number must have its type's own width and may repeat; a string may have any width but not
    // repeat. An Int16 of width 4 and a string with count 2 are both refused.
    if ((fixed && sc.width != fixed) || (!fixed && sc.count != 1)) Damaged(upper, "column " + sc.name);
    for (const StoredColumn& other : t->cols)
      if (NameEquals(other.name, sc.name)) Damaged(upper, "a column twice");
    t->cols.push_back(sc);
  }
  if (t->cols.empty()) Damaged(upper, "no columns");
  // Asked first because selecting from a table the file does not have would fail. Without the
  // table, or without a row in it, ownRids stays false and DoInsert leaves the rid to SQLite.
  if (RidsTableExists(d)) {
    Query r("SELECT high FROM " + d.Obj("_qev_rids") + " WHERE tbl=?1");
    r.Text(1, upper);
    if (r.Row()) {
      // The value is only checked here, not kept: ridHigh stays at -1 until RidHighLoad reads it
      // in the transaction that needs it.
      CatalogueInt(r, 0, 0, kRidMax, upper, "highest rid");
      t->ownRids = true;
    }
  }
  Query x("SELECT upper, name, uniq, cols FROM " + d.Obj("_qev_indexes") + " WHERE tbl=?1 ORDER BY rowid");
  x.Text(1, upper);
  while (x.Row()) {
    auto ix = std::make_shared<IndexInfo>();
    ix->upper = x.ColText(0);
    ix->name = x.ColText(1);
    if (!PlainName(ix->name) || !NameEquals(ix->name, ix->upper)) Damaged(upper, "index name");
    ix->unique = x.ColInt(2) != 0;
    // The columns have to be loaded before the indexes, as the positions are checked against their
    // number.
    ix->cols = IndexColumns(x.ColText(3), t->cols.size(), upper);
    t->indexes.push_back(ix);
  }
  return t;
}

bool RidsTableExists(Database& d) {
  Query q("SELECT 1 FROM " + d.q + ".sqlite_master WHERE type='table' AND name='_qev_rids'");
  return q.Row();
}

// The Database keeps ownership of the result. A nullptr means only that the table is not open; it
// may still be in the file.
TableInfo* TableFindOpen(Database& d, const std::string& upper) {
  auto it = d.tables.find(upper);
  return it == d.tables.end() ? nullptr : it->second.get();
}

void TableCreate(Database& d, const std::string& name, const RecordLayout& layout) {
  const std::string upper = NameUpper(name);
  // The table and its catalogue rows belong together. An error at any step leaves before Release,
  // so that no table stays behind without its rows.
  Savepoint sp;
  // A file without this table gets it with the next table created in it.
  Exec("CREATE TABLE IF NOT EXISTS " + d.Obj("_qev_rids") + "(tbl TEXT PRIMARY KEY, high INTEGER NOT NULL)");
  {
    // Replaces a row already there under this name, so the count starts at 0 and the first rid is
    // 1.
    Query q("INSERT OR REPLACE INTO " + d.Obj("_qev_rids") + "(tbl, high) VALUES(?1, 0)");
    q.Text(1, upper).Run();
  }
  // An INTEGER PRIMARY KEY is SQLite's own row key, so finding a record by rid needs no further
  // index. Strings and arrays become blobs and single numbers integers, the types PackFields
  // insists on.
  std::string sql = "CREATE TABLE " + d.Obj(upper) + "(\"_rid\" INTEGER PRIMARY KEY";
  for (const Column& c : layout.columns())
    sql += "," + Quote(NameUpper(c.name)) +
           ((c.type == ColumnType::String || c.count > 1) ? " BLOB NOT NULL" : " INTEGER NOT NULL");
  Exec(sql + ")");
  {
    Query q("INSERT INTO " + d.Obj("_qev_tables") + "(upper, name) VALUES(?1, ?2)");
    q.Text(1, upper).Text(2, name).Run();
  }
  // Positions count from 0 without gaps in layout order, as TableLoad requires when it reads them
  // back.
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
    // An Int32 of width 4 with count 10 passes as an array; a string with count 2 or a Money of
    // width 4 does not.
    bool ok = c.count >= 1 && c.width >= 1;
    if (c.type == ColumnType::String) ok = ok && c.count == 1;
    if (c.type == ColumnType::Int16) ok = ok && c.width == 2;
    if (c.type == ColumnType::Int32) ok = ok && c.width == 4;
    if (c.type == ColumnType::Money) ok = ok && c.width == 8;
    if (!ok) Raise(platform::kErrIllegalFunction, "column " + c.name);
    // Comparing with the earlier columns only is enough to meet every pair once.
    for (size_t j = 0; j < i; ++j)
      if (NameEquals(layout.columns()[j].name, c.name)) Raise(platform::kErrIllegalFunction, "column twice: " + c.name);
  }
}

// Maps the layout onto the stored columns: 84 when the names differ, 13 when
// a column's type does; strings of other widths fit.
std::vector<Field> MatchLayout(const TableInfo& t, const RecordLayout& layout) {
  const auto& cols = layout.columns();
  // With equal numbers, and no name twice on either side, finding every layout name below means
  // that no stored column is left over.
  if (cols.size() != t.cols.size()) Raise(platform::kErrTableLayout, t.name + ": other columns");
  // All names are looked up before any type is compared, so a missing column is reported ahead of
  // a wrong type in an earlier one. A layout B, A over stored columns A, B gives 1, 0.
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
    // Only for strings can this differ from the opener's width. Where the opener is wider, it
    // stays smaller until WidenColumns has run.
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
    // The rows are gathered first and the reading query ends with its block, so no read is under
    // way on the table while its rows change. Going from width 3 to 5, "ABC" becomes "ABC" and two
    // blanks.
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
      // SQLite refuses new bindings on a statement that has been stepped and not reset.
      sqlite3_reset(u.get());
    }
    // The width changes in the same savepoint as the values, because PackFields takes a string of
    // any other size than the catalogue's for damage.
    Query m("UPDATE " + d.Obj("_qev_columns") + " SET width=?1 WHERE tbl=?2 AND pos=?3");
    m.Int(1, f.width).Text(2, t.upper).Int(3, f.stored).Run();
    sp.Release();
    // Committed before the structures in memory change, so a failure up to here leaves them with
    // the old width. The commit also ends whatever else the transaction held.
    DoCommit();
    t.cols[size_t(f.stored)].width = f.width;
    for (auto& h : E().handles) {
      if (!h || h->table != &t) continue;
      // Other handles on the table learn the new stored width. One that opened the column at 3
      // when 3 was stored becomes a narrow opener once it is 5.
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
        // DoUpdate prepares it again at its next call. The insert can stay, as its text holds no
        // widths and BindFields pads to storedWidth at each call.
        sqlite3_finalize(h->update);
        h->update = nullptr;
      }
    }
    f.storedWidth = f.width;
  }
}

std::unique_ptr<TableInfo> TableInfoOf(const std::string& dbPath, const std::string& table, Database** dOut) {
  // The false keeps a missing file from being created. The database is handed out even when the
  // table turns out to be missing.
  Database* d = DatabaseFor(dbPath, false);
  *dOut = d;
  const std::string upper = NameUpper(table);
  // An open table is copied from memory, so the caller cannot change the engine's own; only the
  // IndexInfo objects are shared between the two.
  if (TableInfo* t = TableFindOpen(*d, upper)) return std::make_unique<TableInfo>(*t);
  return TableLoad(*d, upper);
}

}  // namespace db::internal
