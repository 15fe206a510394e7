// MS-DOS as the programs see it: drives mapped to host directories, "\" paths
// found without regard to case and reported in upper case, file numbers,
// sequential files, directory listings, devices and the command interpreter.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Drive map. Drive letters 'A'..'Z'; the host directory must exist.
void DriveMap(char drive, const std::string& hostDir);
void ChDrive(char drive);
void ChDir(const std::string& dosPath);
std::string CurDir();  // "C:\QEV"
// The current directory of one drive, "A:\" at its root. Raises 68 for an
// unmapped drive.
std::string CurDir(char drive);
// The absolute form of a DOS path: drive, "." and ".." applied, every
// directory spelt as the directory holds it (upper case), "C:\" for a root.
// The directories must exist (76), the last part need not.
std::string FullPath(const std::string& dosPath);
// The DOS path of the program directory, where ProgramChain finds programs.
void ProgramDirSet(const std::string& dosPath);
std::string ProgramDir();

// Operations tests can fail through FaultInject: "DosOpen", "LineInput",
// "InputField", "ReadBytes", "PrintTo", "DirList", "Kill", "NameAs", "MkDir",
// "RmDir", "ChDir", "HostPath", "FileCopy", "FileCopyCommit", "FileMove",
// "FileMoveDelete", "DirListing".
//
// The host path of a DOS path (drive, ".." and ".", case-insensitive lookup of
// every part). The last part need not exist when forCreate is set (a new
// name is made upper case). Raises 68 for an unmapped drive, 76 for a
// missing directory, 53 for a missing file, 64 for a bad name (wild cards
// included), 75 for a symbolic link that leaves the drive's root.
std::string HostPath(const std::string& dosPath, bool forCreate = false);
bool FileExists(const std::string& dosPath);
// Whether two DOS paths name one existing host file: the same file found
// through another case, "." and "..", another drive mapped onto the same
// directory, or a link. False when either is missing or no file.
bool DosSameFile(const std::string& a, const std::string& b);

// File numbers 1..255, shared by sequential files, devices and the tables of
// the ISAM engine. Whatever holds a number implements Close.
class OpenFile {
 public:
  virtual ~OpenFile() = default;
  virtual void Close() = 0;
};
int FreeFile();
// Takes a number for an opener of its own (the engine's tables). Raises 55
// when the number is in use, 52 when it is out of range.
void FileSlotClaim(int fileNo, std::unique_ptr<OpenFile> file);
OpenFile* FileSlot(int fileNo);
// CLOSE: one number, or every open file when fileNo is 0.
void Close(int fileNo);
void CloseAll();

enum class OpenMode { Input, Output, Append, Binary };
// OPEN ... FOR mode AS #fileNo. Device names "PRN" (also "LPT1"), "NUL" and
// "MS$KANJI" (while the input front end is present) open devices in any
// directory and with any extension; "ATOKF%%%" is never there. Raises 53 for
// a missing file in Input mode, 55 (number in use, or the file open for
// writing elsewhere), 52, 70 (write-protected: no write permission bits),
// 75 (a directory), 76. Text input ends at a Ctrl-Z.
void Open(const std::string& dosPath, OpenMode mode, int fileNo);
bool Eof(int fileNo);
// LINE INPUT #: one line without its CR LF.
std::string LineInput(int fileNo);
// INPUT #: one field (comma or line end separated).
std::string InputField(int fileNo);
// INPUT # into a numeric variable: blanks, tabs and line ends before the
// item are skipped; the item ends at a blank, a tab, a comma or a line end
// (so "650,000" reads 650) and is read as Val reads it, 0 when it holds no
// number. Raises 62 at the end of the file. Fault point "InputField".
double InputNumber(int fileNo);
// PRINT #: bytes as given (add "\r\n" for a line end).
void PrintTo(int fileNo, const std::string& bytes);
std::string ReadBytes(int fileNo, size_t count);
int64_t Lof(int fileNo);
// IOCTL$ read of a device (the input front end's entry point).
std::string IoctlRead(int fileNo);

struct DirEntry {
  std::string name;  // upper case, "NAME.EXT"
  bool directory = false;
  int64_t size = 0;
  int64_t modified = 0;  // seconds since 1970, local time of the host
};
// Matches of a pattern with wild cards (* and ?, DOS style) in one directory,
// directories included ("." and ".." not), one entry per upper-case name, in
// name order. No match is an empty list; a missing directory raises 76.
// Without sizes, size and modified are 0 and the list costs one read of the
// directory (not a look at every entry).
std::vector<DirEntry> DirList(const std::string& dosPattern, bool withSizes = true);
// KILL: wild cards delete every matching file; none raises 53.
void Kill(const std::string& dosPath);
void NameAs(const std::string& from, const std::string& to);
void MkDir(const std::string& dosPath);
void RmDir(const std::string& dosPath);
int64_t FreeDiskSpace(char drive);

// One 8.3 name: 1-8 bytes, optionally a dot and 1-3 bytes, no separator,
// drive colon, wild card, blank or byte DOS refuses, every double-byte
// character whole (a trail byte 5Ch is no separator).
bool ShortNameValid(const std::string& name);

// COPY of one file. to is a file, or an existing directory that takes the
// file under its own name. The bytes go into a temporary file in the target
// directory, are read back and compared, and only then renamed over the
// target: an interrupted or failed copy leaves the target as it was and no
// temporary file behind. A copy onto itself does nothing. Raises 53 for a
// missing source, 76, 70 (a write-protected target or drive), 61, 75 (the
// target a directory's own name), 57 when the bytes read back differ.
// Fault points "FileCopy" (before anything is written) and "FileCopyCommit"
// (the temporary file written, before the rename).
void FileCopy(const std::string& from, const std::string& to);
// FileCopy, then the source deleted: at every moment the file is whole in
// the source, or in the target (and maybe still in the source). Fault
// points "FileMove" (first), FileCopy's, "FileMoveDelete" (copied, before
// the delete).
void FileMove(const std::string& from, const std::string& to);

// The lines the command interpreter's DIR writes for a directory, without
// a file being written (so a write-protected drive lists too):
//   line 1  " ドライブ A: のボリュームラベルはありません"
//   line 2  empty
//   line 3  " ディレクトリは " + FullPath(dir): trimmed, the path from byte 16
//   line 4  empty
//   then one line per entry: columns 1-8 the name padded with blanks, 10-12
//   the extension, 14-18 "<DIR>" for a directory (nothing more: sizes and
//   dates would cost a look at every entry); "." and ".." first below a
//   root; only names ShortNameValid takes, in name order;
//   last a total line that begins with a blank: the number of files.
// Raises 68 for an unmapped drive, 76 for a missing directory. Fault point
// "DirListing".
std::vector<std::string> DirListingLines(const std::string& dosDir);

// Where the last part of a DOS path starts: after its last "\", "/" or the
// drive's colon (a trail byte 5Ch is no separator); 0 when it has none.
size_t DosLastPartStart(const std::string& dosPath);

// A DOS name as this layer reports it: ASCII letters upper case, Shift-JIS
// characters untouched.
std::string DosUpper(const std::string& sjis);
// Closes every file number and every DOS handle without raising (tests,
// program start).
void DosReset();

// Hand-over: the sequential files and devices a program leaves open travel to
// the next program (number, file, mode, position) in the machine and are
// reopened there under their numbers, positioned as they were; an Output file
// is not emptied again. ProgramChain writes them before the exec, Boot
// reopens them. A file that cannot come back (removed meanwhile, or more than
// the block holds) stays closed: its number raises 52.
void DosFilesHandOver();
void DosFilesRestore();

}  // namespace platform
