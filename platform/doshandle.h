// DOS file handles (INT 21h 3Ch, 3Dh, 3Eh, 3Fh, 40h, 42h): files read and
// written as plain bytes, with no line ends, no Ctrl-Z end and no BASIC file
// number. Paths are DOS paths resolved as HostPath does (drives, ".", "..",
// any case, links only inside the drive).
//
// What a caller may rely on:
//   - HandleOpen never creates a file and, with HandleAccess::Read, never
//     changes one (its size, contents and time stay as they were).
//   - HandleRead returns how many bytes it read: the count asked for, fewer
//     only at the end of the file, 0 at (or past) the end. It never raises
//     for the end of a file.
//   - HandleSeek works in 64 bits from the start, the current position or the
//     end, and returns the new position; a position past the end is allowed
//     (reads there give 0, a write extends the file).
//   - Handles are numbers from 5 on; a handle belongs to the program that
//     opened it and is closed when that program ends (or hands over).
//   - Writing to handle 1 or 2 (standard output, standard error) is writing
//     to the DOS console (platform/console.h).
//
// Errors are raised as BasicError with these numbers:
//   open:   53 no such file, 76 no such directory, 64 a bad name (wild cards
//           included), 68 a drive that is not there, 75 a directory, a
//           device or a link leaving the drive, 70 a write-protected file
//           opened for writing, 67 too many open handles
//   create: as open, but a missing file is made (and an existing one emptied)
//   read, write, seek, close: 52 a handle that is not open, 54 reading a
//           handle opened for writing only or writing one opened for reading
//           only, 61 the disk is full, 57 any other failure of the host, 5 a
//           seek to a position before the start (the position stays)
// Fault points (FaultInject): "HandleOpen" (open and create), "HandleRead",
// "HandleWrite", "HandleSeek"; the path lookup adds "HostPath".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

enum class HandleAccess : uint8_t { Read = 0, Write = 1, ReadWrite = 2 };  // AL of 3Dh
enum class SeekFrom : uint8_t { Start = 0, Current = 1, End = 2 };        // AL of 42h

int HandleOpen(const std::string& dosPath, HandleAccess access);
// The running program's file as DOS names it to the program (its first
// command-line word): the program directory and the program's name,
// "C:\QEV\NURBAL.EXE"; "" while no program runs.
std::string ProgramFilePath();
// A read-only handle on the running program's own file: the executable
// itself, not the marker of its name that the program directory holds. Raises
// as HandleOpen does (53 when the file cannot be read).
int HandleOpenProgramFile();
int HandleCreate(const std::string& dosPath);
size_t HandleRead(int handle, void* buffer, size_t count);
size_t HandleWrite(int handle, const void* data, size_t count);
int64_t HandleSeek(int handle, int64_t offset, SeekFrom from);
void HandleClose(int handle);
// Closes every handle without raising (program end, tests).
void HandleCloseAll();

}  // namespace platform
