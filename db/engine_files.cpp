// Database files: attaching a file to the connection, a new file made whole
// before it takes its name, the identity of a file read from its header
// before SQLite touches it, and write protection judged from the file's
// permission bits, as the DOS layer judges it.
//
// A file that is refused (not a database of this system, damaged, too short
// to be one) is left exactly as it was: nothing of it is opened for writing
// and no pragma runs on it.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "db/engine_internal.h"
#include "platform/dos.h"
#include "platform/errors.h"

namespace db::internal {

using platform::Raise;

namespace {

constexpr uint32_t kApplicationId = 0x51455644;  // "QEVD"
constexpr int kFormatVersion = 1;

// The first 100 bytes of an SQLite file are its header: the magic string,
// and at 68 the application id (big-endian) that every file of ours carries.
void IdentityCheck(const std::string& host, const std::string& dosPath) {
  unsigned char header[100];
  int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) platform::RaiseHostError(errno, platform::kErrFileNotFound, dosPath);
  ssize_t n;
  do n = ::pread(fd, header, sizeof header, 0);
  while (n < 0 && errno == EINTR);
  int err = errno;
  ::close(fd);
  if (n < 0) platform::RaiseHostError(err, platform::kErrFileNotFound, dosPath);
  if (n != ssize_t(sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0)
    Raise(platform::kErrDatabaseDamaged, dosPath + ": damaged, not a database file");
  uint32_t id = uint32_t(header[68]) << 24 | uint32_t(header[69]) << 16 | uint32_t(header[70]) << 8 | header[71];
  if (id != kApplicationId) Raise(platform::kErrDatabaseDamaged, dosPath + ": not a database of this system");
}

void DirectorySync(const std::filesystem::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A new file with the engine's catalogue, built under a name of its own in
// the same directory and linked into place, so that a kill or a full disk
// leaves no file half made under the real name. Another process making the
// file first wins: its file is then checked as any existing one.
void DatabaseFileCreate(const std::string& host, const std::string& dosPath) {
  const std::filesystem::path final(host);
  const std::string temp =
      (final.parent_path() / (".qev-new-" + final.filename().string() + "-" + std::to_string(::getpid()))).string();
  auto removeTemp = [&] {
    ::unlink(temp.c_str());
    ::unlink((temp + "-journal").c_str());
  };
  removeTemp();
  sqlite3* c = nullptr;
  int rc = sqlite3_open_v2(temp.c_str(), &c, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  const std::string sql =
      "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; BEGIN;"
      "CREATE TABLE _qev_tables(upper TEXT PRIMARY KEY, name TEXT NOT NULL);"
      "CREATE TABLE _qev_columns(tbl TEXT NOT NULL, pos INTEGER NOT NULL, name TEXT NOT NULL, type INTEGER NOT NULL,"
      " width INTEGER NOT NULL, count INTEGER NOT NULL, PRIMARY KEY(tbl, pos));"
      "CREATE TABLE _qev_indexes(tbl TEXT NOT NULL, upper TEXT NOT NULL, name TEXT NOT NULL, uniq INTEGER NOT NULL,"
      " cols TEXT NOT NULL, PRIMARY KEY(tbl, upper));"
      "PRAGMA application_id=" +
      std::to_string(kApplicationId) + "; PRAGMA user_version=" + std::to_string(kFormatVersion) + "; COMMIT;";
  if (rc == SQLITE_OK) rc = sqlite3_exec(c, sql.c_str(), nullptr, nullptr, nullptr);
  const std::string msg = c ? sqlite3_errmsg(c) : "open";
  sqlite3_close_v2(c);
  if (rc != SQLITE_OK) {
    removeTemp();
    Raise(ErrorNumberOf(rc), dosPath + ": " + msg);
  }
  if (::link(temp.c_str(), host.c_str()) != 0 && errno != EEXIST) {
    // A file system without hard links: the name is still free (checked
    // just before), so a rename takes it.
    if (::rename(temp.c_str(), host.c_str()) != 0) {
      int err = errno;
      removeTemp();
      platform::RaiseHostError(err, platform::kErrPathNotFound, dosPath);
    }
  }
  removeTemp();
  DirectorySync(final.parent_path());
}

Database* DatabaseFind(const std::string& canonical) {
  for (auto& d : E().dbs)
    if (d->host == canonical) return d.get();
  return nullptr;
}

Database* DatabaseOfSchema(const char* schema) {
  if (!schema) return nullptr;
  for (auto& d : E().dbs)
    if (d->schema == schema) return d.get();
  return nullptr;
}

std::string Canonical(const std::string& host) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(host, ec);
  return ec ? host : p.string();
}

// The stored catalogue is the engine's own: any other file was refused by
// its header already, and this holds the file to the same.
void DatabaseCheck(Database& d) {
  Query q("PRAGMA " + d.q + ".application_id");
  if (!q.Row() || uint32_t(q.ColInt(0)) != kApplicationId)
    Raise(platform::kErrDatabaseDamaged, d.host + ": not a database of this system");
}

}  // namespace

int Authorize(void*, int action, const char* a1, const char*, const char* schema, const char*) {
  switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW: break;
    case SQLITE_ALTER_TABLE: schema = a1; break;
    default: return SQLITE_OK;
  }
  Database* d = DatabaseOfSchema(schema);
  return d && d->writeProtected ? SQLITE_DENY : SQLITE_OK;
}

Database* DatabaseFor(const std::string& dosPath, bool create) {
  std::string host = platform::HostPath(dosPath, create);
  std::string canonical = Canonical(host);
  if (Database* d = DatabaseFind(canonical)) return d;
  struct stat st {};
  bool exists = ::stat(canonical.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) Raise(platform::kErrPathAccess, dosPath);
  if (exists) {
    IdentityCheck(canonical, dosPath);
  } else {
    DatabaseFileCreate(canonical, dosPath);
    if (::stat(canonical.c_str(), &st) != 0) Raise(platform::kErrDiskMedia, dosPath);
    IdentityCheck(canonical, dosPath);
  }
  Engine& e = E();
  auto d = std::make_unique<Database>();
  d->host = canonical;
  // The write-protect attribute is the file's mode bits, so that it holds for
  // root as well.
  d->writeProtected = (st.st_mode & 0222) == 0;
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
    DatabaseCheck(*raw);
    if (!raw->writeProtected) Exec("PRAGMA " + raw->q + ".journal_mode=DELETE");
    Exec("PRAGMA " + raw->q + ".synchronous=FULL");
  } catch (...) {
    raw->pins--;
    DoRollback();
    Prune();
    throw;
  }
  raw->pins--;
  return raw;
}

}  // namespace db::internal
