/*
 * Reads the first four lines of a text file into items, DerRead passing each line through DerItem.
 * The caller's items change only after the file was read and closed without an error.
 */
#include "db/vendosk/der.h"

#include "platform/dos.h"

namespace vendosk {

std::string DerItem(const std::string& line) {
  const std::string item = line.substr(0, line.find(','));
  const size_t first = item.find_first_not_of(" \"");
  // A line of nothing but blanks and quotes is an empty item.
  if (first == std::string::npos) return {};
  return item.substr(first, item.find_last_not_of(" \"") - first + 1);
}

bool DerRead(DerItems& items) {
  if (!platform::FileExists(kDerFile)) return false;
  DerItems read;
  platform::Open(kDerFile, platform::OpenMode::Input, kDerFileNo);
  try {
    for (std::string& item : read)
      if (!platform::Eof(kDerFileNo)) item = DerItem(platform::LineInput(kDerFileNo));
  } catch (...) {
    platform::Close(kDerFileNo);
    throw;
  }
  platform::Close(kDerFileNo);
  items = read;
  return true;
}

}  // namespace vendosk
