/*
 * Turns the command-line arguments into items, one for each FileListBuild call. FileListCreate
 * comes first, and FileListReset goes back to the first argument. All progress is kept in the
 * FileList: a file argument opens a search, later calls use up its matches, and only then is the
 * next argument taken.
 */
#include "viewers/daxim/file_list.h"

#include "base/sjis.h"
#include "base/text.h"
#include "platform/dos.h"
#include "platform/errors.h"

namespace daxim {

namespace {

// The next ordinary file of the open search, or false when there is none.
bool NextFound(FileList& list, std::string& item) {
  while (list.foundNext < list.found.size()) {
    const platform::DirEntry& e = list.found[list.foundNext++];
    if (e.directory) continue;
    item = DosNameLower(list.directory + e.name);
    return true;
  }
  // Ends the search, so the next FileListBuild call moves on to the next argument.
  list.searchOpen = false;
  list.found.clear();
  return false;
}

}  // namespace

std::string DosNameLower(const std::string& sjis) {
  std::string out = sjis;
  for (size_t i = 0; i < out.size();) {
    size_t len = base::SjisCharLength(out, i);
    uint8_t b = uint8_t(out[i]);
    if (len == 1) out[i] = base::AsciiLower(out[i]);
    // Full-width A, 82h 60h, becomes 82h 81h. Stepping by whole characters keeps a second byte
    // that looks like an ASCII capital from being changed.
    if (len == 2 && b == 0x82 && uint8_t(out[i + 1]) >= 0x60 && uint8_t(out[i + 1]) <= 0x79)
      out[i + 1] = char(uint8_t(out[i + 1]) + 0x21);
    i += len;
  }
  return out;
}

void FileListCreate(FileList& list, int count, char** arguments, const std::string& defaultExtension) {
  list = FileList{};
  for (int i = 1; i < count; ++i) list.arguments.push_back(arguments[i]);
  list.defaultExtension = defaultExtension;
}

void FileListReset(FileList& list) {
  list.next = 0;
  list.searchOpen = false;
  list.found.clear();
  list.foundNext = 0;
}

bool FileListBuild(FileList& list, std::string& item) {
  if (list.searchOpen && NextFound(list, item)) return true;
  if (list.next >= list.arguments.size()) return false;
  const std::string& arg = list.arguments[list.next++];
  if (!arg.empty() && arg[0] == '/') {
    item = arg;
    return true;
  }
  if (!arg.empty() && arg[0] == '-') {
    item = "/" + arg.substr(1);
    return true;
  }
  size_t cut = platform::DosLastPartStart(arg);
  list.directory = arg.substr(0, cut);
  list.name = arg.substr(cut);
  // Only the last part is tested, so a dot in a directory name does not stop the extension from
  // being added.
  if (list.name.find('.') == std::string::npos) list.name += list.defaultExtension;
  try {
    list.found = platform::DirList(list.directory + list.name);
  } catch (const platform::BasicError&) {
    list.found.clear();  // a drive, directory or name DOS refuses finds nothing
  }
  list.foundNext = 0;
  list.searchOpen = true;
  if (NextFound(list, item)) return true;
  list.searched = list.directory + list.name;
  item = "*";
  return true;
}

}  // namespace daxim
