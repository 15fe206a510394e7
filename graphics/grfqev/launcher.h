// GRFQEV, the graphics launcher: the pictures of any directory of any drive
// listed, one shown through the picture loader GLOAD.COM or the JPEG viewer
// KIVELO with the switches of two option dialogs, and in DESP&PRN mode the
// shown picture handed to the print tools gsave and SCGP.EXE.
//
// What callers may rely on:
// - Display mode 89: the launcher's own screens are graphics page 1 (drawn
//   and shown), the pictures page 0. "Clear" clears the text screen and the
//   drawing page. After every started program pages 1/1, the standard
//   palette with entry 14 the dark value 3, the text screen on.
// - Paths: the current path is a drive and colon alone at a root ("A:"),
//   else the directory without a trailing "\". The listing is always that of
//   the current path, read from memory (no listing file is written).
// - Listed: files whose extension (columns 10-12) is one of the fourteen
//   below, as "NAME.EXT"; directories as their first 20 columns, trailing
//   blanks removed; at most 200 entries.
// - Started programs get argument vectors, no shell (platform/exec.h), in
//   the listed directory, except gsave and its scgp, which run in a scratch
//   directory P\GRFTMP so that gsave's QEV.BMP never lands among the
//   pictures. A tool that is not there shows the missing-file box; giving up
//   gsave skips its scgp.
// - Errors not taken where they arise go to the graphics error handler
//   (graphics/gr_error.h), whose unexpected end leaves as ESC does, with
//   status 1; the launcher never starts the main menu.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "graphics/gr_error.h"
#include "graphics/listing.h"

namespace graphics {

enum class ViewMode { Desp, DespPrn };

// One of KIVELO's option groups in the dialog: a title, the switches with
// their labels, the chosen one.
struct JpegOptionGroup {
  std::string title;
  std::vector<std::string> values;
  std::vector<std::string> labels;
  int selected = 0;  // 0-based
};

struct LauncherOptions {
  std::array<JpegOptionGroup, 4> jpeg;  // colour, dot position, gradation, dither
  bool mono = false;                    // the loader's choice
};
// The groups with their start choices ("-m0", "-o0", "-s0", "-e800"), colour.
LauncherOptions LauncherOptionsStart();

struct Launcher {
  std::string programDir;  // P, no trailing "\"
  std::string path;        // the current path
  DirListing listing;
  int top = 1;
  int row = 9;  // cursor row 9-23, odd
  ViewMode mode = ViewMode::Desp;
  bool driveDialog = false;
  LauncherOptions options;
  GrContext context;
};

// The program: start-up, then the key loop until F10 or ESC, which return
// to DOS (ProgramEnd). Never returns.
[[noreturn]] void LauncherMain();

// Pieces of the program, for the loop and for tests.
void LauncherStart(Launcher& l);
// One turn of the key loop: a key taken when one waits, dispatched.
void LauncherKeyHandle(Launcher& l);
[[noreturn]] void LauncherLeave(Launcher& l, int status);
// The listing of the current path, with its drive prompts.
void LauncherDirList(Launcher& l);
// Shows a listed file (its text trimmed) by its extension; others nothing.
void LauncherFileView(Launcher& l, const std::string& name);
// The extension rule: the loader's thirteen formats and "Q0", and "JPG".
enum class ViewerKind { None, Loader, Jpeg };
ViewerKind LauncherViewerOf(const std::string& name);
// The entries a listing's lines give the launcher.
void LauncherListingRead(const std::vector<std::string>& lines, DirListing& out);

void LauncherTitleDraw();
void LauncherListDraw(const Launcher& l);
void LauncherKeyBarDraw(const Launcher& l);

void DriveDialogRun(Launcher& l);
void GloadOptionDialog(LauncherOptions& options);
void JpegOptionDialog(LauncherOptions& options);

}  // namespace graphics
