// Program start inside a session and the hand-over to the next program.
//
// The launcher maps the program directory (C:\QEV by default) on the host and
// puts a small marker file NAME.EXE there for every program the build has;
// the host executable itself lives in DosState::hostBinDir under its own name
// (NAME without ".EXE", found without regard to case). So the DOS view
// decides whether a program "is there" (FileCheck, DirList), and nothing a
// program writes into its directories can choose what is executed.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

#include "base/sjis.h"
#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/handover.h"
#include "platform/machine.h"
#include "platform/session.h"

namespace platform {

namespace {

std::function<void(const std::string&)>& ChainHandler() {
  static std::function<void(const std::string&)> handler;
  return handler;
}

Machine* volatile g_signalMachine = nullptr;

void OnTerminate(int) {
  // The next poll point ends the program cleanly (Idle throws SessionEnd).
  if (Machine* m = g_signalMachine) m->session.endRequested = 1;
}

void InstallSignals() {
  g_signalMachine = &M();
  struct sigaction sa{};
  sa.sa_handler = OnTerminate;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  // Ctrl-C is a key of the machine; the front end passes it on as one.
  signal(SIGINT, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
  // A write past the file-size limit fails (disk full, 61) instead of ending the program.
  signal(SIGXFSZ, SIG_IGN);
}

std::string SelfDir() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = 0;
  std::string p = buf;
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? "." : p.substr(0, slash == 0 ? 1 : slash);
}

void CopyName(char* dst, size_t cap, const std::string& src) {
  size_t n = std::min(src.size(), cap - 1);
  std::memcpy(dst, src.data(), n);
  dst[n] = 0;
}

// The executable of a DOS program name in the bin directory: "VARD2.EXE" ->
// <bin>/VARD2 (or vard2, ...). Empty when there is none.
std::string ExecutableOf(const std::string& dosName) {
  std::string base = dosName.substr(0, dosName.rfind('.'));
  std::string bin = M().dos.hostBinDir;
  if (bin.empty() || base.empty()) return {};
  DIR* d = opendir(bin.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (DosUpper(n) != base) continue;
    std::string full = bin + "/" + n;
    struct stat st{};
    if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(full.c_str(), X_OK) == 0 &&
        (found.empty() || n == base))
      found = full;
  }
  closedir(d);
  return found;
}

}  // namespace

void Boot(int argc, char** argv, const char* dosName) {
  const char* fdText = std::getenv("QEV_MACHINE_FD");
  if (fdText && *fdText) {
    char* end = nullptr;
    long fd = std::strtol(fdText, &end, 10);
    if (!end || *end || fd < 0 || fd > 65535) {
      std::fprintf(stderr, "%s: bad QEV_MACHINE_FD\n", dosName);
      std::exit(127);
    }
    Machine& m = MachineAttach(int(fd));
    CopyName(m.session.programName, sizeof m.session.programName, DosUpper(dosName));
    m.session.programPid = int32_t(getpid());
    InstallSignals();
    DosFilesRestore();
    return;
  }
  // Started from a shell: run through the launcher, which makes the session.
  std::string launcher = SelfDir() + "/qev";
  std::vector<std::string> args = {launcher, "--run", dosName};
  if (argc > 1) {
    args.push_back("--");
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  }
  std::vector<char*> av;
  for (auto& a : args) av.push_back(a.data());
  av.push_back(nullptr);
  execv(launcher.c_str(), av.data());
  std::fprintf(stderr, "%s: cannot start the launcher %s: %s\n", dosName, launcher.c_str(), std::strerror(errno));
  std::exit(127);
}

void ProgramChainHandlerSet(std::function<void(const std::string&)> handler) {
  ChainHandler() = std::move(handler);
}

std::string ProgramFileResolve(const std::string& dosName, std::string* foundOut) {
  // A name without an extension is a program file: "QEV" is "QEV.EXE".
  std::string name = dosName;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  std::string last = name.substr(DosLastPartStart(name));
  if (!last.empty() && last.find('.') == std::string::npos) name += ".EXE";

  std::string host = HostPath(name);  // 53, 76, 68, 64 as DOS gives them
  struct stat st{};
  if (stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) Raise(kErrFileNotFound, name);
  // The name as the directory spells it, upper case.
  std::string found;
  for (auto& e : DirList(name))
    if (!e.directory) found = e.name;
  if (found.empty()) Raise(kErrFileNotFound, name);
  if (foundOut) *foundOut = found;
  if (found == kMainMenuProgram) return {};
  std::string exe = ExecutableOf(found);
  if (exe.empty() && SessionEndProgram(found)) return {};
  if (exe.empty()) Raise(kErrPathAccess, name + ": no program behind it");
  return exe;
}

bool SessionEndProgram(const std::string& dosName) {
  for (const char* p : kSessionEndPrograms)
    if (dosName == p) return true;
  return false;
}

void ProgramChain(const std::string& dosName) {
  std::string found;
  std::string exe = ProgramFileResolve(dosName, &found);
  bool toMainMenu = exe.empty();  // or another outside program that ends the session
  Machine& m = M();

  CurrentExitKindSet(ExitKind::Normal);
  RunExitHooks();
  std::string previous = m.session.programName;
  if (toMainMenu) m.session.sessionOver = 1;
  else CopyName(m.session.programName, sizeof m.session.programName, found);

  if (ChainHandler()) {
    ChainHandler()(found);
    std::fprintf(stderr, "ProgramChain: the test handler returned\n");
    std::abort();
  }
  std::fflush(nullptr);
  if (toMainMenu) std::exit(kExitNormal);

  DosFilesHandOver();
  std::vector<char*> av = {found.data(), nullptr};
  execv(exe.c_str(), av.data());
  int err = errno;
  std::memset(m.inheritedDosFiles, 0, sizeof m.inheritedDosFiles);  // the files are still open here
  CopyName(m.session.programName, sizeof m.session.programName, previous);
  Raise(kErrPathAccess, exe + ": " + std::strerror(err));
}

}  // namespace platform
