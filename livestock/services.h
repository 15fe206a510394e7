// The stored description texts (TEKIYOU) an animal's purchase source is
// picked from or typed by number, the department of each kind (IBUMON) and
// the free space of the data drive.
//
// - DescriptionTable slot k holds the k-th TEKIYOU record in the table's own
//   order, up to 200; a slot no record filled is 18 zero bytes.
// - A registration takes the first slot whose text is blank and whose number
//   no record holds with a text of its own, so it never writes over a stored
//   description.
// - PickedDescription holds the last pick until the edit loop has looked at
//   it once after the menu choice that made it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace livestock {

constexpr int kDescriptions = 200;
constexpr int kDescriptionBytes = 18;

struct Description {
  int16_t no = 0;
  std::string text = std::string(kDescriptionBytes, '\0');
};
// Slots 1-200 (0 unused).
std::array<Description, kDescriptions + 1>& DescriptionTable();
std::string& PickedDescription();

void DescriptionTableLoad();
void DescriptionPick();
// Registers the purchase source of the cursor's animal when the cursor is on
// that field (onSourceField), else an empty text.
void DescriptionRegister(bool onSourceField, const std::string& source);

void KindDepartmentDialog();
// The department of a kind (1-4): BUM of the k-th IBUMON record in the
// table's own order, 0 when there is none.
int16_t KindDepartment(int kindIndex);

// The box's text for a drive ("C:") with that many free bytes.
std::string DriveSpaceMessage(const std::string& drive, int64_t freeBytes);
// The data drive: the first two characters of DataPath when they are a drive
// letter and a colon, else the current drive.
std::string DataDrive();
void DataDriveSpaceShow();

// Back to the state before start-up (tests).
void DescriptionsReset();

}  // namespace livestock
