// Measures what the terminal front end costs on the wire, through a
// pseudo-terminal of 80 x 25:
//   - HOTYPE (a full ledger-like screen that echoes typed keys): the bytes of
//     a full repaint (asked for with a change of window size) and of one
//     typed character, checked against their budgets;
//   - VARD2 on the demo books (text over graphics bands, rulings and the
//     current-row outline): the bytes of a full repaint and of one move down
//     a row, reported.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

struct Run {
  pid_t pid = -1;
  int fd = -1;
};

Run Start(const std::string& bin, std::vector<std::string> args) {
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  Run run;
  run.pid = forkpty(&run.fd, nullptr, nullptr, &ws);
  if (run.pid < 0) {
    std::perror("forkpty");
    std::exit(2);
  }
  if (run.pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    std::string qev = bin + "/qev";
    args.insert(args.begin(), qev);
    std::vector<char*> av;
    for (auto& a : args) av.push_back(a.data());
    av.push_back(nullptr);
    execv(qev.c_str(), av.data());
    _exit(126);
  }
  return run;
}

void End(Run& run, const char* keys) {
  (void)!write(run.fd, keys, std::string(keys).size());
  ReadUntilQuiet(run.fd, 300);
  int st = 0;
  waitpid(run.pid, &st, 0);
  close(run.fd);
}

}  // namespace

int main(int argc, char** argv) {
  std::string bin = argc > 1 ? argv[1] : QEV_BIN_DIR;
  std::string data = argc > 2 ? argv[2] : QEV_DEMO_DATA;

  Run type = Start(bin, {"--frontend=terminal", "--no-mouse", "--expose", "HOTYPE", "--run", "HOTYPE.EXE"});
  vt::Terminal term;
  std::string first = ReadUntilQuiet(type.fd, 400);
  term.Feed(first);
  bool screenOk = term.Row(3).find("\xE5\xBB\xBA\xE7\x89\xA9") != std::string::npos;  // the first figure row

  // The same size again: the front end repaints everything.
  kill(type.pid, SIGWINCH);
  std::string repaint = ReadUntilQuiet(type.fd, 300);
  vt::Terminal fresh;
  fresh.Feed(repaint);
  bool repaintOk = fresh.SameCells(term);

  (void)!write(type.fd, "a", 1);
  std::string typed = ReadUntilQuiet(type.fd, 300);
  term.Feed(typed);
  bool echoed = term.Row(24).find('a') != std::string::npos;
  End(type, "q");

  Run ledger = Start(bin, {"--frontend=terminal", "--no-mouse", "--data-copy", data});
  std::string ledgerFirst = ReadUntilQuiet(ledger.fd, 600);
  kill(ledger.pid, SIGWINCH);
  std::string ledgerRepaint = ReadUntilQuiet(ledger.fd, 400);
  (void)!write(ledger.fd, "\x1b[B", 3);
  std::string rowMove = ReadUntilQuiet(ledger.fd, 400);
  End(ledger, "\x1d");

  std::printf("HOTYPE first picture, as the program drew it: %zu bytes\n", first.size());
  std::printf("HOTYPE full repaint of 80 x 25:               %zu bytes (budget %zu)\n", repaint.size(),
              kRepaintBudget);
  std::printf("HOTYPE one typed character:                   %zu bytes (budget %zu)\n", typed.size(), kKeyBudget);
  std::printf("VARD2 full repaint of 80 x 25:                %zu bytes\n", ledgerRepaint.size());
  std::printf("VARD2 one row down:                           %zu bytes\n", rowMove.size());
  if (!term.error().empty()) std::printf("unexpected output: %s\n", term.error().c_str());
  if (!screenOk || !echoed || !repaintOk) std::printf("the screen did not show what it should\n");
  bool ok = repaint.size() < kRepaintBudget && repaintOk && typed.size() < kKeyBudget && screenOk && echoed &&
            term.error().empty() && !ledgerRepaint.empty() && !rowMove.empty();
  std::printf("%s\n", ok ? "within budget" : "OVER BUDGET OR WRONG");
  return ok ? 0 : 1;
}
