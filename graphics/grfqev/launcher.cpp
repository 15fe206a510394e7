/*
 * Runs a key-driven browser that hands the chosen picture to an external program. LauncherStart
 * fills one Launcher, whose path, scroll position, cursor row and options the other functions
 * share. LauncherKeyHandle then looks a key up in KeyTable and runs its action under GrGuard, so
 * an error not caught on the way reaches the handler in l.context. On Enter, EnterOnEntry either
 * changes directory and reads the listing again, or calls LauncherFileView, which takes the
 * picture page, runs the tool and puts the list screen back. LauncherStart must run first, since
 * it sets the context and the program directory.
 */
#include "graphics/grfqev/launcher.h"

#include <algorithm>
#include <functional>

#include "base/sjis.h"
#include "base/text.h"
#include "graphics/field_edit.h"
#include "graphics/mark_list.h"
#include "graphics/screen.h"
#include "graphics/tool_run.h"
#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/session.h"
#include "platform/text.h"
#include "ui/screen.h"

namespace graphics {

namespace {

constexpr int kLauncherMode = 89;
constexpr int kScreensPage = 1;
constexpr int kPicturePage = 0;

// The loader's formats by the last three characters of a name.
constexpr const char* kLoaderFormats[] = {"BMP", "MAG", "MIK", "GRP", "GIF", "RAW", "RLE",
                                          "FRM", "ZIM", "ST4", "STF", "ALG"};
// Columns 10-12 of the listed files ("Q0 " is the two-letter extension).
constexpr const char* kListedExtensions[] = {"BMP", "MAG", "JPG", "MIK", "Q0 ", "GRP", "GIF",
                                             "RAW", "RLE", "FRM", "ZIM", "ST4", "STF", "ALG"};

// The directory DOS calls and started programs take for the current path.
std::string ListedDir(const Launcher& l) { return l.path.size() == 2 ? l.path + "\\" : l.path; }

// programDir has no trailing "\", so a program started in a root, "A:", gives "A:\gsave".
std::string ProgramPath(const Launcher& l, const std::string& name) { return l.programDir + "\\" + name; }

void Repaint(const Launcher& l) {
  LauncherTitleDraw();
  LauncherListDraw(l);
  LauncherKeyBarDraw(l);
}

// Pictures are shown on page 0 of a freshly set mode.
void PicturePageTake() {
  platform::ScreenModeSet(kLauncherMode);
  platform::DrawPageSet(kPicturePage);
  platform::DisplayPageSet(kPicturePage);
  // Comes last because it clears the page being drawn on, which must be the picture page by now.
  ScreenClear();
}

// gsave writes its QEV.BMP into the directory it runs in: a scratch one,
// removed again when this run made it.
void PrintShownPicture(const Launcher& l) {
  const std::string scratch = ProgramPath(l, "GRFTMP");
  bool made = false;
  try {
    platform::MkDir(scratch);
    made = true;
  } catch (const platform::BasicError& e) {
    // This error is taken to mean that GRFTMP is already there: it is used as it stands, and made
    // stays false so that it is not emptied or removed below.
    if (e.number() != platform::kErrPathAccess) throw;
  }
  if (ToolRun(ProgramPath(l, "gsave"), {"QEV.BMP", "/RG"}, scratch) != -1)
    ToolRun(ProgramPath(l, "SCGP.EXE"), {}, scratch);
  if (!made) return;
  for (const platform::DirEntry& e : platform::DirList(scratch + "\\*.*"))
    if (!e.directory) platform::Kill(scratch + "\\" + e.name);
  // DOS removes only an empty directory, hence the deletions before this call.
  platform::RmDir(scratch);
}

// An empty row yields an empty name, for which LauncherFileView finds no viewer and returns at
// once.
void EnterOnEntry(Launcher& l) {
  // Row 13 with top 5 gives entry (13 - 7) / 2 + 5 - 1 = 7.
  const std::string entry = l.listing.entry[size_t(EntryAt(l.row, l.top))].name;
  if (!ListingIsDirectory(entry)) {
    LauncherFileView(l, base::Trim(entry));
    return;
  }
  std::string next = ListingNavigate(l.path, entry);
  // "A:" alone would mean the current directory of the drive, not its root, so ChDir gets "A:\".
  if (next.size() == 2) next += "\\";
  try {
    platform::ChDir(next);
  } catch (const platform::BasicError& e) {
    // A directory gone since the listing: the current one is listed again.
    if (e.number() != platform::kErrPathNotFound) throw;
    // l.path still holds the old path here, as it is assigned only after ChDir.
    next = ListedDir(l);
  }
  // A three-byte path is a root: "A:\" is kept as "A:", the form ListedDir completes again.
  if (next.size() == 3) next.resize(2);
  l.path = next;
  l.top = 1;
  LauncherDirList(l);
  Repaint(l);
}

// Takes the first character of programDir as the drive letter, so programDir must be set and not
// empty.
void ProgramDriveCurrent(const Launcher& l) { platform::ChDrive(l.programDir[0]); }

void DriveDialogOpen(Launcher& l) {
  // Set before the key bar is drawn, since the bar chooses its labels by this flag.
  l.driveDialog = true;
  LauncherKeyBarDraw(l);
  DriveDialogRun(l);
}

// The listing and the current path stay; only the drive changes back.
void ProgramDriveBack(Launcher& l) {
  ProgramDriveCurrent(l);
  l.driveDialog = false;
  l.top = 1;
  // Clearing also wipes the frames, so the title with its boxes is drawn again and not just the
  // list.
  ScreenClear();
  LauncherTitleDraw();
  LauncherKeyBarDraw(l);
  LauncherListDraw(l);
}

// The cursor uses the odd rows 9 to 23. At row 23 the list scrolls instead, until top is 200 - 7 =
// 193, which puts entry 200 on the last row.
void CursorDown(Launcher& l) {
  if (l.row < kListBottomRow)
    l.row += 2;
  else if (l.top < kListingLastTop)
    ++l.top;
  LauncherListDraw(l);
}

// At row 9 the list scrolls back, and top stops at 1 because entry 0 is unused.
void CursorUp(Launcher& l) {
  if (l.row > kListTopRow)
    l.row -= 2;
  else if (l.top > 1)
    --l.top;
  LauncherListDraw(l);
}

void ModeSet(Launcher& l, ViewMode mode) {
  l.mode = mode;
  LauncherListDraw(l);
}

struct KeyAction {
  std::string key;
  std::function<void(Launcher&)> action;
};

// Keys not here (F3, F4, F5, F8, F9 and the rest) do nothing.
const std::vector<KeyAction>& KeyTable() {
  static const std::vector<KeyAction> table = {
      {key::Left, [](Launcher& l) { ModeSet(l, ViewMode::Desp); }},
      {key::Right, [](Launcher& l) { ModeSet(l, ViewMode::DespPrn); }},
      {key::Down, CursorDown},
      {key::Up, CursorUp},
      {key::F(1), DriveDialogOpen},
      {key::F(2), ProgramDriveBack},
      {key::F(6), [](Launcher& l) { GloadOptionDialog(l.options); }},
      {key::F(7), [](Launcher& l) { JpegOptionDialog(l.options); }},
      {key::F(10), [](Launcher& l) { LauncherLeave(l, 0); }},
      {key::Esc, [](Launcher& l) { LauncherLeave(l, 0); }},
      {key::Enter, EnterOnEntry},
  };
  return table;
}

// The loop does not stop at a match, so a key should have one row only: two rows for the same key
// would both run.
void Dispatch(Launcher& l, const std::string& k) {
  for (const KeyAction& a : KeyTable())
    if (a.key == k) a.action(l);
}

}  // namespace

// The number closing each group is an index into both its values and its labels, which must
// therefore keep the same order: 2 in the last group means "-e800" and the third label.
LauncherOptions LauncherOptionsStart() {
  LauncherOptions o;
  o.jpeg[0] = {"カラー指定",
               {"-m0", "-m1", "-m2", "-m8"},
               {"カラー（デフォルト）", "モノクロ", "１／２カラー", "１／８モノクロ"},
               0};
  o.jpeg[1] = {"ドット指定",
               {"-o0", "-o50", "-o-1"},
               {"左端より（デフォルト）", "５０ドット右よりより", "画像の右端まで"},
               0};
  o.jpeg[2] = {"開調度指定", {"-s0", "-s1"}, {"忠実な階調表現（デフォルト）", "ｓ／ｎを重視"}, 0};
  o.jpeg[3] = {"デイザ指定",
               {"-e0", "-e500", "-e800", "-e1000"},
               {"デイザをかけない", "デイザを弱くかける", "適度にかける（デフォルト）", "デイザを強くかける"},
               2};
  o.mono = false;
  return o;
}

// Only the end of the name counts, and in capitals: "PIC.JPG" gives Jpeg, "PIC.jpg" None. The name
// must come trimmed, because the listing stores "PIC.Q0 " with a blank that would defeat the ".Q0"
// test.
ViewerKind LauncherViewerOf(const std::string& name) {
  if (name.ends_with("JPG")) return ViewerKind::Jpeg;
  if (name.ends_with(".Q0")) return ViewerKind::Loader;
  for (const char* f : kLoaderFormats)
    if (name.ends_with(f)) return ViewerKind::Loader;
  return ViewerKind::None;
}

void LauncherListingRead(const std::vector<std::string>& lines, DirListing& out) {
  out.Clear();
  size_t n = 0;
  for (const std::string& line : lines) {
    // n is raised before each store, so entries run from 1 and this test stops before index 201,
    // one past the array.
    if (n == kListingEntries) break;
    if (ListingHeader(line)) continue;
    // Directories first: a directory named like a picture is still entered.
    if (ListingIsDirectory(line)) {
      // Twenty bytes keep "<DIR>" in columns 14-18, by which EnterOnEntry later tells a directory
      // from a file.
      out.entry[++n].name = base::TrimRight(base::SjisCut(line, 20));
      continue;
    }
    // A line may end after a short extension.
    const std::string ext = base::FitField(ListingExtension(line), 3);
    if (std::find(std::begin(kListedExtensions), std::end(kListedExtensions), ext) != std::end(kListedExtensions))
      out.entry[++n].name = ListingName(line) + "." + ext;
  }
}

void LauncherDirList(Launcher& l) {
  platform::Color(7, 0);
  // Cleared before reading, so that giving up at the disk prompt or finding no file leaves an
  // empty list and not the previous directory's.
  l.listing.Clear();
  ScreenClear();
  for (;;) {
    try {
      LauncherListingRead(platform::DirListingLines(ListedDir(l)), l.listing);
      return;
    } catch (const platform::BasicError& e) {
      const int n = e.number();
      if (DiskError(n)) {
        if (!DiskRetryAsk(n)) return;
        continue;
      }
      if (n == platform::kErrFileNotFound) {
        ScreenClear();
        return;
      }
      // Other errors go on to the caller's GrGuard, with the program's drive made current first.
      ProgramDriveCurrent(l);
      throw;
    }
  }
}

void LauncherFileView(Launcher& l, const std::string& name) {
  // Settled before the mode switch, so a file without a viewer leaves the screen as it is.
  const ViewerKind kind = LauncherViewerOf(name);
  if (kind == ViewerKind::None) return;
  const std::string dir = ListedDir(l);
  PicturePageTake();
  if (kind == ViewerKind::Loader) {
    std::vector<std::string> args = {name};
    if (l.options.mono) args.push_back("/Mono");
    ToolRun(ProgramPath(l, "GLOAD.COM"), args, dir);
    if (l.mode == ViewMode::DespPrn) PrintShownPicture(l);
  } else {
    std::vector<std::string> args = {name};
    // Each group adds its one chosen switch: with the start choices the arguments are the name,
    // -m0, -o0, -s0, -e800 and then -f1.
    for (const JpegOptionGroup& g : l.options.jpeg) args.push_back(g.values[size_t(g.selected)]);
    args.push_back("-f1");
    // In DespPrn mode the three letters after the dot are then exchanged, so "PIC.JPG" passes
    // "-APIC.RGB" to SCGP.EXE.
    ToolRun(ProgramPath(l, "KIVELO"), args, dir);
    // KIVELO's -f1 left the palette file beside the picture.
    if (l.mode == ViewMode::DespPrn)
      ToolRun(ProgramPath(l, "SCGP.EXE"), {"-P0", "-C", "-M1", "-A" + name.substr(0, name.size() - 3) + "RGB"},
              dir);
  }
  ScreenRestore(kLauncherMode, kScreensPage);
  // Has to precede Repaint, or it would wipe the new frames.
  if (kind == ViewerKind::Jpeg) ScreenClear();
  Repaint(l);
}

void LauncherStart(Launcher& l) {
  platform::ScreenModeSet(kLauncherMode);
  platform::DrawPageSet(kScreensPage);
  platform::DisplayPageSet(kScreensPage);
  platform::AnalogPaletteSet(14, 0, 0, 3);
  std::string p = platform::CurDir();
  if (p.ends_with("\\")) p.pop_back();
  l.programDir = p;
  // The end action holds a reference to l, so the Launcher must outlive its context. It ignores
  // its argument and leaves with status 1.
  l.context = GrContext{p, [&l](int) { LauncherLeave(l, 1); }};
  ScreenClear();
  l.path = p;
  l.top = 1;
  l.mode = ViewMode::Desp;
  l.row = kListTopRow;
  GrGuard(l.context, [&] { LauncherDirList(l); });
  Repaint(l);
  l.options = LauncherOptionsStart();
  platform::CursorShow(false);
}

void LauncherKeyHandle(Launcher& l) {
  // Inkey does not wait: an empty string means no key, and the main loop simply asks again.
  const std::string k = platform::Inkey();
  if (k.empty()) return;
  GrGuard(l.context, [&] { Dispatch(l, k); });
}

void LauncherLeave(Launcher& l, int status) {
  platform::Color(7, 0);
  ScreenClear();
  platform::PaletteStandard();
  // DOS keeps the current drive after a program ends, so the one it was started from is put back.
  ProgramDriveCurrent(l);
  platform::ProgramEnd(status);
}

void LauncherMain() {
  Launcher l;
  LauncherStart(l);
  for (;;) LauncherKeyHandle(l);
}

}  // namespace graphics
