/*
 * Draws the saver screens, runs savers and copies new ones into GR. A line from the register or
 * from a file listing is cut into folder, program and arguments by SaverCommandOf, then run in the
 * saver's folder or in the listed directory. The copy mode marks entries of the shared listing and
 * hands them to SaverCopy, which copies the files and adds the program to the saver register. The
 * functions share the Changer, whose state decides how the side panel is drawn, so it has to be
 * set before the panel.
 */
#include "graphics/plov/savers.h"

#include "base/text.h"
#include "graphics/field_edit.h"
#include "graphics/idle_timer.h"
#include "graphics/mark_list.h"
#include "graphics/screen.h"
#include "graphics/tool_run.h"
#include "platform/dos.h"
#include "platform/draw.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "ui/screen.h"

namespace plov {

using graphics::KeyLabel;
using graphics::TextAt;

namespace {

// Compares capitals only and does not look for the dot. Trailing blanks must be cut beforehand, or
// no ending matches.
bool SaverProgramName(const std::string& name) {
  return name.ends_with("EXE") || name.ends_with("COM") || name.ends_with("BAT");
}

}  // namespace

// "KOPA8 /S > NUL" gives folder and program "KOPA8" and the arguments "/S", ">" and "NUL".
// "KOPA8.EXE" alone gives the folder "KOPA8" and the program "KOPA8.EXE".
SaverCommand SaverCommandOf(const std::string& line) {
  SaverCommand cmd;
  const size_t blank = line.find(' ');
  const size_t dot = line.find('.');
  cmd.directory = blank != std::string::npos ? line.substr(0, blank)
                  : dot != std::string::npos ? line.substr(0, dot)
                                             : line;
  for (size_t at = 0; at < line.size();) {
    // Without a further blank, find returns npos and min makes it the line's end, so the last word
    // is taken and the loop ends. Several blanks in a row give empty words, which are skipped.
    const size_t end = std::min(line.find(' ', at), line.size());
    if (end > at) {
      std::string word = line.substr(at, end - at);
      if (cmd.program.empty()) cmd.program = word;
      else cmd.args.push_back(word);
    }
    at = end + 1;
  }
  return cmd;
}

// Clears the screen, so it has to run before the list and the side panel are drawn.
void SaverScreenDraw() {
  platform::Color(7, 0);
  graphics::ScreenClear();
  platform::LineBoxFill(153, 7, 479, 73, 14);
  platform::LineBox(152, 6, 480, 74, 5);
  platform::LineBox(150, 4, 482, 76, 1);
  TextAt(2, 21, "スクリーンセーバー起動プログラム");
  TextAt(6, 15, "スクリーンセーバーを起動します");
  TextAt(8, 15, "No   ファイル名 オプション       　作      者");
  platform::LineBoxFill(105, 128, 499, 375, 14);
  ListFrameDraw();
}

void SaverSidePanelDraw(const Changer& c) {
  platform::LineBoxFill(504, 108, 639, 178, 9);
  TextAt(8, 65, 6, 0, "ドライブ＆ディレ");
  TextAt(9, 65, "クトリー");
  TextAt(10, 65, 4, 0, c.field1);
  TextAt(11, 65, c.field2);
  // Labels F7 and F8 swap colours: 5 marks the one in use, the list in state kSavers and the drive
  // listing otherwise.
  const bool list = c.state == kSavers;
  KeyLabel(4, 0, 6, "Gdrive");
  KeyLabel(11, 0, 6, "G ｼｮｺ ");
  for (int column : {18, 25, 42}) KeyLabel(column, 0, 1, "");
  KeyLabel(49, 0, list ? 5 : 6, "Sｾｰﾊﾞｰ");
  KeyLabel(56, 0, list ? 6 : 5, "Sdrive");
  for (int column : {32, 63}) KeyLabel(column, 0, 1, "");
  KeyLabel(70, 0, 6, " ｴﾝﾄﾞ ");
  platform::Color(7, 0);
}

void SaverFileLabelsDraw() {
  TextAt(14, 65, 5, 0, "セーバーの起動");
  TextAt(15, 65, "実行ファイルの");
  TextAt(16, 65, "ＲＥＴ");
  platform::Color(7, 0);
}

void SaverModeEnter(Changer& c) {
  c.top = 1;
  SaverScreenDraw();
  SaverListDraw(c);
  c.state = kSavers;
  SaverSidePanelDraw(c);
  c.listedPath = c.Gr();
  // In DOS a directory change does not switch the current drive, so the drive is made current
  // separately.
  DriveOf(c.listedPath);
  platform::ChDir(c.listedPath);
  c.listingShown = false;
}

void SaverListReturn(Changer& c) {
  DriveOf(c.programDir);
  c.state = kSavers;
  c.top = 1;
  // Set before the panel is drawn, because SaverSidePanelDraw prints field1 and field2.
  DisplayFieldsSet(c, c.Gr());
  SaverScreenDraw();
  SaverListDraw(c);
  SaverSidePanelDraw(c);
}

// The saver title comes back on every listing: the listing cleared the
// screen, also when it only moved to another directory.
void SaverListingDraw(Changer& c) {
  SaverScreenDraw();
  SaverSidePanelDraw(c);
  KeyLabel(49, 0, 6, "Sｾｰﾊﾞｰ");
  KeyLabel(56, 0, 5, "Sdrive");
  // Has to follow SaverSidePanelDraw, which blanks the label at column 63.
  KeyLabel(63, 0, 6, "Sｺﾋﾟｰ ");
  ListingDraw(c);
  SaverFileLabelsDraw();
}

// An empty entry does nothing. After a run the screen is left cleared, and redrawing the listing
// is up to the caller.
void SaverListingRun(Changer& c) {
  const std::string line = base::Trim(c.listing.entry[size_t(c.Entry())].name);
  if (line.empty()) return;
  const SaverCommand cmd = SaverCommandOf(line);
  graphics::ScreenClear();
  graphics::ToolRun(cmd.program, cmd.args, c.listedPath);
  graphics::ScreenRestore();
  graphics::ScreenClear();
}

void SaverStart(Changer& c) {
  const std::string line = base::Trim(c.savers.slot[size_t(c.Entry())].name);
  if (line.empty()) return;
  const SaverCommand cmd = SaverCommandOf(line);
  c.saverStarted = true;
  std::string dir = c.Gr() + "\\" + cmd.directory;
  // A name that is not valid as a folder is not even tried; it leads straight to the message
  // below.
  bool there = platform::ShortNameValid(cmd.directory);
  if (there) {
    try {
      platform::ChDir(dir);
    } catch (const platform::BasicError& e) {
      // Only a missing folder is handled here; any other error goes on to the caller.
      if (e.number() != platform::kErrPathNotFound) throw;
      there = false;
    }
  }
  if (!there) {
    TextAt(6, 14, 4, 0, "セーバーの実行ファイル名が間違っていませんか");
    platform::Color(7, 0);
    ui::KeyWait();
    // After the key the program is still started, now from GR itself.
    dir = c.Gr();
  }
  graphics::ScreenClear();
  graphics::ToolRun(cmd.program, cmd.args, dir);
  graphics::ScreenRestore();
  graphics::ScreenClear();
  // Undoes the change into the saver's folder, so GR is current again on its drive.
  platform::ChDir(c.Gr());
}

void SaverTimerRun(Changer& c) {
  graphics::ScreenClear();
  graphics::ToolRun(c.programDir + "\\NURBAL", {"コーヒータイム"}, platform::CurDir());
  graphics::ScreenRestore();
  c.state = kPictures;
  graphics::ScreenClear();
  // The column is reset but the row is kept, so the cursor comes back on the same screen line.
  c.column = 17;
  c.top = 1;
  ChangerTitleDraw();
  ChangerKeyBarDraw(c);
  PictureListDraw(c);
  platform::Locate(c.row, c.column);
}

// The idle saver runs inside the wait, so c.state, c.column and c.top can differ afterwards. A
// caller has to read them again and not use values taken before.
std::string SaverIdleKeyWait(Changer& c) {
  return graphics::IdleKeyWait([&] { graphics::GrGuard(c.Context(), [&] { SaverTimerRun(c); }); });
}

// Finds the program entry, makes its folder, copies the marked files and registers the program
// last. That order keeps a saver whose program could not be copied out of the register.
SaverCopyOutcome SaverCopy(Changer& c) {
  int program = 0;
  for (int n = 1; n <= graphics::kListingEntries && !program; ++n) {
    const graphics::ListingEntry& e = c.listing.entry[size_t(n)];
    if (e.mark == "＠" && SaverProgramName(base::TrimRight(e.name))) program = n;
  }
  if (!program) {
    TextAt(6, 14, 4, 0, std::string(70, ' '));
    TextAt(6, 14, "実行ファイルに＠印がありません");
    platform::Color(7, 0);
    ui::KeyWait();
    // Puts back the heading that the message had overwritten.
    TextAt(6, 14, 6, 0, c.listedPath + "よりスクリーンセーバーをコピー＆登録します");
    platform::Color(7, 0);
    // Tells SaverCopyMode that the marking screen is still standing and needs no redraw.
    return SaverCopyOutcome::NoProgram;
  }
  const std::string programName = base::Trim(c.listing.entry[size_t(program)].name);
  // Cuts the dot and the extension: "KOPA8.EXE" gets the folder "KOPA8", the same one that
  // SaverCommandOf derives from the registered name.
  const std::string folder = c.Gr() + "\\" + programName.substr(0, programName.size() - 4);
  DriveOf(c.programDir);
  try {
    platform::MkDir(folder);
  } catch (const platform::BasicError& e) {
    // A path access error is taken to mean that the folder exists already, and the copy goes on
    // into it.
    if (e.number() != platform::kErrPathAccess) throw;
    TextAt(10, 1, "すでにサブディレクトリー");
    TextAt(12, 1, programName.substr(0, programName.size() - 4) + "は存在します");
  }
  DriveOf(c.listedPath);
  bool programCopied = false;
  for (int n = 1; n <= graphics::kListingEntries && !c.listing.entry[size_t(n)].name.empty(); ++n) {
    const graphics::ListingEntry& e = c.listing.entry[size_t(n)];
    if (e.mark != "★" && e.mark != "＠") continue;
    const std::string name = base::Trim(e.name);
    graphics::ScreenClear();
    TextAt(10, 1, 7, 0, "ファイルコピー中");
    TextAt(11, 1, graphics::PathJoin(c.listedPath, name) + "→" + folder);
    try {
      platform::FileCopy(graphics::PathJoin(c.listedPath, name), folder);
      // Only the program's own copy counts for the registration; another file that fails gets a
      // message but does not prevent it.
      programCopied = programCopied || n == program;
    } catch (const platform::BasicError&) {
      graphics::ScreenClear();
      Notice(12, 10, name + "をコピーできませんでした", 15);
    }
  }
  if (programCopied) {
    const int slot = FreeSlot(c.savers);
    // With a full register the copied files stay in their folder, but no line is added.
    if (slot == 0) {
      graphics::ScreenClear();
      Notice(20, 10, "すでに３０の登録がありますので登録できません", 22);
    } else {
      c.savers.slot[size_t(slot)] = Slot{programName, ""};
      RegisterWrite(c.Gr() + "\\SAVER.DAT", c.savers);
    }
  }
  // Also returned when single files failed or the register was full: it means that the marking
  // screen was cleared and has to be drawn again.
  return SaverCopyOutcome::Copied;
}

namespace {

void CopyExplanationDraw(const Changer& c) {
  graphics::ScreenClear();
  platform::Color(7, 0);
  platform::LineBox(184, 48, 448, 64, 4);
  TextAt(4, 25, "スクリーンセーバーコピーモード");
  TextAt(6, 12, c.listedPath + "よりスクリーンセーバーのファイルをコピー＆登録します");
  TextAt(8, 12, c.listedPath + "の全ファイルを画面に出します");
  TextAt(10, 12, "コピーするファイルをリターンキーで選択し★印をつける");
  TextAt(12, 12, "スクリーンセーバーの起動する実行ファイルをスペースキーで＠印をつける");
  TextAt(14, 12, "この名前で ＧＲ ディレクトリーの下にサブディレクトリーを作成し");
  TextAt(16, 12, "ファイルをコピーします");
  TextAt(18, 12, "またこの名前で登録しますがパラメータは後で記入して下さい");
  TextAt(24, 38, 0, 6, "< 確認 >");
  platform::Color(7, 0);
  platform::Locate(24, 40);
}

void MarkingScreenDraw(const Changer& c) {
  platform::Color(7, 0);
  platform::LineBox(184, 48, 432, 64, 4);
  TextAt(4, 25, "スクリーンセーバーコピーモード");
  TextAt(6, 14, 6, 0, c.listedPath + "よりスクリーンセーバーをコピー＆登録します");
  TextAt(13, 60, 5, 0, "コピー選択 ＲＥＴ");
  TextAt(14, 60, "で ★ 印");
  TextAt(15, 60, "実行ファイル ＳＰＣ");
  TextAt(16, 60, "で ＠ 印");
  TextAt(17, 60, "実行 ｆ．５");
  TextAt(19, 60, "中止 ＥＳＣ");
  CopyKeyBarDraw();
  MarkFrameDraw();
}

// The same key twice removes the mark, while the other key replaces it: Space on a "★" entry gives
// "＠", and Space again leaves it empty.
void MarkToggle(std::string& mark, const char* to) { mark = mark == to ? "" : to; }

}  // namespace

// ESC at the explanation skips the marking. F5 does not leave the mode, unlike in PictureCopyMode,
// and the marks stay until ESC, so a second F5 copies the same files again.
void SaverCopyMode(Changer& c) {
  CopyExplanationDraw(c);
  if (ui::KeyWait() != graphics::key::Esc) {
    graphics::ScreenClear();
    DriveOf(c.listedPath);
    MarkingScreenDraw(c);
    int row = graphics::kListTopRow, top = 1;
    graphics::MarkListDraw(c.listing, top);
    for (bool done = false; !done;) {
      platform::CursorShow(true);
      platform::Locate(row, 27);
      const std::string k = ui::KeyWait();
      // Bound anew for each key, before the cursor moves, so it refers to the entry the key was
      // pressed on.
      std::string& mark = c.listing.entry[size_t(graphics::EntryAt(row, top))].mark;
      if (k == graphics::key::Enter || k == graphics::key::Space) {
        MarkToggle(mark, k == graphics::key::Enter ? "★" : "＠");
        graphics::MarkCursorDown(c.listing, row, top);
      } else if (k == graphics::key::Up) {
        graphics::MarkCursorUp(c.listing, row, top);
      } else if (k == graphics::key::Down) {
        graphics::MarkCursorDown(c.listing, row, top);
      } else if (k == graphics::key::F(5)) {
        KeyLabel(32, 0, 5, " 実行 ");
        platform::Color(7, 0);
        if (SaverCopy(c) == SaverCopyOutcome::Copied) {
          graphics::ScreenClear();
          MarkingScreenDraw(c);
          TextAt(10, 1, std::string(16, ' '));
          graphics::MarkListDraw(c.listing, top);
        }
      } else if (k == graphics::key::Esc) {
        done = true;
      }
    }
  }
  // The listing stays in use after the mode, so its marks are taken off here.
  for (auto& e : c.listing.entry) e.mark.clear();
  SaverScreenDraw();
  ListingDraw(c);
  SaverSidePanelDraw(c);
  SaverFileLabelsDraw();
  // Drawn again after the side panel, which blanked it.
  KeyLabel(63, 0, 6, "Sｺﾋﾟｰ ");
  platform::Color(7, 0);
}

}  // namespace plov
