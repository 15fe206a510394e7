// The picture changer's two registers, GR\GRF.DAT (pictures) and
// GR\SAVER.DAT (savers), and their file form.
//
// What callers may rely on:
// - A register has 30 slots, numbered 1-30, each a name and an author; a
//   slot whose trimmed name is empty is free.
// - The file: one record per line, two fields separated by a comma, each
//   quoted or bare (a quoted field runs to the next double quote, a bare one
//   to the comma or the line end, blanks around it dropped); a missing
//   author is empty; a Ctrl-Z ends the file; lines past the 30th are not
//   read. Written: exactly 30 lines "name","author" CR LF, through a
//   temporary file that replaces the register only once it is whole.
#pragma once

#include <array>
#include <string>

namespace plov {

constexpr int kSlots = 30;

struct Slot {
  std::string name, author;
};
struct Register {
  std::array<Slot, kSlots + 1> slot;  // 1-30; 0 unused
};

Register RegisterParse(const std::string& bytes);
std::string RegisterText(const Register& r);
// Reads a register file (an empty file gives an empty register).
Register RegisterRead(const std::string& dosPath);
// Replaces the file: the text goes into dosPath's directory as a temporary
// file first (fault points of platform/dos.h: "DosOpen", "PrintTo",
// FileMove's).
void RegisterWrite(const std::string& dosPath, const Register& r);
// The first free slot, 0 when all 30 are taken.
int FreeSlot(const Register& r);

// A new picture register from the directory's pictures: every file whose
// name ends in BMP or MAG, in name order, at most 30.
Register PictureRegisterOf(const std::string& dosDir);

}  // namespace plov
