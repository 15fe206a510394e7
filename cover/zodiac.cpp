// "A:１２子": the year's sign and whether its picture file is there.
#include <vector>

#include "cover/cover.h"
#include "platform/dos.h"
#include "ui/msgbox.h"

namespace cover {

namespace {

// Only the first name a search finds counts, and only as a file.
bool PictureFilePresent(const std::string& name) {
  const std::vector<platform::DirEntry> found = platform::DirList(name);
  return !found.empty() && found.front().name == name && !found.front().directory;
}

}  // namespace

void ZodiacChoose() {
  const std::vector<std::string> names(ZodiacNames().begin(), ZodiacNames().end());
  const int sign = ui::ListPick(names, kZodiacSigns, "１２支");
  if (sign == 0) return;
  CoverState& c = Cover();
  c.pictureFile = ZodiacPictureFiles()[sign];
  if (PictureFilePresent(c.pictureFile)) {
    c.pictureChosen = true;
    return;
  }
  ui::MessageBox(1, "ファイル " + c.pictureFile + " がありませんので表紙の作成はできません", 10, 5, 13, 70, "", "", "");
  c.pictureChosen = false;
}

}  // namespace cover
