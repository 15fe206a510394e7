#include "platform/frontend/launcher.h"

#include <fcntl.h>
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
#include <sstream>

#include "base/text.h"
#include "platform/dos.h"
#include "platform/errors.h"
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

  explicit Session(const LaunchOptions& options) : o(options) {}
  ~Session() { g_frontEnd = nullptr; }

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

    Machine& m = MachineCreateShared(&machineFd);
    m.session.frontEnd = kind;
    m.session.virtualClock = kind == FrontEndKind::Headless ? 1 : 0;
    m.fep.present = o.fep ? 1 : 0;
    if (kind == FrontEndKind::Headless) MouseAttach(o.frontEndConfig.mouse);

    try {
      DriveMap('C', root);
      ChDrive('C');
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

      exe = ProgramFileResolve(o.run, &program);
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

  bool PrepareData(const std::string& hostProgramDir) {
    std::error_code ec;
    std::string dataPath;
    if (!o.dataDir.empty()) {
      if (!fs::is_directory(o.dataDir)) return Fail("no data directory " + o.dataDir);
      fs::path real = fs::canonical(o.dataDir);
      dataPath = DosPathInside(root, real);
      if (dataPath.empty()) {
        // Outside the C: drive: the data gets a drive of its own.
        DriveMap('D', real.string());
        dataPath = "D:\\";
      }
    } else {
      fs::path data = fs::path(hostProgramDir) / "DATA";
      if (!o.dataCopy.empty()) {
        if (!fs::is_directory(o.dataCopy)) return Fail("no data directory " + o.dataCopy);
        if (fs::exists(data) && !fs::is_empty(data))
          return Fail(data.string() + " exists already; not copying over it");
        fs::create_directories(data, ec);
        fs::copy(o.dataCopy, data, fs::copy_options::recursive | fs::copy_options::skip_symlinks, ec);
        if (ec) return Fail("copying " + o.dataCopy + ": " + ec.message());
      } else {
        fs::create_directories(data, ec);
      }
      dataPath = "C:\\QEV\\DATA\\";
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
    if (!Prepare()) return kLaunchFailed;
    if (exe.empty()) return 0;  // "QEV.EXE": the main menu is the end of the session
    InstallLauncherSignals();
    std::string error;
    if (!fe->Open(o.frontEndConfig, error)) {
      Fail(error);
      return kLaunchFailed;
    }
    g_frontEnd = fe.get();
    if (!Spawn()) {
      fe->Close();
      return kLaunchFailed;
    }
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
    Cleanup();
    return result;
  }

  void Cleanup() {
    if (work.empty()) return;
    std::error_code ec;
    std::string print = M().dos.printDir;
    bool printed = print.rfind(work, 0) == 0 && fs::exists(print) && !fs::is_empty(print, ec);
    if (o.keep || printed) {
      std::fprintf(stderr, "qev: the session's files are kept in %s\n", work.c_str());
      return;
    }
    fs::remove_all(work, ec);
  }
};

const char* Value(int argc, char** argv, int& i, const std::string& arg, const std::string& name, bool& missing) {
  std::string eq = "--" + name + "=";
  if (arg.rfind(eq, 0) == 0) return argv[i] + eq.size();
  if (i + 1 < argc) return argv[++i];
  missing = true;
  return "";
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
  write(kMainMenuProgram);
  offered.push_back(kMainMenuProgram);
  return offered;
}

const std::vector<std::string>& SupportFileNames() {
  static const std::vector<std::string> names = {"RIZID.FON"};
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
  std::string s =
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
       "  --keep                keep the session's folder\n";
  for (auto& n : FrontEndNames()) {
    const FrontEndInfo* info = FrontEndFind(n);
    std::string h = info->factory()->Help();
    if (!h.empty()) s += n + ":\n" + h;
  }
  return s;
}

bool LaunchArgsParse(int argc, char** argv, LaunchOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--") {
      for (++i; i < argc; ++i) o.programArgs.push_back(argv[i]);
      break;
    }
    if (arg == "-h" || arg == "--help") {
      o.help = true;
      continue;
    }
    if (arg.rfind("--", 0) != 0) {
      error = "unexpected argument " + arg;
      return false;
    }
    std::string name = arg.substr(2, arg.find('=') == std::string::npos ? std::string::npos : arg.find('=') - 2);
    bool missing = false;
    auto value = [&]() { return std::string(Value(argc, argv, i, arg, name, missing)); };
    std::string* target = nullptr;
    if (name == "frontend") target = &o.frontEnd;
    else if (name == "run") target = &o.run;
    else if (name == "data") target = &o.dataDir;
    else if (name == "data-copy") target = &o.dataCopy;
    else if (name == "root") target = &o.root;
    else if (name == "bin") target = &o.binDir;
    else if (name == "print-dir") target = &o.printDir;
    else if (name == "script") target = &o.script;
    else if (name == "dump") target = &o.dump;
    else if (name == "dump-png") target = &o.dumpPng;
    else if (name == "era") target = &o.era;
    else if (name == "manager") target = &o.manager;
    if (target) {
      *target = value();
    } else if (name == "year" || name == "chart") {
      std::string v = value();
      if (!missing && !ParseInt(v, -32768, 32767, name == "year" ? o.year : o.chart)) {
        error = "--" + name + " takes a number";
        return false;
      }
    } else if (name == "expose") {
      o.expose.push_back(value());
    } else if (name == "dump-attributes") {
      o.dumpAttributes = true;
    } else if (name == "keep") {
      o.keep = true;
    } else if (name == "no-mouse") {
      o.frontEndConfig.mouse = false;
    } else if (name == "no-fep") {
      o.fep = false;
    } else {
      // The front end's own options: --name=value.
      size_t eq = arg.find('=');
      o.frontEndConfig.options[name] = eq == std::string::npos ? std::string() : arg.substr(eq + 1);
    }
    if (missing) {
      error = "--" + name + " needs a value";
      return false;
    }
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
