// The ISAM engine the programs keep their tables in: tables opened by name
// from a database file under a file number, read and written record by
// record in the order of a named index.
//
// Storage: each database file (SUI.DAT, TOU.DAT) is one SQLite database,
// a table per table (an INTEGER PRIMARY KEY "_rid" keeps the insertion order
// and is never given twice, the engine keeping its high-water mark), an index
// per index. Integers and amounts are stored
// as integers, strings as blobs of the column's stored width (the widest
// width any opener used), array columns as one blob of their packed values.
// Blobs compare as unsigned bytes, so strings order as the value padded with
// blanks, and zero bytes stay distinct from blanks. A new file is made whole
// beside its place and then takes its name; an existing one is taken only
// when its header says it is one of this system's, and a file refused is
// left exactly as it was. Every stored value is checked against its column
// when it is read.
//
// Durability: one connection holds every open database file (the first as
// main, the others attached), in rollback-journal mode with synchronous=FULL.
// Operations run in one transaction from the first after a commit point to
// the next: the next wait for input (an idle hook), FileClose, a hand-over, a
// normal end; an error that ends the program rolls it back. One commit covers
// every file (SQLite's super-journal), so a kill or a power cut keeps all or
// nothing of what the program did since it last waited for the operator.
// Creating or deleting a table or an index (and a wider opener widening a
// table) commits at once, so that what the engine knows of the tables never
// differs from the files. Rollback journals rather than WAL: after a commit
// each .DAT file is whole by itself, so copying one file, as DOS tools do,
// copies the committed state.
//
// Error numbers (platform/errors.h), with what raises them:
//   10 IndexCreate of an index that exists; 83 IndexSet/IndexDrop of a
//      missing index
//   5  invalid name, seek on the table's own order, wrong number of keys
//   13 record or key not of the opener's layout; a stored column's type
//      differs from the layout's (same names)
//   52 file number outside 1-24 or not open; 54 the number holds another file
//   55 file number in use; TableDelete of a table that is open
//   61 disk full; 70 write-protected file (no write permission bits, as
//      the DOS layer judges it, for root too) or directory; 72 disk I/O
//      error
//   88 damaged or foreign file: not an SQLite file of this system, a stored
//      value outside its column's type or range, a catalogue entry outside
//      what a layout can hold
//   90 a file in use: another process holds a lock that the operation or
//      the commit needs (the engine waits up to 2 s for it to go)
//   84 the stored columns are not the layout's (names or number differ);
//      IndexCreate on an unknown or array column
//   75 a database path that names a directory; 7 out of memory
//   85 record operation with no current record
//   86 duplicate value in a unique index (insert, update, IndexCreate)
//
// Fault points (platform::FaultInject): every operation below under its own
// name ("TableOpen", "SeekEqual", "RecordInsert", ...), and "Commit" at every
// commit of pending work (the one at each wait for input included); a
// commit that fails drops what was pending.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "db/layout.h"
#include "db/money.h"

namespace db {

constexpr int kErrNoCurrentRecord = 85;
constexpr int kErrDuplicateValue = 86;
constexpr int kFileNoMax = 24;

// A seek key: an integer for an integer column, an amount for a Money column,
// a string for a string column (cut or padded with blanks to its width).
using Key = std::variant<int16_t, int32_t, Money, std::string>;
using Keys = std::vector<Key>;

// Opens (and when missing creates) the table in the database file named by a
// DOS path (DataPath + "SUI.DAT"), under a file number 1-24. The layout must
// outlive the open; its columns are found in the stored table by name. The
// table's own order is current and its first record.
void TableOpen(const std::string& dbPath, const std::string& table, int fileNo, const RecordLayout& layout);
// CLOSE: one file number, or every open file (tables and sequential files)
// for 0 or no number. Commits what is pending.
void FileClose(int fileNo = 0);
void FileClose(std::initializer_list<int> fileNos);

// Makes the index current ("" = the table's own order) and its first record.
void IndexSet(int fileNo, const std::string& index);
// The current index's name as it was created; "" for the table's own order.
std::string IndexCurrent(int fileNo);
void IndexCreate(int fileNo, const std::string& index, bool unique, const std::vector<std::string>& columns);
// Dropping the current index leaves the table's own order current, at the
// same record.
void IndexDrop(int fileNo, const std::string& index);
// Removes a table that no file number has open; a missing table is no error.
void TableDelete(const std::string& dbPath, const std::string& table);

// Fewer keys than the index has columns match as a prefix; a miss leaves
// TableEof true.
void SeekEqual(int fileNo, const Keys& keys);
void SeekGreaterOrEqual(int fileNo, const Keys& keys);
void SeekGreater(int fileNo, const Keys& keys);
void MoveFirst(int fileNo);
void MoveLast(int fileNo);
// From before the first record MoveNext goes to the first; past the end it
// stays there (MovePrevious likewise at the other end).
void MoveNext(int fileNo);
void MovePrevious(int fileNo);

// Records have the opener's record length (else 13). A record without a
// layout takes the opener's.
void RecordRetrieve(int fileNo, Record& record);
Record RecordRetrieve(int fileNo);
void RecordRetrieve(int fileNo, std::string& bytes);
// The position stays where it was.
void RecordInsert(int fileNo, const Record& record);
void RecordInsert(int fileNo, const std::string& bytes);
// The position follows the record to its new place.
void RecordUpdate(int fileNo, const Record& record);
void RecordUpdate(int fileNo, const std::string& bytes);
// The record after the deleted one becomes current.
void RecordDelete(int fileNo);

// -1 when the position is before the first (after the last) record, else 0;
// both are -1 when the table was found empty.
int TableBof(int fileNo);
int TableEof(int fileNo);

// The layout a file number was opened with.
const RecordLayout& TableLayout(int fileNo);
bool TableIsOpen(int fileNo);

// Commits what is pending now (the idle hook does it at every wait).
void Commit();
// Drops what is pending since the last commit.
void Rollback();

// Tables a program left open when it handed over are reopened under their
// numbers, index and position. Runs by itself at the first engine call of a
// process; a program that may close files before that calls it at start.
void InheritedTablesRestore();

// Closes everything without committing and forgets all state (tests).
void EngineReset();

// What the stored table looks like (tools): its columns at their stored
// widths, its indexes, the tables of a database file. Raises 53 for a
// missing file; an empty layout for a missing table.
struct IndexDef {
  std::string name;
  bool unique = false;
  std::vector<std::string> columns;
};
RecordLayout StoredLayout(const std::string& dbPath, const std::string& table);
std::vector<IndexDef> StoredIndexes(const std::string& dbPath, const std::string& table);
std::vector<std::string> StoredTables(const std::string& dbPath);

// Work the statements have done since the last call (tests prove that moves
// are seeks: sorts must stay 0 and steps per move bounded).
struct EngineCounters {
  uint64_t vmSteps = 0;
  uint64_t sorts = 0;
  uint64_t statements = 0;
};
EngineCounters EngineCountersTake();

}  // namespace db
