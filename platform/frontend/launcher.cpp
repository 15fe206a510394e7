#include "platform/frontend/launcher.h"

#include <fcntl.h>
#include <getopt.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

#include "base/text.h"
#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/host/books_lock.h"
#include "platform/frontend/terminal_screen.h"
#include "platform/handover.h"
#include "platform/host/compose.h"
#include "platform/host/locale.h"
#include "platform/host/dump.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/session.h"
#include "platform/sjis.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr char kMarkerText[] = "QEV program entry\r\n";
constexpr int kEndGraceMs = 3000;
constexpr int kPresentMinMs = 16;   // at most ~60 pictures a second
constexpr int kPresentMaxMs = 100;  // and at least ten

volatile sig_atomic_t g_stopSignal = 0;
volatile sig_atomic_t g_winch = 0;
volatile sig_atomic_t g_cont = 0;
FrontEnd* volatile g_frontEnd = nullptr;

void OnStop(int sig) { g_stopSignal = sig; }
void OnWinch(int) { g_winch = 1; }
void OnCont(int) { g_cont = 1; }
void OnChild(int) {}  // only to cut the front end's wait short

// A stop from outside: give the terminal back first, take it again after.
void OnStopRequest(int) {
  if (FrontEnd* fe = g_frontEnd) fe->EmergencyRestore();
  kill(getpid(), SIGSTOP);
  g_cont = 1;
}

void OnFatal(int sig) {
  if (FrontEnd* fe = g_frontEnd) fe->EmergencyRestore();
  signal(sig, SIG_DFL);
  raise(sig);
}

void InstallLauncherSignals() {
  struct sigaction sa{};
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no restart: a signal wakes the loop at once
  sa.sa_handler = OnStop;
  for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaction(s, &sa, nullptr);
  sa.sa_handler = OnWinch;
  sigaction(SIGWINCH, &sa, nullptr);
  sa.sa_handler = OnCont;
  sigaction(SIGCONT, &sa, nullptr);
  sa.sa_handler = OnChild;
  sigaction(SIGCHLD, &sa, nullptr);
  sa.sa_handler = OnStopRequest;
  sigaction(SIGTSTP, &sa, nullptr);
  sa.sa_handler = OnFatal;
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(s, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

uint64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec / 1000000);
}

std::string SelfDir() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : p.parent_path().string();
}

// The demo farm the build makes beside the bin directory: its books in
// data/, what the outside programs would have left in C:\QEV for it in QEV/.
std::string DemoDir() { return SelfDir() + "/../demo"; }

std::string Sjis(const std::string& utf8) { return Utf8ToSjis(utf8); }

// A program argument as the machine reads it: from the locale's character
// set to Shift-JIS. False when a character has no Shift-JIS form (a stand-in
// "?" would be a DOS wild card) or the bytes are not of that character set.
bool ArgumentToSjis(const std::string& arg, const HostText& host, std::string& out) {
  std::string utf8;
  if (!host.ToUtf8(arg, utf8)) return false;
  out.clear();
  for (size_t i = 0; i < utf8.size();)
    if (!UnicodeToSjis(Utf8CodePointNext(utf8, i), out)) return false;
  return true;
}

// A fixed field of the block.
void FillField(char* dst, size_t width, const std::string& sjis) {
  std::memcpy(dst, base::FitField(sjis, int(width)).data(), width);
}

bool ParseInt(const std::string& s, int lo, int hi, int& out) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || !end || *end || errno || v < lo || v > hi) return false;
  out = int(v);
  return true;
}

std::string ReadFile(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = bool(in);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string LastLines(const std::string& text, int n) {
  size_t pos = text.size();
  if (pos && text[pos - 1] == '\n') --pos;
  while (n-- > 0 && pos != std::string::npos && pos > 0) pos = text.rfind('\n', pos - 1);
  return pos == std::string::npos || pos == 0 ? text : text.substr(pos + 1);
}

std::string MakeWorkDir() {
  std::string base = "/tmp";
  if (const char* x = std::getenv("XDG_RUNTIME_DIR"); x && *x && access(x, W_OK) == 0) base = x;
  else if (const char* t = std::getenv("TMPDIR"); t && *t && access(t, W_OK) == 0) base = t;
  std::string tmpl = base + "/qev-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back(0);
  if (!mkdtemp(buf.data())) return {};
  return buf.data();
}

// The DOS path of a host directory inside drive C:'s root, or "" when it has none.
std::string DosPathInside(const fs::path& root, const fs::path& dir) {
  fs::path rel = dir.lexically_relative(root);
  if (rel.empty() || *rel.begin() == "..") return {};
  std::string dos = "C:\\";
  if (rel != ".")
    for (auto& part : rel) dos += DosUpper(Utf8ToSjis(part.string())) + "\\";
  return dos;
}

// A directory option: "" when it names a directory (or names nothing, or a
// missing one where that may be made), else what is wrong with it.
std::string DirectoryProblem(const char* option, const std::string& path, bool mayBeMade) {
  if (path.empty()) return {};
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (fs::is_directory(st)) return {};
  if (fs::exists(st)) return std::string(option) + " " + path + ": not a directory";
  if (mayBeMade) return {};
  return std::string(option) + " " + path + ": no such directory";
}

// The print jobs in a folder (JOBnnnn.PRN, as the printer names them).
std::set<std::string> JobFiles(const std::string& dir) {
  std::set<std::string> jobs;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec)) {
    std::string n = e.path().filename().string();
    if (n.size() == 11 && n.rfind("JOB", 0) == 0 && n.substr(7) == ".PRN") jobs.insert(n);
  }
  return jobs;
}

struct Session {
  const LaunchOptions& o;
  std::string work, root, log;
  bool madeRoot = false;
  std::string program;  // DOS name of the first program
  std::string exe;
  std::vector<std::string> programArgs;  // Shift-JIS
  FrontEndKind kind = FrontEndKind::Headless;
  std::unique_ptr<FrontEnd> fe;
  int machineFd = -1;
  pid_t child = -1;
  std::string dataHost;     // the data directory on the host
  bool dataIsCopy = false;  // a --data-copy this session made
  int lockFd = -1;          // holds the data directory's lock (platform/host/books_lock.h)
  std::set<std::string> jobsBefore;
  bool started = false;  // the program ran

  explicit Session(const LaunchOptions& options) : o(options) {}
  ~Session() {
    g_frontEnd = nullptr;
    if (lockFd >= 0) ::close(lockFd);
  }

  bool Fail(const std::string& msg) {
    std::fprintf(stderr, "qev: %s\n", msg.c_str());
    return false;
  }

  bool Prepare() {
    std::string name = o.frontEnd;
    if (name.empty()) name = isatty(0) && isatty(1) ? "terminal" : "headless";
    const FrontEndInfo* info = FrontEndFind(name);
    if (!info) {
      std::string all;
      for (auto& n : FrontEndNames()) all += " " + n;
      return Fail("no front end \"" + name + "\"; there are:" + all);
    }
    kind = info->kind;
    if (!o.script.empty() && kind != FrontEndKind::Headless) return Fail("--script needs --frontend=headless");
    fe = info->factory();
    for (auto [option, path, mayBeMade] : {std::tuple{"--data", &o.dataDir, false},
                                           {"--data-copy", &o.dataCopy, false},
                                           {"--root", &o.root, true},
                                           {"--bin", &o.binDir, false},
                                           {"--print-dir", &o.printDir, true}})
      if (std::string problem = DirectoryProblem(option, *path, mayBeMade); !problem.empty()) return Fail(problem);

    work = MakeWorkDir();
    if (work.empty()) return Fail(std::string("cannot make the session folder: ") + std::strerror(errno));
    std::error_code ec;
    if (o.root.empty()) {
      root = work + "/C";
      madeRoot = true;
    } else {
      root = o.root;
    }
    fs::create_directories(root, ec);
    if (!fs::is_directory(root)) return Fail("no directory " + root);
    root = fs::canonical(root).string();

    Machine* made = nullptr;
    try {
      made = &MachineCreateShared(&machineFd);
    } catch (const std::exception& e) {
      return Fail(std::string("cannot make the session's machine: ") + e.what());
    }
    Machine& m = *made;
    m.session.frontEnd = kind;
    m.session.virtualClock = kind == FrontEndKind::Headless ? 1 : 0;
    m.fep.present = o.fep ? 1 : 0;
    if (kind == FrontEndKind::Headless) MouseAttach(o.frontEndConfig.mouse);

    try {
      DriveMap('C', root);
      ChDrive('C');
      for (auto& [letter, dir] : o.drives) {
        if (!fs::is_directory(dir)) return Fail("--drive " + std::string(1, letter) + ": no directory " + dir);
        DriveMap(letter, dir);
      }
      if (!FileExists("C:\\QEV") && DirList("C:\\QEV").empty()) MkDir("C:\\QEV");
      ChDir("C:\\QEV");
      ProgramDirSet("C:\\QEV");
      std::string hostProgramDir = HostPath("C:\\QEV");

      std::string bin = o.binDir.empty() ? SelfDir() : o.binDir;
      if (!fs::is_directory(bin)) return Fail("no directory " + bin);
      bin = fs::canonical(bin).string();
      if (bin.size() >= sizeof m.dos.hostBinDir) return Fail("path too long: " + bin);
      std::strcpy(m.dos.hostBinDir, bin.c_str());
      // Books kept in place print beside them; a session's own data prints
      // into the session folder, which is kept when it holds jobs.
      std::string print = o.printDir;
      if (print.empty() && !o.dataDir.empty() && fs::is_directory(o.dataDir))
        print = fs::canonical(o.dataDir).string() + "/print";
      if (print.empty()) print = work + "/print";
      if (print.size() >= sizeof m.dos.printDir) return Fail("path too long: " + print);
      std::strcpy(m.dos.printDir, print.c_str());

      std::vector<std::string> names = DeliverableNames();
      names.insert(names.end(), o.expose.begin(), o.expose.end());
      ProgramDirPrepare(hostProgramDir, bin, names);
      SupportFilesCopy(hostProgramDir, bin, SupportFileNames());
      if (DemoSession()) SupportFilesCopy(hostProgramDir, DemoDir() + "/QEV", DemoFileNames());
      exe = ProgramFileResolve(o.run, &program);
      jobsBefore = JobFiles(print);

      if (!PrepareData(hostProgramDir)) return false;
      FillHandOver(m);

      if (kind == FrontEndKind::Headless) {
        ScriptClear();
        if (!o.script.empty()) {
          bool ok = false;
          std::string text = ReadFile(o.script, ok);
          if (!ok) return Fail("cannot read " + o.script);
          try {
            ScriptLoad(text);
          } catch (const std::exception& e) {
            return Fail(o.script + ": " + e.what());
          }
        }
        ScriptWatchdog(true);
      }
    } catch (const BasicError& e) {
      return Fail(o.run + ": " + e.what());
    }
    HostCharset charset = HostCharset::Utf8;
    HostCharsetOf(LocaleCodeset(), charset);  // a set without Japanese: its ASCII still passes
    const HostText host(charset);
    for (size_t i = 0; i < o.programArgs.size(); ++i) {
      std::string sjis;
      if (!ArgumentToSjis(o.programArgs[i], host, sjis))
        return Fail("program argument " + std::to_string(i + 1) + " has a character without a Shift-JIS form");
      programArgs.push_back(sjis);
    }
    return true;
  }

  // A session on a copy of the demo farm's books: only there do the demo's
  // own files join the program directory.
  bool DemoSession() const {
    std::error_code ec, demoEc;
    if (o.dataCopy.empty()) return false;
    const fs::path copy = fs::canonical(o.dataCopy, ec), demo = fs::canonical(DemoDir() + "/data", demoEc);
    return !ec && !demoEc && copy == demo;
  }

  // The data directory: mapped, locked for the session, filled with the copy
  // that --data-copy asks for, and checked to hold the books when the program
  // works on them. A directory of the user's without books is refused before
  // anything is written there.
  bool PrepareData(const std::string& hostProgramDir) {
    std::error_code ec;
    std::string dataPath;
    if (!o.dataDir.empty()) {
      fs::path real = fs::canonical(o.dataDir, ec);
      if (ec) return Fail("--data " + o.dataDir + ": " + ec.message());
      dataHost = real.string();
      dataPath = DosPathInside(root, real);
      if (dataPath.empty()) {
        // Outside the C: drive: the data gets a drive of its own.
        if (M().dos.driveRoot[3][0]) return Fail("--data outside the root needs drive D:, which --drive maps");
        DriveMap('D', dataHost);
        dataPath = "D:\\";
      }
      if (!BooksCheck(dataPath) || !Lock()) return false;
    } else {
      fs::path data = fs::path(hostProgramDir) / "DATA";
      fs::create_directories(data, ec);
      dataHost = fs::canonical(data, ec).string();
      if (ec) return Fail("cannot make " + data.string() + ": " + ec.message());
      dataPath = "C:\\QEV\\DATA\\";
      if (!o.dataCopy.empty()) {
        for (auto& e : fs::directory_iterator(data, ec))
          if (e.path().filename() != kBooksLockName)
            return Fail(data.string() + " exists already; not copying over it");
        if (!Lock()) return false;
        dataIsCopy = true;
        for (auto& e : fs::directory_iterator(o.dataCopy, ec)) {
          if (e.path().filename() == kBooksLockName) continue;  // the lock of a session on the original
          fs::copy(e.path(), data / e.path().filename(), fs::copy_options::recursive | fs::copy_options::skip_symlinks,
                   ec);
          if (ec) break;
        }
        if (ec) return Fail("copying " + o.dataCopy + ": " + ec.message());
      } else if (!Lock()) {
        return false;
      }
      if (!BooksCheck(dataPath)) return false;
    }
    SetDataPath(dataPath);
    // The file the database tools read their data directory from, as the installer leaves it.
    if (!FileExists("C:\\QEV\\QEV.DER")) {
      Open("C:\\QEV\\QEV.DER", OpenMode::Output, 1);
      PrintTo(1, dataPath + "\r\n\r\n\r\n" + dataPath + "\r\n");
      Close(1);
    }
    return true;
  }

  bool Lock() {
    std::string error;
    if (BooksLockTake(dataHost, lockFd, error) == BooksLock::Refused) return Fail(error);
    return true;
  }

  // A program that works on the books finds both database files, or does
  // not start: opening them would make new, half-built ones.
  bool BooksCheck(const std::string& dosDataPath) {
    bool needs = false;
    for (const std::string& n : BookProgramNames())
      if (DosUpper(n) + ".EXE" == program) needs = true;
    if (!needs) return true;
    std::vector<std::string> have, missing;
    for (const char* file : {"SUI.DAT", "TOU.DAT"}) (FileExists(dosDataPath + file) ? have : missing).push_back(file);
    if (missing.empty()) return true;
    std::string where = !o.dataDir.empty() ? o.dataDir : !o.dataCopy.empty() ? o.dataCopy : std::string();
    if (where.empty())
      Fail(program + " works on the books: start it with --data DIR (your books, used in place) or --data-copy DIR "
                     "(a copy for this session only)");
    else if (have.empty())
      Fail(where + " holds no books (SUI.DAT and TOU.DAT); nothing was written there");
    else
      Fail(where + " holds " + have[0] + " but no " + missing[0] + ": the books are incomplete");
    std::string demo = DemoDir() + "/data";
    std::error_code ec;
    std::string hint = "qev: make them from a fixture file with `" + SelfDir() + "/dbfixture build FIXTURE " +
                       (o.dataDir.empty() ? std::string("DIR") : o.dataDir) + "`";
    if (fs::is_directory(demo, ec))
      hint += ", or try the demo farm with `qev --data-copy " + fs::canonical(demo, ec).string() + "`";
    std::fprintf(stderr, "%s\n", hint.c_str());
    return false;
  }

  void FillHandOver(Machine& m) {
    HandOverBlock& h = m.handOver;
    FillField(h.eraName, sizeof h.eraName, Sjis(o.era));
    h.fiscalYear = int16_t(o.year);
    FillField(h.managerName, sizeof h.managerName, Sjis(o.manager));
    h.chartSelection = int16_t(o.chart);
    h.unused1 = 0;
    h.unused2 = 0;
  }

  bool Spawn() {
    Machine& m = M();
    std::memset(m.session.programName, 0, sizeof m.session.programName);
    std::memcpy(m.session.programName, program.data(), std::min(program.size(), sizeof m.session.programName - 1));
    int logFd = -1;
    if (kind != FrontEndKind::Headless) {
      log = work + "/session.log";
      logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }
    std::vector<std::string> args = {program};
    args.insert(args.end(), programArgs.begin(), programArgs.end());
    std::vector<char*> av;
    for (auto& a : args) av.push_back(a.data());
    av.push_back(nullptr);
    std::string fdText = std::to_string(machineFd);

    child = fork();
    if (child < 0) return Fail(std::string("fork: ") + std::strerror(errno));
    if (child == 0) {
      setenv("QEV_MACHINE_FD", fdText.c_str(), 1);
      int devnull = ::open("/dev/null", O_RDONLY);
      if (devnull >= 0) dup2(devnull, 0);
      if (devnull > 2) ::close(devnull);
      if (logFd >= 0) {
        dup2(logFd, 1);
        dup2(logFd, 2);
      }
      struct sigaction sa{};
      sa.sa_handler = SIG_DFL;
      sigemptyset(&sa.sa_mask);
      for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH, SIGCONT, SIGCHLD, SIGPIPE, SIGTSTP})
        sigaction(s, &sa, nullptr);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      execv(exe.c_str(), av.data());
      std::fprintf(stderr, "qev: cannot start %s: %s\n", exe.c_str(), std::strerror(errno));
      _exit(127);
    }
    if (logFd >= 0) ::close(logFd);
    m.session.programPid = int32_t(child);
    return true;
  }

  // A script's "snap": the shown picture now, while the program waits.
  static void SnapAnswer(Machine& m) {
    std::atomic_ref<uint32_t> request(m.session.snapRequest);
    uint32_t n = request.load(std::memory_order_acquire);
    if (n == 0 || n > uint32_t(kScriptSnaps)) return;
    ComposePngWrite(m.scriptState.snapPath[n - 1]);
    request.store(0, std::memory_order_release);
  }

  // Runs the front end until the program chain ends; returns the wait status.
  int Loop() {
    Machine& m = M();
    uint64_t lastPresent = 0;
    uint32_t lastSeq = ~0u;
    bool ending = false, killed = false;
    uint64_t endAt = 0;
    int status = 0;
    for (;;) {
      pid_t r = waitpid(child, &status, WNOHANG);
      if (r == child) break;
      if (r < 0 && errno != EINTR) break;
      uint64_t now = NowMs();
      if (!ending && (g_stopSignal || fe->EndRequested())) {
        ending = true;
        endAt = now;
        m.session.endRequested = 1;
        InputNotify();
        kill(child, SIGTERM);
      }
      if (ending && !killed && now - endAt >= uint64_t(kEndGraceMs)) {
        kill(child, SIGKILL);
        killed = true;
      }
      if (g_winch || g_cont) {
        g_winch = 0;
        g_cont = 0;
        fe->Repaint();
        lastSeq = ~0u;
      }
      uint32_t seq = std::atomic_ref<uint32_t>(m.session.presentSeq).load() + m.session.textSeq + m.session.graphicsSeq;
      uint64_t since = now - lastPresent;
      if ((seq != lastSeq && since >= uint64_t(kPresentMinMs)) || since >= uint64_t(kPresentMaxMs)) {
        fe->Present();
        lastPresent = now;
        lastSeq = seq;
      }
      SnapAnswer(m);
      fe->Poll(kind == FrontEndKind::Headless ? 10 : 8);
    }
    fe->Present();
    if (kind != FrontEndKind::Headless && !ending && !m.session.sessionOver && WIFEXITED(status)) KeepLastScreen();
    return status;
  }

  // A program that ended by itself leaves its last screen in view until a key,
  // the end key or the window's close ends the session.
  void KeepLastScreen() {
    KeyBufferClear();
    uint32_t lastSeq = ~0u;
    while (!g_stopSignal && !fe->EndRequested() && M().keyboard.count == 0) {
      if (g_winch || g_cont) {
        g_winch = 0;
        g_cont = 0;
        fe->Repaint();
        lastSeq = ~0u;
      }
      uint32_t seq = M().session.textSeq + M().session.graphicsSeq;
      if (seq != lastSeq) {
        fe->Present();
        lastSeq = seq;
      }
      fe->Poll(kPresentMaxMs);
    }
  }

  int Run() {
    // Before the first write: past a file-size limit a write fails (the
    // programs, which inherit this, raise disk full, 61) instead of the
    // signal ending the session without a word.
    signal(SIGXFSZ, SIG_IGN);
    if (!Prepare()) return Cleanup(kLaunchFailed);
    if (exe.empty()) return Cleanup(0);  // an outside program (the main menu): the end of the session
    InstallLauncherSignals();
    std::string error;
    if (!fe->Open(o.frontEndConfig, error)) {
      Fail(error);
      return Cleanup(kLaunchFailed);
    }
    g_frontEnd = fe.get();
    if (!Spawn()) {
      fe->Close();
      return Cleanup(kLaunchFailed);
    }
    started = true;
    int status = Loop();
    g_frontEnd = nullptr;
    fe->Close();
    return Finish(status);
  }

  int Finish(int status) {
    Machine& m = M();
    if (!o.dumpPng.empty() && !ComposePngWrite(o.dumpPng)) Fail("cannot write " + o.dumpPng);
    if (!o.dump.empty()) {
      std::string text = TextScreenDump(o.dumpAttributes);
      if (o.dump == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
      } else {
        std::ofstream out(o.dump, std::ios::binary);
        out << text;
        if (!out) Fail("cannot write " + o.dump);
      }
    }
    if (!log.empty()) {
      bool ok = false;
      std::string text = ReadFile(log, ok);
      if (ok && !text.empty()) std::fprintf(stderr, "qev: the program said:\n%s", LastLines(text, 20).c_str());
    }
    std::string name = m.session.programName;
    int result;
    if (m.session.untrappedError != 0) {
      std::string line;
      for (int row = kTextRows; row >= 1 && line.empty(); --row) line = TermRowText(m.text, row);
      std::fprintf(stderr, "qev: %s ended with error %d: %s\n", name.c_str(), int(m.session.untrappedError),
                   line.c_str());
      result = 1;
    } else if (WIFSIGNALED(status)) {
      if (!m.session.endRequested) std::fprintf(stderr, "qev: %s ended by signal %d\n", name.c_str(), WTERMSIG(status));
      result = m.session.endRequested ? 0 : 128 + WTERMSIG(status);
    } else if (m.session.sessionOver) {
      result = 0;
    } else {
      result = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }
    return Cleanup(result);
  }

  // What a run leaves: the user's books in place, new print jobs, and with
  // --keep the whole session folder; a copy of the books and the rest of a
  // session folder go. Returns status.
  int Cleanup(int status) {
    std::error_code ec;
    std::string print = HasMachine() ? std::string(M().dos.printDir) : std::string();
    bool inWork = !work.empty() && print.rfind(work + "/", 0) == 0;
    std::set<std::string> jobs;
    if (started && !print.empty())
      for (const std::string& j : JobFiles(print))
        if (!jobsBefore.count(j)) jobs.insert(j);
    if (started) Summary(print, jobs);
    if (o.keep) {
      if (!work.empty()) std::fprintf(stderr, "qev: the session's files are kept in %s\n", work.c_str());
      return status;
    }
    if (dataIsCopy && !madeRoot) {
      // The copy in a root of the user's: its contents go, the lock file stays.
      for (auto& e : fs::directory_iterator(dataHost, ec))
        if (e.path().filename() != kBooksLockName) fs::remove_all(e.path(), ec);
    }
    if (work.empty()) return status;
    if (inWork && !jobs.empty()) {
      for (auto& e : fs::directory_iterator(work, ec))
        if (e.path() != fs::path(print)) fs::remove_all(e.path(), ec);
      return status;
    }
    fs::remove_all(work, ec);
    return status;
  }

  // The session's last word: what it kept and where.
  void Summary(const std::string& print, const std::set<std::string>& jobs) {
    std::string line = "qev: print jobs: ";
    if (jobs.empty()) {
      line += "none";
    } else {
      line += jobs.size() <= 3 ? std::string() : std::to_string(jobs.size()) + ", ";
      line += *jobs.begin();
      if (jobs.size() == 2) line += ", " + *jobs.rbegin();
      if (jobs.size() == 3) line += ", " + *std::next(jobs.begin()) + ", " + *jobs.rbegin();
      if (jobs.size() > 3) line += " to " + *jobs.rbegin();
      line += " in " + print;
    }
    line += "; books: ";
    if (!o.dataDir.empty())
      line += dataHost + " (used in place)";
    else if (o.keep)
      line += dataHost + " (kept with the session's files)";
    else if (dataIsCopy)
      line += "not kept (a copy of " + o.dataCopy + " for this session; that one is unchanged)";
    else if (madeRoot)
      line += "none kept (the session's own data directory)";
    else
      line += dataHost;
    std::fprintf(stderr, "%s\n", line.c_str());
  }
};

// The command line: every option in one table, the launcher's own and the
// front ends'. A front end's option is collected for the front end that is
// opened, which checks its value and refuses the options of the others; an
// option a front end adds is one row below.
enum OptionId : int {
  kOptFrontEnd = 256,
  kOptRun,
  kOptData,
  kOptDataCopy,
  kOptRoot,
  kOptBin,
  kOptPrintDir,
  kOptScript,
  kOptDump,
  kOptDumpAttributes,
  kOptDumpPng,
  kOptEra,
  kOptYear,
  kOptManager,
  kOptChart,
  kOptExpose,
  kOptDrive,
  kOptKeep,
  kOptNoMouse,
  kOptNoFep,
  kOptVersion,
  kOptFrontEndOwn,
};

constexpr option kOptions[] = {
    {"frontend", required_argument, nullptr, kOptFrontEnd},
    {"run", required_argument, nullptr, kOptRun},
    {"data", required_argument, nullptr, kOptData},
    {"data-copy", required_argument, nullptr, kOptDataCopy},
    {"root", required_argument, nullptr, kOptRoot},
    {"bin", required_argument, nullptr, kOptBin},
    {"print-dir", required_argument, nullptr, kOptPrintDir},
    {"script", required_argument, nullptr, kOptScript},
    {"dump", required_argument, nullptr, kOptDump},
    {"dump-attributes", no_argument, nullptr, kOptDumpAttributes},
    {"dump-png", required_argument, nullptr, kOptDumpPng},
    {"era", required_argument, nullptr, kOptEra},
    {"year", required_argument, nullptr, kOptYear},
    {"manager", required_argument, nullptr, kOptManager},
    {"chart", required_argument, nullptr, kOptChart},
    {"expose", required_argument, nullptr, kOptExpose},
    {"drive", required_argument, nullptr, kOptDrive},
    {"keep", no_argument, nullptr, kOptKeep},
    {"no-mouse", no_argument, nullptr, kOptNoMouse},
    {"no-fep", no_argument, nullptr, kOptNoFep},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kOptVersion},
    // The front ends' own.
    {"grph-key", required_argument, nullptr, kOptFrontEndOwn},
    {"end-key", required_argument, nullptr, kOptFrontEndOwn},
    {"suspend-key", required_argument, nullptr, kOptFrontEndOwn},
    {"scale", required_argument, nullptr, kOptFrontEndOwn},
    {nullptr, 0, nullptr, 0},
};

// The option as it was written, without its value.
std::string OptionWritten(const char* arg) {
  std::string a = arg;
  return a.substr(0, a.find('='));
}

}  // namespace

std::vector<std::string> ProgramDirPrepare(const std::string& hostProgramDir, const std::string& binDir,
                                           const std::vector<std::string>& names) {
  std::vector<std::string> offered;
  std::vector<std::string> binEntries;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(binDir, ec)) {
    if (e.is_regular_file(ec) && access(e.path().c_str(), X_OK) == 0) binEntries.push_back(e.path().filename());
  }
  auto write = [&](const std::string& dosName) {
    fs::path marker = fs::path(hostProgramDir) / dosName;
    if (!fs::exists(fs::symlink_status(marker))) {
      std::ofstream(marker, std::ios::binary) << kMarkerText;
    }
  };
  for (const std::string& raw : names) {
    std::string base = DosUpper(raw);
    if (base.empty() || base.find_first_of("./\\") != std::string::npos) continue;
    bool present = false;
    for (auto& b : binEntries)
      if (DosUpper(b) == base) present = true;
    std::string dosName = base + ".EXE";
    if (present) {
      write(dosName);
      offered.push_back(dosName);
    } else {
      // A marker of ours whose program is gone from the build.
      fs::path marker = fs::path(hostProgramDir) / dosName;
      bool ok = false;
      if (fs::is_regular_file(fs::symlink_status(marker)) && ReadFile(marker, ok) == kMarkerText && ok)
        fs::remove(marker, ec);
    }
  }
  for (const char* outside : kSessionEndPrograms) {
    if (std::find(offered.begin(), offered.end(), outside) != offered.end()) continue;
    write(outside);
    offered.push_back(outside);
  }
  return offered;
}

const std::vector<std::string>& SupportFileNames() {
  static const std::vector<std::string> names = {
      "RIZID.FON",
      // The cover tool's zodiac pictures.
      "NEZUMI.12S", "USI.12S", "TORA.12S", "USAGI.12S", "TATU.12S", "MI.12S", "UMA.12S", "HITUZI.12S", "SARU.12S",
      "TORI.12S", "INU.12S", "INOSISI.12S",
      // The saver list the picture changer puts into GR.
      "SAVER.DDD",
  };
  return names;
}

const std::vector<std::string>& DemoFileNames() {
  static const std::vector<std::string> names = {"BUNKITEN.MMM"};
  return names;
}

std::vector<std::string> SupportFilesCopy(const std::string& hostProgramDir, const std::string& binDir,
                                          const std::vector<std::string>& names) {
  std::vector<std::string> copied;
  std::error_code ec;
  std::vector<std::string> present;
  for (auto& e : fs::directory_iterator(hostProgramDir, ec)) present.push_back(DosUpper(e.path().filename()));
  for (const std::string& name : names) {
    const std::string dosName = DosUpper(name);
    if (std::find(present.begin(), present.end(), dosName) != present.end()) continue;
    const fs::path from = fs::path(binDir) / name;
    if (!fs::is_regular_file(from, ec)) continue;
    // Copied under a temporary name first, so that a copy cut short is never taken for the file.
    const fs::path to = fs::path(hostProgramDir) / dosName, part = fs::path(hostProgramDir) / (dosName + ".PART");
    if (fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec) && !fs::exists(fs::symlink_status(to))) {
      fs::rename(part, to, ec);
      if (!ec) copied.push_back(dosName);
    }
    fs::remove(part, ec);
  }
  return copied;
}

std::string LaunchUsage() {
  std::string s = "qev runs the farm bookkeeping programs on a virtual PC-9801, in this terminal, a window or headless.\n"
                  "\n"
                  "usage: qev [options] [-- program arguments]\n"
                  "  --frontend=NAME       terminal (default on a terminal), headless";
  for (auto& n : FrontEndNames())
    if (n != "terminal" && n != "headless") s += ", " + n;
  s += "\n"
       "  --run NAME            the program to start (default " +
       std::string(kDefaultProgram) +
       ")\n"
       "  --data DIR            the data directory, used in place (DataPath C:\\... inside the C: drive, else D:\\)\n"
       "  --data-copy DIR       a copy of DIR as C:\\QEV\\DATA for this session only\n"
       "  --root DIR            the host directory of drive C: (default: made for the session, removed after)\n"
       "  --bin DIR             where the program executables are (default: beside qev)\n"
       "  --print-dir DIR       where printer output goes (default: print/ in the --data directory, else the session "
       "folder)\n"
       "  --era TEXT --year N --manager TEXT --chart N   the hand-over block\n"
       "  --script FILE         headless: the input script (the run ends when it is used up)\n"
       "  --dump FILE           write the last text screen there (UTF-8; \"-\" for standard output)\n"
       "  --dump-attributes     add the attribute block to the dump\n"
       "  --dump-png FILE       write the last shown picture (graphics with the text on top) as a PNG\n"
       "  --no-mouse --no-fep   a machine without mouse or input front end\n"
       "  --expose NAME         offer another executable of the bin directory as NAME.EXE\n"
       "  --drive L=DIR         the host directory DIR as drive L: (a floppy of pictures, say); not C:\n"
       "  --keep                keep the session's folder\n"
       "  --help, -h            this text\n"
       "  --version             the version\n";
  for (auto& n : FrontEndNames()) {
    const FrontEndInfo* info = FrontEndFind(n);
    std::string h = info->factory()->Help();
    if (!h.empty()) s += n + ":\n" + h;
  }
  s += "\n"
       "Keys: in the terminal Ctrl+] ends the session (--end-key) and Ctrl+Z suspends it (--suspend-key;\n"
       "fg resumes it); closing the window ends a window session. Open tables are closed cleanly either way.\n"
       "\n"
       "Exit status: 0 normal end; 1 the program ended with an error nobody trapped (its number is told);\n"
       "2 headless: the script was used up while the program still waited; 3 the session could not start\n"
       "(a bad option or directory, no books, the books in use by another session); 128+N the program died of\n"
       "signal N.\n";
  return s;
}

std::string LaunchVersion() { return std::string("qev ") + QEV_VERSION + "\n"; }

bool LaunchArgsParse(int argc, char** argv, LaunchOptions& o, std::string& error) {
  optind = 0;        // a fresh scan each call (GNU)
  opterr = 0;        // the messages are ours
  int valueAt = -1;  // the argument that was an option's value, not "--"
  for (;;) {
    int index = -1;
    int c = getopt_long(argc, argv, "+:h", kOptions, &index);
    if (c == -1) break;
    if (c == '?') {
      if (optopt > 0 && optopt < 256)
        error = std::string("unknown option -") + char(optopt);
      else if (optopt != 0)
        error = OptionWritten(argv[optind - 1]) + " takes no value";
      else
        error = "unknown option " + OptionWritten(argv[optind - 1]);
      return false;
    }
    if (c == ':') {
      error = OptionWritten(argv[optind - 1]) + " needs a value";
      return false;
    }
    std::string value = optarg ? optarg : "";
    if (optarg && optarg == argv[optind - 1]) valueAt = optind - 1;
    std::string name = index >= 0 ? kOptions[index].name : "";
    if (optarg && value.empty()) {
      error = "--" + name + " needs a value";
      return false;
    }
    switch (c) {
      case 'h': o.help = true; break;
      case kOptVersion: o.version = true; break;
      case kOptFrontEnd: o.frontEnd = value; break;
      case kOptRun: o.run = value; break;
      case kOptData: o.dataDir = value; break;
      case kOptDataCopy: o.dataCopy = value; break;
      case kOptRoot: o.root = value; break;
      case kOptBin: o.binDir = value; break;
      case kOptPrintDir: o.printDir = value; break;
      case kOptScript: o.script = value; break;
      case kOptDump: o.dump = value; break;
      case kOptDumpPng: o.dumpPng = value; break;
      case kOptEra: o.era = value; break;
      case kOptManager: o.manager = value; break;
      case kOptYear:
      case kOptChart:
        if (!ParseInt(value, -32768, 32767, c == kOptYear ? o.year : o.chart)) {
          error = "--" + name + " takes a number";
          return false;
        }
        break;
      case kOptExpose: o.expose.push_back(value); break;
      case kOptDrive: {
        char letter = value.size() > 2 && value[1] == '=' ? char(std::toupper(uint8_t(value[0]))) : 0;
        if (letter < 'A' || letter > 'Z' || letter == 'C') {
          error = "--drive takes L=DIR with a drive letter other than C";
          return false;
        }
        o.drives.emplace_back(letter, value.substr(2));
        break;
      }
      case kOptDumpAttributes: o.dumpAttributes = true; break;
      case kOptKeep: o.keep = true; break;
      case kOptNoMouse: o.frontEndConfig.mouse = false; break;
      case kOptNoFep: o.fep = false; break;
      case kOptFrontEndOwn: o.frontEndConfig.options[name] = value; break;
      default: error = "unknown option " + OptionWritten(argv[optind - 1]); return false;
    }
  }
  if (optind < argc) {
    if (optind < 2 || std::strcmp(argv[optind - 1], "--") != 0 || valueAt == optind - 1) {
      error = std::string("unexpected argument ") + argv[optind];
      return false;
    }
    for (int i = optind; i < argc; ++i) o.programArgs.push_back(argv[i]);
  }
  if (!o.dataDir.empty() && !o.dataCopy.empty()) {
    error = "--data and --data-copy exclude each other";
    return false;
  }
  return true;
}

int LaunchSession(const LaunchOptions& options) {
  Session s(options);
  return s.Run();
}

}  // namespace platform
