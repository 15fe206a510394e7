// Drive listings of the graphics programs: the lines DirListingLines gives
// (the command interpreter's DIR), read by their columns into the listing
// the screens show and mark, and the navigation from an entry.
//
// What callers may rely on:
// - Columns are bytes, 1-based: 1-9 the name (trailing blanks removed),
//   10-12 the extension, 14-18 "<DIR>" for a directory. Lines that are
//   empty or begin with a blank are header and total lines. Trimmed line 3
//   holds the listed directory from byte 16 on.
// - Paths are cut and searched by whole characters: a trail byte 5Ch is
//   never a "\".
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace graphics {

constexpr int kListingEntries = 200;
// The highest top entry of a listing shown on eight rows.
constexpr int kListingLastTop = kListingEntries - 7;

// One listed item: its text as shown (a file "NAME.EXT", a directory its
// first 19 columns) and its mark ("", "★" chosen for a copy, "＠" a saver's
// program).
struct ListingEntry {
  std::string name;
  std::string mark;
};

struct DirListing {
  std::array<ListingEntry, kListingEntries + 1> entry;  // 1-200; 0 unused
  void Clear();
};

// The columns of one listing line.
std::string ListingName(const std::string& line);       // 1-9, trailing blanks removed
std::string ListingExtension(const std::string& line);  // 10-12 as they are
bool ListingIsDirectory(const std::string& line);       // "<DIR>" in 14-18
bool ListingHeader(const std::string& line);            // empty or a blank first
// The directory a listing names (line 3), "" when it has no line 3.
std::string ListingPath(const std::vector<std::string>& lines);

enum class ListingKind {
  Pictures,  // BMP, MAG and JPG files and the directories
  AllFiles,  // every file and directory
};
// The entries of a listing, from 1, at most 200; the rest cleared.
void ListingRead(const std::vector<std::string>& lines, ListingKind kind, DirListing& out);

// The listed path after Enter on an entry's text: ".." (or an entry that
// begins with it) goes up one directory (a drive and colon alone get a "\");
// a directory entry goes down into it by its whole name (columns 1-8, and
// "." with 10-12 when the extension is not blank); "." and files leave the
// path as it is.
std::string ListingNavigate(const std::string& path, const std::string& entryText);

// A name in a directory: a "\" between them unless the directory already
// ends in one (a root such as "A:\"; a trail byte 5Ch is none).
std::string PathJoin(const std::string& dir, const std::string& name);

// The two 16-byte display fields of a path for the side panel: its first
// 16 bytes and the next 16, each cut at a whole character.
std::pair<std::string, std::string> DisplayFields(const std::string& path);

}  // namespace graphics
