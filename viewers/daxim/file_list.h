// The file list of a run: the command-line arguments in turn, options as
// they stand, file names (wild cards allowed) as the files DOS finds
// for them.
#pragma once

#include <string>
#include <vector>

#include "platform/dos.h"

namespace daxim {

struct FileList {
  std::vector<std::string> arguments;  // after the program name, Shift-JIS
  std::string defaultExtension;
  size_t next = 0;
  bool searchOpen = false;
  std::vector<platform::DirEntry> found;  // the matches of the open search
  size_t foundNext = 0;
  std::string directory, name;  // the parts of the argument in hand
  std::string searched;         // what the last search that found nothing looked for
};

void FileListCreate(FileList& list, int count, char** arguments, const std::string& defaultExtension);
void FileListReset(FileList& list);
// The next item: an option ("/" and its letters; "-" given as "/"), a found
// file (directory part and name, lower-cased), or "*" when a file name
// matched no ordinary file (its search text in `searched`). False after the
// last argument.
bool FileListBuild(FileList& list, std::string& item);

// ASCII capitals and the full-width capitals (82h 60h-79h) to small letters.
std::string DosNameLower(const std::string& sjis);

}  // namespace daxim
