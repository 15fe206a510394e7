// The journal index repair, what VENDOSK runs when it is started: for books
// whose journal no longer opens because the books outside left their
// secondary indexes on GENKIN of TOU.DAT, it removes those nine indexes and
// lists each (removed, or not there), then hands over to the main menu.
//
// What a user and the books may rely on:
// - The directory of TOU.DAT comes from line 1 of QEV.DER or is typed (outer
//   blanks removed); either is refused, with nothing opened or made, unless
//   it names an existing TOU.DAT (a directory is typed with its final "\").
//   Esc at the refusal ends the program at once.
// - Each removal is committed at once; an index that is not there is
//   listed as such and the next one is tried.
// - A write-protected file or a drive that is not ready is told, and any
//   key but Esc tries again from the directory (everything opened so far
//   closed); an engine that is not there, damaged books and any other error
//   are told (the last with its number) and end the repair.
// - The end closes everything and hands over to QEV.EXE when it is in the
//   current directory, with DataPath set to line 4 of QEV.DER unless that is
//   empty; otherwise the program says so and ends, status 0 (1 when an error
//   ended the repair).
#pragma once

namespace vendosk {

[[noreturn]] void RepairRun();

}  // namespace vendosk
