// The launcher `qev`: makes the session's machine in shared memory, fills
// the hand-over block as the main menu would, prepares the DOS drives,
// starts the program and runs the front end until the program chain ends.
#pragma once

#include <string>
#include <vector>

#include "platform/frontend/frontend.h"

namespace platform {

// The main program the launcher starts when --run is not given.
inline constexpr const char* kDefaultProgram = "VARD2.EXE";

struct LaunchOptions {
  std::string frontEnd;  // "" = terminal on a terminal, else headless
  std::string run = kDefaultProgram;
  std::vector<std::string> programArgs;
  std::string root;      // host directory of C:; "" = made for the session
  std::string dataDir;   // used in place
  std::string dataCopy;  // copied into C:\QEV\DATA for the session
  std::string binDir;    // where the program executables are; "" = beside qev
  std::string printDir;  // where PRN output goes; "" = the session's folder
  std::string script;    // headless script file
  std::string dump;      // file for the last text screen ("-" = standard output)
  bool dumpAttributes = false;
  std::string dumpPng;   // file for the last shown picture
  bool keep = false;     // keep the session's folder
  bool fep = true;
  // Hand-over block, as UTF-8 (the block gets Shift-JIS).
  std::string era = reinterpret_cast<const char*>(u8"平成");
  int year = 8;
  std::string manager = reinterpret_cast<const char*>(u8"農業　太郎");
  int chart = 1;
  std::vector<std::string> expose;  // more executables to offer as programs
  std::vector<std::pair<char, std::string>> drives;  // --drive: letter (upper case), host directory
  FrontEndConfig frontEndConfig;
  bool help = false;
  bool version = false;
};

// Parses the command line with getopt_long, the same for every front end:
// one table holds the launcher's options and the front ends' (those go into
// frontEndConfig.options for the front end that is opened, which refuses the
// ones it does not take). Values follow "=" or come as the next argument;
// "--" ends the options and starts the program's arguments. False with a
// one-line message on a mistake (an unknown option among them).
bool LaunchArgsParse(int argc, char** argv, LaunchOptions& options, std::string& error);
// --help: what qev is, the options, the keys that end and suspend a
// session, the exit statuses.
std::string LaunchUsage();
// The line that follows a mistake on the command line.
inline constexpr const char* kLaunchHint = "Try 'qev --help' for the options.";
// --version.
std::string LaunchVersion();

// The programs of the package the launcher offers when their executable exists.
const std::vector<std::string>& DeliverableNames();
// Those that work on the books (SUI.DAT, TOU.DAT): they start only on a data
// directory that holds both.
const std::vector<std::string>& BookProgramNames();

// Puts a marker NAME.EXE into hostProgramDir for each name whose executable
// is in binDir (found without regard to case), and one for each outside
// program whose start ends the session (kSessionEndPrograms: QEV.EXE, ...);
// removes the launcher's own markers whose program is gone.
// Returns the DOS names offered.
std::vector<std::string> ProgramDirPrepare(const std::string& hostProgramDir, const std::string& binDir,
                                           const std::vector<std::string>& names);

// The support files the programs read from their directory (the fonts of
// the charts, ...), shipped beside the executables.
const std::vector<std::string>& SupportFileNames();
// The files a demo session finds in its program directory as the outside
// programs would have left them for the demo farm (the break-even figures of
// the management diagnosis): copied as the support files are, from the
// demo's QEV folder beside its books, into sessions on a copy of the demo
// books only (--data-copy of <bin>/../demo/data, as scripts/demo starts it).
const std::vector<std::string>& DemoFileNames();

// Copies each support file from binDir into hostProgramDir when no file of
// that name (found without regard to case) is there; a file already there,
// the user's own or an older copy, is never replaced. Returns the names
// copied.
std::vector<std::string> SupportFilesCopy(const std::string& hostProgramDir, const std::string& binDir,
                                          const std::vector<std::string>& names);

// Exit statuses of the launcher: 0 the session ended normally (the main menu
// was reached, the program ended, the user ended the session); 1 the program
// ended with an error nobody trapped; 2 headless: the script was used up
// while the program still waited for input; kLaunchFailed the session could
// not start (a bad option or directory, no books, the books in use by
// another session); 128 + n the program died of signal n.
inline constexpr int kLaunchFailed = 3;

// Runs a whole session; returns the launcher's exit status. The data
// directory is locked for the session (platform/host/books_lock.h). A session ends by
// saying on standard error what it kept and where ("print jobs: ...; books:
// ..."); a session folder it made is removed, or, when it holds new print
// jobs, kept with them alone (a copy of the books is never kept unless
// --keep says so). A session that fails to start leaves nothing behind.
int LaunchSession(const LaunchOptions& options);

}  // namespace platform
