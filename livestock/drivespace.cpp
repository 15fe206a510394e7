// The free space of the data drive.
#include <cctype>

#include "base/number.h"
#include "platform/dos.h"
#include "livestock/services.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace livestock {

// Each limit belongs to the better class: 300000 bytes is ample, 299999 gives the warning and
// 99999 the text for a nearly full drive.
std::string DriveSpaceMessage(const std::string& drive, int64_t freeBytes) {
  std::string text = "データ用ドライブ " + drive + " は, 合計 " + base::Str(freeBytes) + " バイトの空き容量があります.| ";
  if (freeBytes >= 300000)
    text += "十分にドライブの空き容量があります";
  else if (freeBytes >= 100000)
    text += "ドライブの空き容量が足りなくなりました注意してください";
  else
    text += "ドライブの空き容量がほとんどありません |入力の中止か容量の大きいドライブにデータファイルを |入れ替えてください";
  return text;
}

std::string DataDrive() {
  const std::string path = ui::DataPath();
  // A path such as "c:\data" gives "C:"; one without a drive letter falls back to the current
  // directory. The casts are needed because isalpha and toupper are undefined for negative char
  // values, which double-byte text can contain.
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
    return std::string(1, char(std::toupper(static_cast<unsigned char>(path[0])))) + ":";
  return platform::CurDir().substr(0, 2);
}

void DataDriveSpaceShow() {
  const std::string drive = DataDrive();
  ui::MessageBox(1, DriveSpaceMessage(drive, platform::FreeDiskSpace(drive[0])), 6, 5, 13, 70, "", "", "");
  ui::TextColorSet(7, 0);
}

}  // namespace livestock
