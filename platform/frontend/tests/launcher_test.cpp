/*
 * Runs the built qev launcher as a user would and checks its exit status, its messages, the
 * machine's screen and the files it leaves; some tests call the launcher's own functions directly
 * instead. RunPlain starts a program without a terminal, waits for its end and returns its output,
 * so those tests read the screen from the file --dump wrote. PtySession starts one in a
 * pseudo-terminal and feeds what it sends to a vt::Terminal, and a test has to wait for text there
 * before it sends the next key. LauncherTest gives each test its own directory.
 */
#include "platform/frontend/launcher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "platform/host/dump.h"
#include "platform/machine.h"
#include "vt.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// The directory of the built programs, which the build passes in as a string literal macro.
const std::string kBin = QEV_BIN_DIR;

// A file that is missing or cannot be opened reads as an empty string, so a test then fails on its
// comparison and not here.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Trailing blanks are cut so that a padded screen row compares equal to its bare text; an
// all-blank row becomes an empty string and keeps its place, so the index stays the screen row.
// Blanks that matter need a visible character after them.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    size_t e = l.find_last_not_of(' ');
    out.push_back(l.substr(0, e == std::string::npos ? 0 : e + 1));
  }
  return out;
}

struct Result {
  int status = -1;  // exit code, or 128 + signal
  std::string out, err;
};

// Runs a program with no terminal; standard output and error are collected.
// inChild runs in the child before the exec (limits).
Result RunPlain(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                const std::function<void()>& inChild = {}) {
  // Files and not pipes take the output: the parent reads nothing until the child has ended, and a
  // full pipe would block the child for good. The arrays are writable because mkstemp puts the
  // final name into them.
  char outTmpl[] = "/tmp/launcher-out-XXXXXX", errTmpl[] = "/tmp/launcher-err-XXXXXX";
  int outFd = mkstemp(outTmpl), errFd = mkstemp(errTmpl);
  pid_t pid = fork();
  if (pid == 0) {
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(outFd, 1);
    dup2(errFd, 2);
    // putenv keeps the pointer and makes no copy; the strings belong to env, which outlives the
    // exec.
    for (auto& e : env) putenv(const_cast<char*>(e.c_str()));
    // Called after the redirection and in the child alone, so a resource limit set here passes
    // through the exec to the program and leaves the test process as it was.
    if (inChild) inChild();
    std::vector<char*> av;
    for (auto& a : args) av.push_back(const_cast<char*>(a.c_str()));
    av.push_back(nullptr);
    execv(av[0], av.data());
    // Reached only when execv fails. _exit skips the exit handlers and buffered output inherited
    // from the test process, which exit would run a second time.
    _exit(126);
  }
  int st = 0;
  // There is no time limit here, so the program has to end by itself; a headless run without a
  // script does so at its first wait for input.
  waitpid(pid, &st, 0);
  Result r;
  // A program killed by a signal gives 128 plus its number, 137 for SIGKILL, which cannot be
  // mistaken for the small exit codes the tests expect.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  // Read by name once the child is gone: the output is then complete, and the new stream starts at
  // the beginning, whereas outFd shares its position with the child's writes.
  r.out = Slurp(outTmpl);
  r.err = Slurp(errTmpl);
  close(outFd);
  close(errFd);
  unlink(outTmpl);
  unlink(errTmpl);
  return r;
}

// The names in a directory, sorted.
std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  // With the error code a directory that does not exist lists as empty instead of throwing.
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The search goes on one byte after the start of the last match, so overlapping matches count too:
// "aa" is in "aaa" twice.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Each test gets a fresh directory under /tmp, so tests can run side by side and can compare whole
// directory listings.
class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/launcher-XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  void TearDown() override {
    // With the error code a failed removal is passed over and does not throw out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The caller's arguments come last, so a second --frontend among them takes effect over the
  // headless one; the tests with --frontend=paper and --frontend=terminal depend on that. The HO
  // programs have to be exposed before --run can name them.
  std::vector<std::string> Qev(std::vector<std::string> more) {
    std::vector<std::string> args = {kBin + "/qev", "--frontend=headless"};
    for (const char* p : {"HOFIRST", "HOSECOND", "HOFAIL", "HOECHO", "HOWRITE", "HOPRINT"}) {
      args.push_back("--expose");
      args.push_back(p);
    }
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  // The environment that puts session folders into dir.
  static std::vector<std::string> SessionsIn(const fs::path& dir) {
    // The directory has to exist before the launcher looks for it. Setting both variables keeps
    // the runner's own values from the program, so what is left can be checked by listing dir.
    fs::create_directories(dir);
    return {"XDG_RUNTIME_DIR=", "TMPDIR=" + dir.string()};
  }
  fs::path dir_;
};

TEST(LaunchArgs, Parse) {
  // The parser gets argv as main would, the program's name first. The strings are gone when the
  // lambda returns, so the options checked afterwards must hold copies of their own. No null
  // closes the array: the count is what limits the parser.
  auto parse = [](std::vector<std::string> args, LaunchOptions& o, std::string& error) {
    args.insert(args.begin(), "qev");
    std::vector<char*> av;
    for (auto& a : args) av.push_back(a.data());
    return LaunchArgsParse(int(av.size()), av.data(), o, error);
  };
  LaunchOptions o;
  std::string error;
  // Values come both as --name=value and as the next argument. After "--" everything belongs to
  // the program, so "-m" passes here although an unknown "-x" before it would be a mistake.
  ASSERT_TRUE(parse({"--frontend=terminal", "--run", "VARD2.EXE", "--year=9", "--era", "昭和", "--grph-key=f11",
                     "--end-key", "none", "--no-fep", "--drive", "a=/media/pics", "--drive=B=b dir", "--", "-m",
                     "x.jpg"},
                    o, error))
      << error;
  EXPECT_EQ(o.frontEnd, "terminal");
  EXPECT_EQ(o.run, "VARD2.EXE");
  EXPECT_EQ(o.year, 9);
  EXPECT_EQ(o.era, "昭和");
  EXPECT_FALSE(o.fep);
  // A front end's options, either way of giving the value, go to the front end.
  EXPECT_EQ(o.frontEndConfig.options, (std::map<std::string, std::string>{{"grph-key", "f11"}, {"end-key", "none"}}));
  EXPECT_EQ(o.programArgs, (std::vector<std::string>{"-m", "x.jpg"}));
  // The lower-case drive letter comes out as a capital. In "--drive=B=b dir" the first "=" ends
  // the option's name and the second separates the letter from the directory, which may hold a
  // blank.
  EXPECT_EQ(o.drives, (std::vector<std::pair<char, std::string>>{{'A', "/media/pics"}, {'B', "b dir"}}));

  LaunchOptions h;
  // Parsing does not stop at -h: the --version behind it is seen as well, and both flags end up
  // set.
  ASSERT_TRUE(parse({"-h", "--version"}, h, error)) << error;
  EXPECT_TRUE(h.help);
  EXPECT_TRUE(h.version);

  // Messages are compared whole. 99999 is a number but gets the same message as a word would, so
  // the range is part of the check.
  struct {
    std::vector<std::string> args;
    const char* error;
  } bad[] = {
      {{"--run"}, "--run needs a value"},
      {{"--data="}, "--data needs a value"},
      {{"--year", "nine"}, "--year takes a number"},
      {{"--chart=99999"}, "--chart takes a number"},
      {{"--data", "a", "--data-copy", "b"}, "--data and --data-copy exclude each other"},
      {{"stray"}, "unexpected argument stray"},
      {{"--run", "--", "x"}, "unexpected argument x"},  // that "--" was the value
      {{"--mouse-speed=2"}, "unknown option --mouse-speed"},
      {{"--keep=yes"}, "--keep takes no value"},
      {{"-x"}, "unknown option -x"},
      {{"--drive", "C=/tmp"}, "--drive takes L=DIR with a drive letter other than C"},
      {{"--drive", "A:/tmp"}, "--drive takes L=DIR with a drive letter other than C"},
      {{"--drive", "A="}, "--drive takes L=DIR with a drive letter other than C"},
  };
  for (auto& b : bad) {
    SCOPED_TRACE(b.error);
    // Fresh options for each case: a --data accepted before the mistake would otherwise still be
    // there for the next one.
    LaunchOptions x;
    EXPECT_FALSE(parse(b.args, x, error));
    EXPECT_EQ(error, b.error);
  }
}

// The command line as a user meets it, the same whichever front end: a
// mistake is one line and a hint, status 3; --help and --version answer on
// standard output.
TEST_F(LauncherTest, CommandLineMistakesHelpAndVersion) {
  // Stands where a directory is wanted. The directory "none" used below is not created at all,
  // which must give a different message.
  std::ofstream(dir_ / "afile") << "not a directory";
  // out and err list pieces that must all occur, in any order. The help names --scale, yet the
  // headless front end refuses it: such an option is checked against the front end chosen, after
  // the general parsing has let it through.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> out, err;
  } const cases[] = {
      {"unknown option", {"--frontend=headless", "--bogus"}, 3, {}, {"qev: unknown option --bogus\n", kLaunchHint}},
      {"unknown option, terminal", {"--frontend=terminal", "--bogus=1"}, 3, {}, {"unknown option --bogus\n"}},
      {"another front end's option",
       {"--frontend=headless", "--scale=2", "--expose", "HOECHO", "--run", "HOECHO"},
       3,
       {},
       {"the headless front end has no option --scale"}},
      {"data that is a file",
       {"--frontend=headless", "--data", (dir_ / "afile").string()},
       3,
       {},
       {(dir_ / "afile").string() + ": not a directory"}},
      {"missing data",
       {"--frontend=headless", "--data-copy", (dir_ / "none").string()},
       3,
       {},
       {(dir_ / "none").string() + ": no such directory"}},
      {"help",
       {"--help"},
       0,
       {"usage: qev", "farm bookkeeping", "Ctrl+] ends", "Ctrl+Z suspends", "Exit status: 0",
        "3 the session could not start", "--grph-key", "--scale"},
       {}},
      {"version", {"--version"}, 0, {"qev 0."}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built without Qev, since the cases choose their own front end and --help and --version have
    // to work with none given.
    std::vector<std::string> args = {kBin + "/qev"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Result r = RunPlain(args, SessionsIn(dir_ / "tmp"));
    EXPECT_EQ(r.status, c.status) << r.err;
    for (auto& want : c.out) EXPECT_NE(r.out.find(want), std::string::npos) << want << "\n" << r.out;
    for (auto& want : c.err) EXPECT_NE(r.err.find(want), std::string::npos) << want << "\n" << r.err;
    if (c.status == 3) {
      EXPECT_LE(Count(r.err, "\n"), 2u) << r.err;  // one line and the hint
    }
    // Standard error is empty exactly when the status is 0: help and version leave it alone, and a
    // failure has to say something there.
    EXPECT_EQ(c.status == 0, r.err.empty()) << r.err;
  }
  // Checked once for all the cases, which share this directory: neither a mistake nor an answer
  // leaves a session folder.
  EXPECT_EQ(Entries(dir_ / "tmp"), std::vector<std::string>{});
}

// Two calls on one directory: the first fills it, the second has to follow a build that has
// changed meanwhile without touching what the user put there.
TEST_F(LauncherTest, ProgramDirectoryOffersWhatTheBuildHas) {
  fs::path bin = dir_ / "bin", prog = dir_ / "QEV";
  fs::create_directories(bin);
  fs::create_directories(prog);
  for (const char* n : {"QSHELL", "vard2", "RASTO"}) std::ofstream(bin / n) << "x";
  fs::permissions(bin / "QSHELL", fs::perms::owner_all);
  fs::permissions(bin / "vard2", fs::perms::owner_all);  // RASTO stays not executable
  // Of the programs asked for, those that exist in bin and are executable are listed, in capitals
  // with .EXE: the file vard2 serves VARD2, RASTO fails on its permissions and BOLDE on having no
  // file. QEV, ZOVI and LUMPA follow without being asked for.
  auto first = ProgramDirPrepare(prog.string(), bin.string(), {"QSHELL", "VARD2", "RASTO", "BOLDE"});
  EXPECT_EQ(first, (std::vector<std::string>{"QSHELL.EXE", "VARD2.EXE", "QEV.EXE", "ZOVI.EXE", "LUMPA.EXE"}));
  EXPECT_TRUE(fs::exists(prog / "LUMPA.EXE"));  // outside: its start ends the session
  EXPECT_TRUE(fs::exists(prog / "VARD2.EXE"));
  EXPECT_FALSE(fs::exists(prog / "RASTO.EXE"));
  EXPECT_FALSE(fs::exists(prog / "BOLDE.EXE"));
  std::ofstream(prog / "BOLDE.EXE") << "the user's own file";
  fs::remove(bin / "vard2");
  // BOLDE is asked for and BOLDE.EXE is there, yet it is not listed: the list goes by the programs
  // in bin, not by the files in the directory.
  auto second = ProgramDirPrepare(prog.string(), bin.string(), {"QSHELL", "VARD2", "BOLDE"});
  EXPECT_EQ(second, (std::vector<std::string>{"QSHELL.EXE", "QEV.EXE", "ZOVI.EXE", "LUMPA.EXE"}));
  EXPECT_FALSE(fs::exists(prog / "VARD2.EXE"));  // a marker of ours, its program gone
  EXPECT_TRUE(fs::exists(prog / "BOLDE.EXE"));   // not ours: kept
}

TEST_F(LauncherTest, SupportFilesAreCopiedOnlyWhenMissing) {
  fs::path bin = dir_ / "bin", prog = dir_ / "QEV";
  fs::create_directories(bin);
  fs::create_directories(prog);
  std::ofstream(bin / "RIZID.FON") << "fonts of the build";
  std::ofstream(bin / "OTHER.DAT") << "other";
  // The result names what was really copied; a file that bin lacks is passed over without an
  // error.
  EXPECT_EQ(SupportFilesCopy(prog.string(), bin.string(), {"RIZID.FON", "MISSING.DAT"}),
            std::vector<std::string>{"RIZID.FON"});
  EXPECT_EQ(Slurp(prog / "RIZID.FON"), "fonts of the build");
  // Never over a file there, whatever the case of its name.
  std::ofstream(prog / "RIZID.FON") << "the user's own fonts";
  // On a file system that tells cases apart, a plain look for OTHER.DAT would miss this file and
  // put a second one beside it.
  std::ofstream(prog / "other.dat") << "the user's";
  std::ofstream(bin / "RIZID.FON") << "newer fonts";
  EXPECT_TRUE(SupportFilesCopy(prog.string(), bin.string(), {"RIZID.FON", "OTHER.DAT"}).empty());
  EXPECT_EQ(Slurp(prog / "RIZID.FON"), "the user's own fonts");
  EXPECT_FALSE(fs::exists(prog / "OTHER.DAT.PART"));
  // The two are RIZID.FON and other.dat, so this also rules out an OTHER.DAT next to the user's
  // file and any leftover under another name.
  EXPECT_EQ(std::distance(fs::directory_iterator(prog), fs::directory_iterator()), 2);
  // Each support file is one the build puts beside the programs.
  for (const std::string& name : SupportFileNames()) EXPECT_TRUE(fs::is_regular_file(fs::path(kBin) / name)) << name;
}

// HOFIRST starts and hands over to HOSECOND, whose screen is the one dumped; its rows show which
// parts of the session's state survived the change of program.
TEST_F(LauncherTest, HandOverReachesTheNextProgramByExec) {
  fs::create_directories(dir_ / "demo");
  std::ofstream(dir_ / "demo" / "SUI.DAT") << "demo";
  fs::path dump = dir_ / "screen.txt";
  Result r = RunPlain(Qev({"--run", "HOFIRST.EXE", "--dump", dump.string(), "--era", U8(u8"昭和"), "--year", "63",
                           "--manager", U8(u8"山田　花子"), "--chart", "5", "--data-copy", (dir_ / "demo").string()}));
  ASSERT_EQ(r.status, 0) << r.err;
  auto rows = Lines(Slurp(dump));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0], "SECOND");
  EXPECT_EQ(rows[1], "DATA=C:\\QEV\\DATA\\");
  EXPECT_EQ(rows[2], U8(u8"ERA=昭和"));
  EXPECT_EQ(rows[3], "YEAR=63");
  // The bar keeps Lines from cutting the padding: five double-byte characters take 10 bytes, and 6
  // blanks fill the 16.
  EXPECT_EQ(rows[4], U8(u8"MGR=山田　花子      |"));  // 16 bytes, blank padded
  EXPECT_EQ(rows[5], "CHART=105");                    // as the first program left it
  EXPECT_EQ(rows[6], "HOOK=119");                     // its exit hook ran before the exec
  EXPECT_EQ(rows[7], "ARGV=1 HOSECOND.EXE");
  EXPECT_EQ(rows[8], "NAME=HOSECOND.EXE");
  EXPECT_EQ(rows[9], "CWD=QEV");
  // Its open files came along: written on, read on from the second line,
  // the binary one at its position.
  EXPECT_EQ(rows[10], "FILES=ABCD two xyz!");
  ASSERT_EQ(rows[19].substr(0, 4), "PID=");
  // exec keeps the process id, whereas a program started as a child would show another one.
  EXPECT_EQ(rows[19].substr(4), rows[20].substr(4));  // one process: the program was replaced
  EXPECT_EQ(Slurp(dump).find("FIRST"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir_ / "demo" / "SUI.DAT"));  // the copy was used, not the original
}

TEST_F(LauncherTest, HeadlessRunLeavesThePictureAsPng) {
  fs::path png = dir_ / "screen.png";
  Result r = RunPlain(Qev({"--run", "HOFIRST.EXE", "--dump-png", png.string()}));
  ASSERT_EQ(r.status, 0) << r.err;
  std::string bytes = Slurp(png);
  // The 8-byte signature and the IHDR chunk (length 4, type 4, data 13, checksum 4) make 33 bytes,
  // so a longer file holds more than its header. The width starts at byte 16, after 8 + 4 + 4;
  // sizes are big-endian, 02 80 being 640 and 01 90 being 400.
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // IHDR: 640 x 400 dots.
  EXPECT_EQ(bytes.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\x90", 8));
}

TEST_F(LauncherTest, DataDirectoryInPlace) {
  fs::path root = dir_ / "root", inside = root / "qev" / "books", outside = dir_ / "elsewhere";
  fs::create_directories(inside);
  fs::create_directories(outside);
  fs::path dump = dir_ / "screen.txt";
  // The root is the machine's drive C:, so a directory inside it gets a path there, in capitals;
  // one outside has no such path and becomes a drive of its own, D:. The root's lower-case "qev"
  // serves as C:\QEV.
  for (auto& [data, expect] : {std::pair{inside, std::string("DATA=C:\\QEV\\BOOKS\\")},
                               std::pair{outside, std::string("DATA=D:\\")}}) {
    Result r = RunPlain(Qev({"--run", "HOFIRST.EXE", "--root", root.string(), "--data", data.string(), "--dump",
                             dump.string()}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(Slurp(dump))[1], expect);
  }
  // A given root stays, with the program entries and the tools' QEV.DER.
  EXPECT_TRUE(fs::exists(root / "qev" / "HOFIRST.EXE"));
  EXPECT_TRUE(fs::exists(root / "qev" / "QEV.EXE"));
  // The first and the fourth line hold the data path, each line ending in CR LF. They still name
  // the first run's directory: the second run, with its data on D:, did not rewrite the file.
  EXPECT_EQ(Slurp(root / "qev" / "QEV.DER"), "C:\\QEV\\BOOKS\\\r\n\r\n\r\nC:\\QEV\\BOOKS\\\r\n");
}

// The exit status tells the ends apart: 0 for an orderly end, 1 for a program's error, 2 for a run
// that waits with no input left, kLaunchFailed when no session could start.
TEST_F(LauncherTest, EndsOfASession) {
  Result fail = RunPlain(Qev({"--run", "HOFAIL.EXE"}));
  EXPECT_EQ(fail.status, 1);
  EXPECT_NE(fail.err.find("HOFAIL.EXE ended with error 53"), std::string::npos) << fail.err;
  EXPECT_NE(fail.err.find("Error 53"), std::string::npos) << fail.err;  // the screen's line

  Result missing = RunPlain(Qev({"--run", "BOLDE.EXE"}));
  EXPECT_EQ(missing.status, kLaunchFailed);
  EXPECT_NE(missing.err.find("BOLDE.EXE"), std::string::npos) << missing.err;

  Result idle = RunPlain(Qev({"--run", "HOECHO.EXE"}));  // no script: the first wait ends the run
  EXPECT_EQ(idle.status, 2) << idle.err;

  Result menu = RunPlain(Qev({"--run", "QEV.EXE"}));
  EXPECT_EQ(menu.status, 0) << menu.err;

  Result badFrontEnd = RunPlain(Qev({"--frontend=paper"}));
  EXPECT_EQ(badFrontEnd.status, kLaunchFailed);
  EXPECT_NE(badFrontEnd.err.find("terminal"), std::string::npos) << badFrontEnd.err;

  // Started from a shell, a program goes through the launcher.
  Result direct = RunPlain({kBin + "/HOECHO"});
  EXPECT_EQ(direct.status, kLaunchFailed);
  EXPECT_NE(direct.err.find("HOECHO.EXE"), std::string::npos) << direct.err;
}

// A program working on the books starts only on a directory that holds them;
// one without is refused, nothing written there.
TEST_F(LauncherTest, BooksMissingAreToldBeforeAnythingIsWritten) {
  fs::path empty = dir_ / "empty", half = dir_ / "half";
  fs::create_directories(empty);
  fs::create_directories(half);
  // Lower case and empty on purpose: the message still counts it as SUI.DAT, so the check goes by
  // the name in either case and not by the contents.
  std::ofstream(half / "sui.dat") << "";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string says;
    fs::path untouched;
  } const cases[] = {
      {"an empty directory", {"--data", empty.string()}, empty.string() + " holds no books", empty},
      {"half the books", {"--data", half.string()}, "holds SUI.DAT but no TOU.DAT", half},
      {"no data directory", {}, "VARD2.EXE works on the books", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken before the run and compared by name afterwards; the case without a directory has
    // nothing to compare.
    std::vector<std::string> before = c.untouched.empty() ? std::vector<std::string>{} : Entries(c.untouched);
    // VARD2.EXE is refused for want of books, while the HO programs do run without them, as
    // HOPRINT does on an empty directory in the next test.
    std::vector<std::string> args = Qev({"--run", "VARD2.EXE"});
    args.insert(args.end(), c.args.begin(), c.args.end());
    Result r = RunPlain(args, SessionsIn(dir_ / "tmp"));
    EXPECT_EQ(r.status, kLaunchFailed) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("dbfixture build FIXTURE"), std::string::npos) << r.err;
    if (!c.untouched.empty()) {
      EXPECT_EQ(Entries(c.untouched), before);
    }
  }
  EXPECT_EQ(Entries(dir_ / "tmp"), std::vector<std::string>{});
}

// The end of a session says what it kept and where; a failed start and a
// session whose books were a copy leave nothing of them behind.
TEST_F(LauncherTest, TheEndOfASessionSaysWhatItKept) {
  fs::path tmp = dir_ / "tmp", demo = dir_ / "demo", books = dir_ / "books";
  fs::create_directories(demo);
  fs::create_directories(books);
  std::ofstream(demo / "SUI.DAT") << "demo";
  auto env = SessionsIn(tmp);

  Result copy = RunPlain(Qev({"--run", "HOPRINT.EXE", "--data-copy", demo.string()}), env);
  ASSERT_EQ(copy.status, 0) << copy.err;
  // The session folder's name is not known beforehand; as the only entry it can be found by
  // listing.
  std::vector<std::string> kept = Entries(tmp);
  ASSERT_EQ(kept.size(), 1u);
  fs::path session = tmp / kept[0];
  EXPECT_NE(copy.err.find("qev: print jobs: JOB0001.PRN in " + (session / "print").string() +
                          "; books: not kept (a copy of " + demo.string()),
            std::string::npos)
      << copy.err;
  // Only the jobs stay: nothing of the copied books.
  EXPECT_EQ(Entries(session), std::vector<std::string>{"print"});
  EXPECT_EQ(Entries(session / "print"), std::vector<std::string>{"JOB0001.PRN"});
  // The checks at the end of this test want tmp empty, so the folder kept for its print job has to
  // go first.
  fs::remove_all(session);

  // The order matters: both runs print into the same books/print, and the second takes the next
  // number after the job it finds there. Each run names just its own job.
  for (const char* job : {"JOB0001.PRN", "JOB0002.PRN"}) {
    Result inPlace = RunPlain(Qev({"--run", "HOPRINT.EXE", "--data", books.string()}), env);
    ASSERT_EQ(inPlace.status, 0) << inPlace.err;
    EXPECT_NE(inPlace.err.find(std::string("qev: print jobs: ") + job + " in " + (books / "print").string() +
                               "; books: " + books.string() + " (used in place)\n"),
              std::string::npos)
        << inPlace.err;
  }

  Result plain = RunPlain(Qev({"--run", "HOFIRST.EXE"}), env);
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_NE(plain.err.find("qev: print jobs: none; books: none kept"), std::string::npos) << plain.err;

  // A copy into a root of the user's goes at the end too.
  fs::path root = dir_ / "root";
  Result rooted = RunPlain(Qev({"--run", "HOFIRST.EXE", "--root", root.string(), "--data-copy", demo.string()}), env);
  ASSERT_EQ(rooted.status, 0) << rooted.err;
  EXPECT_FALSE(fs::exists(root / "QEV" / "DATA" / "SUI.DAT"));
  // The same command has to work again on the same root, the first run having left no copy in its
  // way.
  Result again = RunPlain(Qev({"--run", "HOFIRST.EXE", "--root", root.string(), "--data-copy", demo.string()}), env);
  EXPECT_EQ(again.status, 0) << again.err;

  // Starts that end before a program runs leave no session folder.
  struct Start {
    const char* name;
    std::vector<std::string> args;
    int status;
  } const starts[] = {
      {"a missing program", Qev({"--run", "BOLDE.EXE"}), kLaunchFailed},
      {"an unknown front end", Qev({"--frontend=paper"}), kLaunchFailed},
      {"the main menu", Qev({"--run", "QEV.EXE"}), 0},
      {"the outside break-even analysis", Qev({"--run", "LUMPA.EXE"}), 0},
      {"no terminal", Qev({"--run", "HOFIRST.EXE", "--data-copy", demo.string(), "--frontend=terminal"}),
       kLaunchFailed},
  };
  // Checked after every start, so a leftover folder is reported under the case that made it. In
  // the last case standard input is /dev/null and the output a file, so the terminal front end
  // cannot start, although a copy of the books was asked for.
  for (const Start& start : starts) {
    SCOPED_TRACE(start.name);
    Result r = RunPlain(start.args, env);
    EXPECT_EQ(r.status, start.status) << r.err;
    EXPECT_EQ(Entries(tmp), std::vector<std::string>{});
  }
}

// Past a file-size limit a write fails with disk full (61), told as the
// program's error; the session does not die of the signal.
TEST_F(LauncherTest, AFileSizeLimitIsADiskFullError) {
  // The limit holds for each file. In the first case the machine's own file fits with 128 KiB to
  // spare; for 1 MiB to be past that limit, sizeof(Machine) has to stay below 1024 - 128 = 896
  // KiB.
  struct Case {
    const char* name;
    rlim_t limit;
    int status;
    const char* says;
  } const cases[] = {
      // HOWRITE writes 1 MiB: past the limit, while the machine fits.
      {"the program's write", sizeof(Machine) + 128 * 1024, 1, "HOWRITE.EXE ended with error 61"},
      // The machine's own memory is a file of its size.
      {"the machine", sizeof(Machine) / 2, kLaunchFailed, "cannot make the session's machine"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set in the child, so the test process can still write its own files. By default the system
    // kills a process that passes this limit with SIGXFSZ, which would show as a status above 128
    // instead of the 1 expected here.
    Result r = RunPlain(Qev({"--run", "HOWRITE.EXE"}), SessionsIn(dir_ / "tmp"), [&c] {
      rlimit limit{c.limit, c.limit};
      setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  EXPECT_EQ(Entries(dir_ / "tmp"), std::vector<std::string>{});
}

TEST_F(LauncherTest, ScriptDrivesAHeadlessRun) {
  fs::path script = dir_ / "keys.txt", dump = dir_ / "screen.txt";
  // Four lines give five key words: "text ab" types two keys, 1D61 and 2D62, 61h and 62h being a
  // and b. The q at the end makes the program finish, so the status is 0 and not the 2 of a run
  // out of input.
  std::ofstream(script) << "text ab\nalt f\nf1\nkey q\n";
  Result r = RunPlain(Qev({"--run", "HOECHO.EXE", "--script", script.string(), "--dump", dump.string()}));
  ASSERT_EQ(r.status, 0) << r.err;
  auto rows = Lines(Slurp(dump));
  EXPECT_EQ(rows[0], "ECHO READY");
  // Key word (scan code, character) and "G" while GRPH was down.
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 4, rows.begin() + 9),
            (std::vector<std::string>{"1D61", "2D62", "2046G", "6200", "1071"}));
}

// A terminal session in a pseudo-terminal of 80 x 25.
class PtySession {
 public:
  explicit PtySession(const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::string>>& env = {}) {
    // Exactly the size of the machine's screen: with one row or column less the terminal would
    // show the notice about its size instead of the program.
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    pid_ = forkpty(&fd_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      // After the default TERM and overwriting, so a test can name another terminal type.
      for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
      std::vector<char*> av;
      for (auto& a : args) av.push_back(const_cast<char*>(a.c_str()));
      av.push_back(nullptr);
      execv(av[0], av.data());
      _exit(126);
    }
    // Drain reads until nothing is waiting; on a blocking descriptor its last read would hang
    // until the program wrote again.
    fcntl(fd_, F_SETFL, O_NONBLOCK);
  }
  // A failed ASSERT leaves the test before Wait, so the program may still be running here; it is
  // killed and reaped. done_ guards the other case: a process id already reaped may belong to
  // another process by now.
  ~PtySession() {
    if (pid_ > 0 && !done_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  // The "!" counts as a use of the result; GCC still warns about an ignored write when it is
  // merely cast to void.
  void Send(const std::string& s) { (void)!write(fd_, s.data(), s.size()); }
  // Everything read goes two ways: raw into out_, for tests that look at bytes, and into the
  // terminal, for those that look at the screen. Both are as old as the last Drain. The loop ends
  // when nothing waits or the other side has closed.
  void Drain() {
    char buf[65536];
    for (ssize_t n; (n = read(fd_, buf, sizeof buf)) > 0;) {
      out_.append(buf, size_t(n));
      term_.Feed(std::string(buf, size_t(n)));
    }
  }
  // Looks at single rows, so a text broken over two rows is not found.
  bool Shows(const std::string& text) const {
    for (int r = 1; r <= 25; ++r)
      if (term_.Row(r).find(text) != std::string::npos) return true;
    return false;
  }
  // Reads until the screen shows text (or the time runs out).
  bool WaitFor(const std::string& text, int ms = 5000) {
    // Counts pauses of 10 ms, 500 of them for the default 5000. Text already on the screen
    // satisfies it at once, so a test should wait for something that only its last key can have
    // brought.
    for (int t = 0; t < ms; t += 10) {
      Drain();
      if (Shows(text)) return true;
      usleep(10000);
    }
    return false;
  }
  std::string Screen() const {
    std::string s = term_.error().empty() ? "" : "terminal error: " + term_.error() + "\n";
    for (int r = 1; r <= 25; ++r) s += term_.Row(r) + "\n";
    return s;
  }
  const vt::Terminal& term() const { return term_; }
  // Keeps reading while it waits: a program whose output nobody takes can block on a full
  // pseudo-terminal and would not come to its end.
  int Wait(int ms = 8000) {
    for (int t = 0; t < ms; t += 10) {
      Drain();
      int st = 0;
      if (waitpid(pid_, &st, WNOHANG) == pid_) {
        done_ = true;
        // Takes what the program wrote just before it ended, among it the sequences that put the
        // terminal back, which the tests check after Wait.
        Drain();
        return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      }
      usleep(10000);
    }
    // Still running when the time is up; done_ stays false, so the destructor kills it.
    return -1;
  }
  pid_t pid() const { return pid_; }
  const std::string& out() const { return out_; }

 private:
  int fd_ = -1;
  pid_t pid_ = -1;
  bool done_ = false;
  std::string out_;
  vt::Terminal term_;
};

TEST_F(LauncherTest, TerminalSessionEndsCleanlyEveryWay) {
  std::vector<std::string> args = {kBin + "/qev", "--frontend=terminal", "--expose", "HOECHO", "--run",
                                   "HOECHO.EXE"};
  // Ctrl+] (1Dh) ends the session from outside the program, while q is a key the program itself
  // acts on. The signals must give status 0 as well: a process killed by them would show 143 for
  // SIGTERM or 129 for SIGHUP.
  struct {
    const char* how;
    std::function<void(PtySession&)> end;
  } ways[] = {
      {"end key", [](PtySession& s) { s.Send("\x1d"); }},
      {"SIGTERM", [](PtySession& s) { kill(s.pid(), SIGTERM); }},
      {"SIGHUP", [](PtySession& s) { kill(s.pid(), SIGHUP); }},
      {"main menu", [](PtySession& s) { s.Send("q"); }},
  };
  for (auto& way : ways) {
    PtySession s(args);
    ASSERT_TRUE(s.WaitFor("ECHO READY")) << way.how << ": " << s.Screen();
    // A key is handled first, so the end comes in the middle of a working session and not during
    // its start.
    s.Send("x");
    ASSERT_TRUE(s.WaitFor("KEY=")) << way.how;
    way.end(s);
    EXPECT_EQ(s.Wait(), 0) << way.how << ": " << s.out();
    // The terminal is back: main screen, cursor shown, no mouse reports.
    EXPECT_TRUE(s.term().error().empty()) << s.term().error();
    EXPECT_FALSE(s.term().altScreen()) << way.how;
    EXPECT_FALSE(s.term().mouseReports()) << way.how;
    EXPECT_TRUE(s.term().cursorVisible()) << way.how;
  }
}

TEST_F(LauncherTest, TerminalShowsTheMachineAndPassesKeys) {
  PtySession s({kBin + "/qev", "--frontend=terminal", "--expose", "HOECHO", "--run", "HOECHO.EXE"});
  ASSERT_TRUE(s.WaitFor("ECHO READY")) << s.Screen();
  EXPECT_TRUE(s.term().altScreen());
  // The literal is split because "\x1bf" would be read as one hexadecimal escape that takes in the
  // f.
  s.Send("\x1b" "f");  // Alt+F: the F key (20h) with GRPH held
  ASSERT_TRUE(s.WaitFor("2046G")) << s.Screen();
  s.Send("\x03");  // Ctrl+C is a key of the machine
  ASSERT_TRUE(s.WaitFor("2B03 ")) << s.Screen();
  // A mouse report: button 0 pressed at column 10, row 5, counted from 1. A cell is 8 x 16 dots
  // and its middle is taken: 9 * 8 + 4 = 76 and 4 * 16 + 8 = 72.
  s.Send("\x1b[<0;10;5M");
  ASSERT_TRUE(s.WaitFor("MOUSE=76,72 1")) << s.Screen();
  s.Send(U8(u8"漢"));
  ASSERT_TRUE(s.WaitFor("N=4")) << s.Screen();
  s.Send("\x1d");
  EXPECT_EQ(s.Wait(), 0);
}

TEST_F(LauncherTest, TerminalTakesItsTypeAndCharacterSetOrRefusesThem) {
  const std::vector<std::string> echo = {kBin + "/qev", "--frontend=terminal", "--expose", "HOECHO", "--run",
                                         "HOECHO.EXE"};
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> env;
    const char* says;  // the refusal, or "" when the session runs
  } cases[] = {
      {"a terminal that cannot place its cursor", {{"TERM", "dumb"}}, "cannot place the cursor"},
      {"a type terminfo does not know", {{"TERM", "no-such-terminal"}}, "not in the terminfo database"},
      {"a character set without Japanese", {{"LC_ALL", "en_US.ISO-8859-1"}}, "cannot show Japanese"},
      {"a locale that names no character set is UTF-8", {{"LC_ALL", "C"}, {"TERM", "screen"}}, ""},
      {"UTF-8", {{"LC_ALL", "C.UTF-8"}, {"TERM", "linux"}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtySession s(echo, c.env);
    // A refusal is looked for in the raw output, where the pseudo-terminal brings standard output
    // and error together.
    if (*c.says) {
      EXPECT_EQ(s.Wait(), 3);
      EXPECT_NE(s.out().find(c.says), std::string::npos) << s.out();
      continue;
    }
    ASSERT_TRUE(s.WaitFor("ECHO READY")) << s.Screen();
    s.Send(U8(u8"漢"));
    // 漢 is 8ABF in Shift JIS; its first byte arrives as a character with scan code 00, since no
    // single key stands for it.
    ASSERT_TRUE(s.WaitFor("008A")) << s.Screen();
    s.Send("\x1d");
    EXPECT_EQ(s.Wait(), 0);
  }
  // A locale this system lacks still names its character set: the screen's
  // kanji go out as EUC-JP.
  PtySession s({kBin + "/qev", "--frontend=terminal", "--expose", "HOTYPE", "--run", "HOTYPE.EXE"},
               {{"LC_ALL", "ja_JP.eucJP"}});
  // Looked for in the raw bytes, as the point is the encoding sent: B7FA CAAA is EUC-JP, and the
  // E5 BB BA ruled out below is the first of the two characters in UTF-8.
  const std::string building = "\xB7\xFA\xCA\xAA";  // 建物
  for (int t = 0; t < 500 && s.out().find(building) == std::string::npos; ++t) {
    usleep(10000);
    s.Drain();
  }
  EXPECT_NE(s.out().find(building), std::string::npos);
  EXPECT_EQ(s.out().find("\xE5\xBB\xBA"), std::string::npos) << "no UTF-8";
  s.Send("q");
  EXPECT_EQ(s.Wait(), 0);
}

// Two sessions on one data directory: the second is refused, naming the
// directory, and writes nothing; once the first ends the books are free.
TEST_F(LauncherTest, ASecondSessionOnTheSameBooksIsRefused) {
  fs::path books = dir_ / "books", root = dir_ / "root";
  fs::create_directories(books);
  std::ofstream(books / "NOTE.TXT") << "the user's";
  // Both sessions get the arguments in where; named is the directory the refusal has to give,
  // which for --root is the data directory inside it and not the argument itself.
  struct Case {
    const char* name;
    std::vector<std::string> where;
    std::string named;
  } const cases[] = {
      {"--data", {"--data", books.string()}, books.string()},
      {"the data directory of one --root", {"--root", root.string()}, (root / "QEV" / "DATA").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> first = {kBin + "/qev", "--frontend=terminal", "--expose", "HOECHO",
                                      "--run",       "HOECHO.EXE"};
    first.insert(first.end(), c.where.begin(), c.where.end());
    PtySession a(first);
    // The second session may start only now: the program's screen shows that the first one is
    // running and holds the books.
    ASSERT_TRUE(a.WaitFor("ECHO READY")) << a.Screen();
    fs::path data = c.named;
    // Listed while the first session runs, so files it made at its start are not laid to the
    // second.
    std::vector<std::string> before = Entries(data);
    std::vector<std::string> second = Qev({"--run", "HOECHO.EXE"});
    second.insert(second.end(), c.where.begin(), c.where.end());
    Result refused = RunPlain(second, SessionsIn(dir_ / "tmp"));
    EXPECT_EQ(refused.status, kLaunchFailed) << refused.err;
    EXPECT_NE(refused.err.find("the books in " + c.named + " are in use by another session"), std::string::npos)
        << refused.err;
    EXPECT_EQ(Entries(data), before);
    a.Send("q");
    EXPECT_EQ(a.Wait(), 0) << a.out();
    // The very command that was refused: the one thing changed is that the first session has
    // ended.
    Result after = RunPlain(second, SessionsIn(dir_ / "tmp"));
    EXPECT_EQ(after.status, 2) << after.err;  // it ran: no script, so its first wait ends it
  }
  EXPECT_EQ(Entries(dir_ / "tmp"), std::vector<std::string>{});
}

}  // namespace
