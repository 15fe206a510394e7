// QEV.DER, the text file in the current directory from which the database
// tools take their data directory: line 1 the directory of SUI.DAT and
// TOU.DAT (ending in "\"), lines 2 and 3 unused here, line 4 the directory
// the index repair hands on to the main menu.
//
// Each line is one item, as INPUT # takes a field: up to the line's first
// comma, then without the blanks and double quotes at either end. A line
// the file does not have (it ends early, or at a Ctrl-Z) is an empty item.
#pragma once

#include <array>
#include <string>

namespace vendosk {

inline constexpr const char* kDerFile = "QEV.DER";
inline constexpr int kDerFileNo = 11;

using DerItems = std::array<std::string, 4>;

// One line as its item.
std::string DerItem(const std::string& line);

// Reads the first four items under file number 11, closed again (also when
// reading fails). False, with nothing read, when the file is missing; DOS
// errors are raised as they come.
bool DerRead(DerItems& items);

}  // namespace vendosk
