// The launcher's drive entry and its two option dialogs.
#include "base/text.h"
#include "graphics/field_edit.h"
#include "graphics/grfqev/launcher.h"
#include "graphics/screen.h"
#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "ui/screen.h"

namespace graphics {

namespace {

bool DriveNotReady(int n) {
  return n == platform::kErrDeviceUnavailable || n == platform::kErrDiskNotReady || n == platform::kErrDiskMedia;
}

// Where a group of KIVELO's options stands in its dialog. A label column of
// 0 puts the label after the value and a blank.
struct GroupPlace {
  int titleRow, titleColumn, firstRow, valueColumn, labelColumn;
};
// In the order of options.jpeg: groups 0 and 1 on the left, 2 and 3 on the right. Group 1 has
// values at column 8 and labels at 13, which leaves 13 - 8 = 5 columns for a value; group 3 has 46
// - 39 = 7.
constexpr GroupPlace kGroupPlaces[4] = {
    {7, 10, 8, 8, 0}, {14, 10, 15, 8, 13}, {7, 50, 8, 39, 0}, {14, 50, 15, 39, 46}};

void GroupTitleDraw(const LauncherOptions& o, int g, int current) {
  const GroupPlace& p = kGroupPlaces[g];
  TextAt(p.titleRow, p.titleColumn, 0, g == current ? 5 : 7, o.jpeg[size_t(g)].title);
}

void GroupValuesDraw(const LauncherOptions& o, int g) {
  const GroupPlace& p = kGroupPlaces[g];
  const JpegOptionGroup& group = o.jpeg[size_t(g)];
  for (size_t v = 0; v < group.values.size(); ++v) {
    const std::string value = p.labelColumn ? base::FitField(group.values[v], p.labelColumn - p.valueColumn)
                                            : group.values[v] + " ";
    TextAt(p.firstRow + int(v), p.valueColumn, 0, int(v) == group.selected ? 6 : 7, value + group.labels[v]);
  }
}

void LoaderChoiceDraw(bool mono, const std::string& colourText) {
  TextAt(15, 37, mono ? 7 : 0, mono ? 0 : 7, colourText);
  TextAt(16, 37, mono ? 0 : 7, mono ? 7 : 0, "モノクロ表示");
}

}  // namespace

// Asks until a drive answers or the entry is given up. On success that drive becomes the current
// one and the listing is read and drawn anew. A drive that is not ready brings up a prompt and a
// new entry; another error closes the box and goes on to the caller.
void DriveDialogRun(Launcher& l) {
  platform::Color(7, 0);
  platform::Color(0, 7);
  std::string entryBox, promptBox;
  bool promptShown = false;
  ui::BoxSave(12, 5, 13, 60, entryBox);
  ui::BoxDraw(12, 5, 13, 60, 0, 7, "2", 1);
  TextAt(12, 5, 0, 7, "ドライブの入力       : ドライヴ");
  for (;;) {
    TextAt(12, 23, 0, 5, "   ");
    std::string text;
    int length = 2;
    const FieldEditResult typed = FieldEdit(12, 24, length, text);
    platform::Color(7, 0);
    // The prompt of a failed try stays up during the next entry and goes once that ends. The flag
    // keeps promptBox from being restored before it was filled.
    if (promptShown) ui::BoxRestore(14, 5, promptBox);
    promptShown = false;
    // An entry left as it was keeps the current path.
    if (typed.key == key::Esc || !typed.changed) {
      ui::BoxRestore(12, 5, entryBox);
      return;
    }
    const std::string trimmed = base::Trim(text);
    const char drive = base::AsciiUpper(trimmed.empty() ? ' ' : trimmed[0]);
    l.path = std::string(1, drive) + ":";
    try {
      std::string current = platform::CurDir(drive);
      // A root such as "B:\" is cut to "B:", while "B:\GR" stays as it is.
      if (current.size() == 3 && current[2] == '\\') current.resize(2);
      l.path = current;
      platform::ChDrive(drive);
    } catch (const platform::BasicError& e) {
      if (!DriveNotReady(e.number())) {
        // programDir must not be empty here, as its first character names the drive to go back to.
        platform::ChDrive(l.programDir[0]);
        ui::BoxRestore(12, 5, entryBox);
        throw;
      }
      ui::BoxSave(14, 5, 15, 60, promptBox);
      ui::BoxDraw(14, 5, 15, 60, 0, 7, "2", 1);
      TextAt(14, 5, e.number() == platform::kErrDiskMedia ? " ディスクの異常！ 確認 " : " ディスクの準備？ 確認 ");
      ui::KeyWait();
      promptShown = true;
      continue;
    }
    platform::Color(7, 0);
    // The saved screen goes back first; restored later, it would cover the new listing.
    ui::BoxRestore(12, 5, entryBox);
    LauncherDirList(l);
    LauncherTitleDraw();
    LauncherListDraw(l);
    LauncherKeyBarDraw(l);
    return;
  }
}

// Changes options.mono in place, so there is no cancelling: Enter is the only key that leaves.
// With two choices, Up and Down do the same thing.
void GloadOptionDialog(LauncherOptions& options) {
  platform::Color(7, 0);
  platform::CursorShow(true);
  platform::Color(0, 7);
  std::string box;
  ui::BoxSave(12, 25, 19, 65, box);
  ui::BoxDraw(12, 25, 19, 65, 0, 7, "2", 1);
  TextAt(13, 30, 0, 7, "ＧＬＯＡＤ．ＣＯＭ　のオプション");
  LoaderChoiceDraw(options.mono, "カラー表示");
  TextAt(18, 42, 0, 7, "<確認>");
  platform::Locate(18, 43);
  for (;;) {
    const std::string k = ui::KeyWait();
    if (k == key::Enter) break;
    if (k != key::Up && k != key::Down) continue;
    options.mono = !options.mono;
    // The two blanks bring the text to 12 columns, the width of the line below it.
    LoaderChoiceDraw(options.mono, "カラー表示  ");
    platform::Locate(18, 43);
  }
  platform::CursorShow(false);
  platform::Color(7, 0);
  ui::BoxRestore(12, 25, box);
}

// Left, Right, Tab and Space move between the four groups; Up and Down move the selection inside
// one and stop at its ends. Each step is written into options at once, and only Enter leaves.
void JpegOptionDialog(LauncherOptions& options) {
  platform::Color(0, 7);
  std::string box;
  ui::BoxSave(5, 5, 21, 75, box);
  ui::BoxDraw(5, 5, 21, 75, 0, 7, "", 1);
  int current = 0;
  TextAt(6, 25, 0, 7, "ＫＩＶＥＬＯ．ＥＸＥ　のオプション");
  for (int g = 0; g < 4; ++g) {
    GroupTitleDraw(options, g, current);
    GroupValuesDraw(options, g);
  }
  TextAt(20, 36, 0, 7, "<確認>");
  platform::CursorShow(true);
  platform::Locate(20, 37);
  for (;;) {
    const std::string k = ui::KeyWait();
    if (k == key::Enter) break;
    const int before = current;
    JpegOptionGroup& group = options.jpeg[size_t(current)];
    if (k == key::Right || k == "\t" || k == key::Space) {
      current = (current + 1) % 4;
    } else if (k == key::Left) {
      // Adding 3 steps back without a negative remainder: from group 0 to (0 + 3) % 4 = 3.
      current = (current + 3) % 4;
    } else if (k == key::Up && group.selected > 0) {
      --group.selected;
    } else if (k == key::Down && group.selected + 1 < int(group.values.size())) {
      ++group.selected;
    } else {
      continue;
    }
    // Redraws the group just left so that its title loses the mark. When only a value moved,
    // before equals current and the same title is drawn twice.
    GroupTitleDraw(options, before, current);
    GroupTitleDraw(options, current, current);
    GroupValuesDraw(options, current);
    platform::Locate(20, 37);
  }
  platform::CursorShow(false);
  platform::Color(7, 0);
  ui::BoxRestore(5, 5, box);
}

}  // namespace graphics
