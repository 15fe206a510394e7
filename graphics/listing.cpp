/*
 * Cuts fixed columns out of DIR lines, turns them into numbered entries and works out the path
 * that entering one leads to. ListingRead keeps the "<DIR>" column in a directory's text, because
 * ListingNavigate needs it later to tell a directory from a file. Separators are searched
 * character by character, so the second byte of a Shift JIS character is not taken for a "\".
 */
#include "graphics/listing.h"

#include "base/sjis.h"
#include "base/text.h"

namespace graphics {

namespace {

std::string Columns(const std::string& line, size_t first, size_t count) {
  // substr would throw on a start beyond the end, so a line shorter than first gives an empty
  // string. A line of 11 bytes still gives two bytes for columns 10-12.
  return line.size() >= first ? line.substr(first - 1, count) : std::string();
}

bool PictureExtension(const std::string& ext) { return ext == "BMP" || ext == "MAG" || ext == "JPG"; }

// Byte offset of the last "\" character at or after from, npos when none.
size_t LastSeparator(const std::string& path, size_t from) {
  size_t found = std::string::npos;
  for (size_t i = 0; i < path.size();) {
    size_t len = base::SjisCharLength(path, i);
    if (len == 1 && path[i] == '\\' && i >= from) found = i;
    i += len;
  }
  return found;
}

bool EndsInSeparator(const std::string& path) {
  size_t last = LastSeparator(path, 0);
  return last != std::string::npos && last + 1 == path.size();
}

}  // namespace

void DirListing::Clear() {
  for (auto& e : entry) e = ListingEntry{};
}

std::string ListingName(const std::string& line) { return base::TrimRight(Columns(line, 1, 9)); }
std::string ListingExtension(const std::string& line) { return Columns(line, 10, 3); }
bool ListingIsDirectory(const std::string& line) { return Columns(line, 14, 5) == "<DIR>"; }
bool ListingHeader(const std::string& line) { return line.empty() || line[0] == ' '; }

std::string ListingPath(const std::vector<std::string>& lines) {
  if (lines.size() < 3) return {};
  std::string t = base::Trim(lines[2]);
  return t.size() >= 16 ? base::Trim(t.substr(15)) : std::string();
}

void ListingRead(const std::vector<std::string>& lines, ListingKind kind, DirListing& out) {
  out.Clear();
  int n = 0;
  for (const std::string& line : lines) {
    if (n == kListingEntries) break;
    if (ListingHeader(line)) continue;
    std::string text;
    if (ListingIsDirectory(line)) {
      text = base::TrimRight(base::SjisCut(line, 19));
    } else if (kind == ListingKind::AllFiles || PictureExtension(ListingExtension(line))) {
      std::string ext = base::TrimRight(ListingExtension(line));
      text = ListingName(line) + (ext.empty() ? "" : "." + ext);
    } else {
      continue;
    }
    out.entry[size_t(++n)].name = text;
  }
}

std::string ListingNavigate(const std::string& path, const std::string& entryText) {
  // Tested before the directory check, so a text beginning with ".." goes up even without "<DIR>".
  if (entryText.compare(0, 2, "..") == 0) {
    std::string up = path;
    // "A:\DOS\" loses its last "\" so that the cut below falls before DOS. A root of three bytes
    // keeps its own.
    if (EndsInSeparator(up) && up.size() > 3) up.pop_back();
    size_t cut = LastSeparator(up, 1);
    if (cut != std::string::npos) up = up.substr(0, cut);
    // "A:\DOS" is cut to "A:" and becomes "A:\" again.
    if (up.size() == 2) up += "\\";
    return up;
  }
  if (!ListingIsDirectory(entryText)) return path;
  std::string name = ListingName(entryText.substr(0, 8));
  if (name == ".") return path;
  std::string ext = base::TrimRight(ListingExtension(entryText));
  if (!ext.empty()) name += "." + ext;
  return PathJoin(path, name);
}

std::string PathJoin(const std::string& dir, const std::string& name) {
  return dir + (EndsInSeparator(dir) ? "" : "\\") + name;
}

std::pair<std::string, std::string> DisplayFields(const std::string& path) {
  std::string first = base::SjisCut(path, 16);
  // The second field starts where the first really ended: if a double-byte character straddles
  // byte 16, the first field has 15 bytes and the character opens the second.
  return {first, base::SjisCut(path.substr(first.size()), 16)};
}

}  // namespace graphics
