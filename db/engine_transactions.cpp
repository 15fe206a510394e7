// Transactions and hooks: one transaction from the first operation after a
// commit point to the next (the idle hook at every wait for input, a close,
// a hand-over, a normal end), the connection that lives while any file is
// needed, and the end of the program: commit and hand over, or roll back.
#include <sqlite3.h>

#include <string>

#include "db/engine_internal.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/session.h"

namespace db::internal {

using platform::Raise;

// Does nothing inside a transaction. Otherwise cached row state and cursors go first, since the
// file may have changed between transactions.
void Begin() {
  if (InTransaction()) return;
  TransactionForget(true);
  CursorsStopAll();
  Exec("BEGIN");
}

// With ended false, as when a savepoint is undone, only the row state is dropped; ridHigh and
// ridHighNew last until the transaction ends.
void TransactionForget(bool ended) {
  for (auto& d : E().dbs)
    for (auto& [upper, t] : d->tables) {
      t->rows = Rows::Unknown;
      if (ended) {
        t->ridHigh = -1;
        t->ridHighNew = false;
      }
    }
}

void BeginWrite() { Begin(); }

void DoCommit() {
  Engine& e = E();
  if (!e.conn) return;
  CursorsStopAll();
  if (InTransaction()) {
    try {
      platform::FaultPoint("Commit");
      // Runs before COMMIT, so that what it writes becomes durable together with the rows or not
      // at all.
      RidHighsWrite();
    } catch (const platform::BasicError&) {
      sqlite3_exec(e.conn, "ROLLBACK", nullptr, nullptr, nullptr);
      // Prune returns at once inside a transaction, so the rollback has to come first.
      Prune();
      throw;
    }
    int rc = sqlite3_exec(e.conn, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      // Whole or nothing: what could not be made durable is dropped.
      std::string msg = sqlite3_errmsg(e.conn);
      // After some errors SQLite has already rolled back, while after a busy error the transaction
      // is still open. The message was copied first because this call would replace it.
      if (InTransaction()) sqlite3_exec(e.conn, "ROLLBACK", nullptr, nullptr, nullptr);
      Prune();
      Raise(ErrorNumberOf(rc), "commit: " + msg);
    }
  }
  TransactionForget(true);
  Prune();
}

void DoRollback() {
  Engine& e = E();
  if (!e.conn) return;
  TransactionForget(true);
  CursorsStopAll();
  if (InTransaction()) sqlite3_exec(e.conn, "ROLLBACK", nullptr, nullptr, nullptr);
}

Savepoint::Savepoint() {
  // Outside a transaction, SAVEPOINT would open one itself and its RELEASE would commit, so a real
  // BEGIN must come first.
  BeginWrite();
  Exec("SAVEPOINT op");
}

Savepoint::~Savepoint() {
  if (!done_ && InTransaction()) {
    TransactionForget(false);
    // ROLLBACK TO undoes the changes but leaves the savepoint on the stack; RELEASE then removes
    // it. The plain calls ignore errors, where Exec would throw out of a destructor.
    sqlite3_exec(E().conn, "ROLLBACK TO op", nullptr, nullptr, nullptr);
    sqlite3_exec(E().conn, "RELEASE op", nullptr, nullptr, nullptr);
  }
}

void Savepoint::Release() {
  Exec("RELEASE op");
  // Set only after RELEASE succeeded, so a failed release is still undone by the destructor.
  done_ = true;
}

namespace {

void OnIdle() {
  Engine& e = E();
  if (!e.conn) return;
  DoCommit();
}

// Settles the transaction before closing anything. Errors are swallowed here so that the remaining
// handles and the connection are still closed.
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
      // Runs even when platform::Close raised, so the engine's side of the number is closed too.
      CloseHandle(n, e.handles[n].get());
    }
  e.quietClose = false;
  ConnectionClose();
  // Should the process go on (a hand-over that failed), the tables come back.
  e.restored = !normal;
}

// A nonzero id means registered, so repeated calls add each hook once.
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

}  // namespace

void ConnectionOpen(const std::string& host) {
  Engine& e = E();
  sqlite3* c = nullptr;
  int rc = sqlite3_open_v2(host.c_str(), &c, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a connection even when the open fails. Its message is copied
    // before it is closed.
    std::string msg = c ? sqlite3_errmsg(c) : "open";
    sqlite3_close_v2(c);
    Raise(ErrorNumberOf(rc), host + ": " + msg);
  }
  sqlite3_extended_result_codes(c, 1);
  // A locked database is retried for up to 2000 ms before SQLITE_BUSY comes back.
  sqlite3_busy_timeout(c, 2000);
  sqlite3_db_config(c, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(c, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_set_authorizer(c, Authorize, nullptr);
  e.conn = c;
  HooksAdd();
}

void ConnectionClose() {
  Engine& e = E();
  // Statements are finalized first, because sqlite3_close_v2 keeps the connection alive until its
  // last statement is gone.
  for (auto& h : e.handles)
    if (h) FinalizeHandle(*h);
  if (e.conn) sqlite3_close_v2(e.conn);
  e.conn = nullptr;
  e.dbs.clear();
  HooksRemove();
}

void Prune() {
  Engine& e = E();
  // SQLite refuses DETACH inside a transaction, so pruning waits until it has ended.
  if (!e.conn || InTransaction()) return;
  bool anyOpen = false;
  for (auto& d : e.dbs) anyOpen = anyOpen || d->openTables > 0 || d->pins > 0;
  if (!anyOpen) {
    ConnectionClose();
    return;
  }
  for (size_t i = 0; i < e.dbs.size();) {
    Database& d = *e.dbs[i];
    // SQLite cannot detach "main", so the host database stays until the whole connection closes.
    if (d.openTables == 0 && d.pins == 0 && d.schema != "main") {
      int rc = sqlite3_exec(e.conn, ("DETACH DATABASE " + d.q).c_str(), nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK) {
        // The next entry slides into place i, so i is not advanced. If DETACH fails, the entry
        // stays and a later Prune tries again.
        e.dbs.erase(e.dbs.begin() + long(i));
        continue;
      }
    }
    ++i;
  }
}

}  // namespace db::internal
