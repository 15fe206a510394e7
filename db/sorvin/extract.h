// SORVIN, the department journal extraction: copies the journal lines of one
// department from the books in one directory into the journal of the books
// in another, after emptying that journal. It copies GENKIN alone (line
// numbers kept); every other table of both data sets stays as it is. Output
// is plain lines, one after the other; typed lines and single keys answer.
//
// What a user and the books may rely on:
// - A directory is typed with its final "\" and used with its outer blanks,
//   full-width ones included, removed. The source must hold SUI.DAT and
//   TOU.DAT, the target SUI.DAT (its TOU.DAT is made when missing); a
//   target whose TOU.DAT is the source's own file, by whatever path, is
//   refused. Esc at these questions ends the program with nothing written.
// - Emptying the target's journal needs two answers (Esc at either ends the
//   program with nothing deleted); it is committed when the department is
//   asked for.
// - The department number is the number the typed text begins with (0 for
//   none: the lines without a department); full-width digits and signs count
//   as their ASCII forms.
// - The copy is committed whole, before the closing message, or not at all.
// - Nothing is trapped: an engine error ends the program with its number
//   (exit status 1), leaving the copy out.
#pragma once

#include <string>

namespace sorvin {

[[noreturn]] void ExtractRun();

// The department number a typed text stands for.
double DepartmentValue(const std::string& typed);

}  // namespace sorvin
