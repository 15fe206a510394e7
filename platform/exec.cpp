#include "platform/exec.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/handover.h"
#include "platform/machine.h"
#include "platform/session.h"

namespace platform {

namespace {

std::function<int(const DosExecCall&)>& Handler() {
  static std::function<int(const DosExecCall&)> handler;
  return handler;
}

// The caller's drive and directories, put back however the call ends.
class DirsKept {
 public:
  DirsKept() : drive_(M().dos.currentDrive) { std::memcpy(dirs_, M().dos.currentDir, sizeof dirs_); }
  ~DirsKept() {
    M().dos.currentDrive = drive_;
    std::memcpy(M().dos.currentDir, dirs_, sizeof dirs_);
  }
  DirsKept(const DirsKept&) = delete;
  DirsKept& operator=(const DirsKept&) = delete;

 private:
  uint8_t drive_;
  char dirs_[kDriveCount][kDosPathMax];
};

bool HasExtension(const std::string& last) { return last.find('.') != std::string::npos; }

std::string Extension(const std::string& path) {
  size_t dot = path.rfind('.');
  return dot == std::string::npos ? std::string() : DosUpper(path.substr(dot + 1));
}

// The program file, as FullPath spells it.
std::string ProgramFileFind(const std::string& program) {
  std::string name = program;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  std::string last = name.substr(DosLastPartStart(name));
  std::vector<std::string> tries;
  if (HasExtension(last)) tries.push_back(name);
  else
    for (const char* ext : {".COM", ".EXE", ".BAT"}) tries.push_back(name + ext);
  for (const std::string& t : tries) {
    if (!ShortNameValid(t.substr(DosLastPartStart(t)))) continue;
    if (FileExists(t)) return FullPath(t);
  }
  Raise(kErrFileNotFound, program);
}

void ChangeTo(const std::string& workingDir) {
  std::string dir = workingDir;
  if (dir.size() >= 2 && dir[1] == ':') ChDrive(dir[0]);
  ChDir(dir.size() == 2 && dir[1] == ':' ? dir + "." : dir);
}

int StatusOf(int waitStatus) { return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 255; }

}  // namespace

void DosExecHandlerSet(std::function<int(const DosExecCall&)> handler) { Handler() = std::move(handler); }

int DosExec(const std::string& program, const std::vector<std::string>& args, const std::string& workingDir) {
  DirsKept kept;
  ChangeTo(workingDir);
  std::string file = ProgramFileFind(program);
  if (Extension(file) == "BAT") Raise(kErrPathAccess, file + ": no command interpreter");
  if (Handler()) return Handler()(DosExecCall{file, args, CurDir()});

  std::string found;
  std::string exe = ProgramFileResolve(file, &found);
  if (exe.empty()) Raise(kErrPathAccess, file + ": no program behind it");
  std::string hostDir = HostPath(CurDir());

  Machine& m = M();
  std::vector<std::string> argv = {found};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> av;
  for (auto& a : argv) av.push_back(a.data());
  av.push_back(nullptr);
  std::fflush(nullptr);
  pid_t parent = getpid();
  pid_t child = fork();
  if (child < 0) Raise(kErrPathAccess, std::string("fork: ") + std::strerror(errno));
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(255);
    struct sigaction sa{};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (int s : {SIGTERM, SIGHUP, SIGINT, SIGPIPE, SIGXFSZ}) sigaction(s, &sa, nullptr);
    if (chdir(hostDir.c_str()) != 0) _exit(255);
    execv(exe.c_str(), av.data());
    std::fprintf(stderr, "cannot start %s: %s\n", exe.c_str(), std::strerror(errno));
    _exit(255);
  }

  char callerName[sizeof m.session.programName];
  std::memcpy(callerName, m.session.programName, sizeof callerName);
  int32_t callerError = m.session.untrappedError;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  std::memcpy(m.session.programName, callerName, sizeof callerName);
  m.session.untrappedError = callerError;
  m.session.programPid = int32_t(getpid());
  if (m.session.endRequested || m.session.sessionOver) throw SessionEnd{kExitNormal};
  return StatusOf(status);
}

}  // namespace platform
