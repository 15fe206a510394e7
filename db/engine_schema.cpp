// Schema: a database file's catalogue, loading a table from it, creating a
// table, matching an opener's layout to the stored columns and widening the
// stored strings for a wider opener.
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

constexpr int32_t kApplicationId = 0x51455644;  // "QEVD"
constexpr int kFormatVersion = 1;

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

}  // namespace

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

std::unique_ptr<TableInfo> TableInfoOf(const std::string& dbPath, const std::string& table, Database** dOut) {
  Database* d = DatabaseFor(dbPath, false);
  *dOut = d;
  const std::string upper = NameUpper(table);
  if (TableInfo* t = TableFindOpen(*d, upper)) return std::make_unique<TableInfo>(*t);
  return TableLoad(*d, upper);
}

}  // namespace db::internal
