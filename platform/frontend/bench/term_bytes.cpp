// Measures what the terminal front end costs on the wire: the launcher runs
// HOTYPE (a full ledger-like screen that echoes typed keys) in a
// pseudo-terminal of 80 x 25; the bytes of a full repaint (asked for with a
// change of window size) and of one typed character are counted and checked
// against their budgets.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "vt.h"

namespace {

constexpr size_t kRepaintBudget = 4096;
constexpr size_t kKeyBudget = 64;

// Reads until the terminal has been quiet for quietMs.
std::string ReadUntilQuiet(int fd, int quietMs, int maxMs = 10000) {
  std::string out;
  for (int waited = 0; waited < maxMs;) {
    pollfd p{fd, POLLIN, 0};
    int r = poll(&p, 1, quietMs);
    if (r <= 0) {
      if (!out.empty()) break;
      waited += quietMs;
      continue;
    }
    char buf[65536];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, size_t(n));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string bin = argc > 1 ? argv[1] : QEV_BIN_DIR;
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int fd = -1;
  pid_t pid = forkpty(&fd, nullptr, nullptr, &ws);
  if (pid < 0) {
    std::perror("forkpty");
    return 2;
  }
  if (pid == 0) {
    std::string qev = bin + "/qev";
    execl(qev.c_str(), qev.c_str(), "--frontend=terminal", "--no-mouse", "--expose", "HOTYPE", "--run", "HOTYPE.EXE",
          static_cast<char*>(nullptr));
    _exit(126);
  }
  vt::Terminal term;
  std::string first = ReadUntilQuiet(fd, 400);
  term.Feed(first);
  bool screenOk = term.Row(3).find("\xE5\xBB\xBA\xE7\x89\xA9") != std::string::npos;  // the first figure row

  // The same size again: the front end repaints everything.
  kill(pid, SIGWINCH);
  std::string repaint = ReadUntilQuiet(fd, 300);
  vt::Terminal fresh;
  fresh.Feed(repaint);
  bool repaintOk = fresh.SameCells(term);

  (void)!write(fd, "a", 1);
  std::string typed = ReadUntilQuiet(fd, 300);
  term.Feed(typed);
  bool echoed = term.Row(24).find('a') != std::string::npos;

  (void)!write(fd, "q", 1);
  ReadUntilQuiet(fd, 300);
  int st = 0;
  waitpid(pid, &st, 0);
  close(fd);

  std::printf("first picture, as the program drew it: %zu bytes\n", first.size());
  std::printf("full repaint of 80 x 25:               %zu bytes (budget %zu)\n", repaint.size(), kRepaintBudget);
  std::printf("one typed character:                   %zu bytes (budget %zu)\n", typed.size(), kKeyBudget);
  if (!term.error().empty()) std::printf("unexpected output: %s\n", term.error().c_str());
  if (!screenOk || !echoed || !repaintOk) std::printf("the screen did not show what it should\n");
  bool ok = repaint.size() < kRepaintBudget && repaintOk && typed.size() < kKeyBudget && screenOk && echoed && term.error().empty();
  std::printf("%s\n", ok ? "within budget" : "OVER BUDGET OR WRONG");
  return ok ? 0 : 1;
}
