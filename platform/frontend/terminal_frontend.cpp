// The terminal front end: raw mode on the alternate screen, the text screen
// drawn by differences, keys and the xterm mouse fed into the machine.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/frontend/frontend.h"
#include "platform/frontend/terminal_input.h"
#include "platform/frontend/terminal_screen.h"
#include "platform/mouse.h"

namespace platform {

namespace {

constexpr char kEnter[] = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[0m";
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
constexpr char kLeave[] =
    "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

// For the fatal-signal path, which may touch nothing but these.
struct termios g_saved;
volatile sig_atomic_t g_rawActive = 0;

uint64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec / 1000000);
}

void WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno == EAGAIN) {
      pollfd pfd{fd, POLLOUT, 0};
      ::poll(&pfd, 1, 100);
      continue;
    }
    if (w <= 0) return;
    p += w;
    n -= size_t(w);
  }
}

bool ParseFunctionKey(const std::string& v, int& n) {
  if (v == "none" || v == "off") {
    n = 0;
    return true;
  }
  if (v.size() < 2 || (v[0] != 'f' && v[0] != 'F')) return false;
  char* end = nullptr;
  long k = std::strtol(v.c_str() + 1, &end, 10);
  if (!end || *end || k < 1 || k > 12) return false;
  n = int(k);
  return true;
}

bool ParseEndKey(const std::string& v, uint8_t& b) {
  static const struct {
    const char* name;
    uint8_t byte;
  } kKeys[] = {{"ctrl-]", 0x1D}, {"ctrl-\\", 0x1C}, {"ctrl-^", 0x1E}, {"ctrl-_", 0x1F}, {"none", 0}};
  for (auto& k : kKeys)
    if (v == k.name) {
      b = k.byte;
      return true;
    }
  return false;
}

class TerminalFrontEnd final : public FrontEnd {
 public:
  ~TerminalFrontEnd() override { Close(); }

  bool Open(const FrontEndConfig& config, std::string& error) override {
    TermInputConfig ic;
    for (auto& [name, value] : config.options) {
      if (name == "grph-key") {
        if (!ParseFunctionKey(value, ic.grphKey)) {
          error = "--grph-key takes f1..f12 or none";
          return false;
        }
      } else if (name == "end-key") {
        if (!ParseEndKey(value, ic.endByte)) {
          error = "--end-key takes ctrl-], ctrl-\\, ctrl-^, ctrl-_ or none";
          return false;
        }
      } else {
        error = "the terminal front end has no option --" + name;
        return false;
      }
    }
    if (!isatty(in_) || !isatty(out_)) {
      error = "the terminal front end needs a terminal on standard input and output";
      return false;
    }
    if (tcgetattr(in_, &g_saved) != 0) {
      error = std::string("tcgetattr: ") + std::strerror(errno);
      return false;
    }
    input_ = TermInput(ic);
    mouse_ = config.mouse;
    EnterRaw();
    UpdateSize();
    MouseAttach(mouse_);
    return true;
  }

  void Poll(int timeoutMs) override {
    uint64_t now = NowMs();
    int due = input_.NextDueMs(now);
    int wait = due >= 0 && due < timeoutMs ? due : timeoutMs;
    pollfd pfd{in_, POLLIN, 0};
    int r = ::poll(&pfd, 1, wait);
    now = NowMs();
    if (r > 0 && (pfd.revents & (POLLIN | POLLHUP | POLLERR))) {
      char buf[4096];
      ssize_t n = ::read(in_, buf, sizeof buf);
      if (n > 0) {
        input_.Feed(std::string(buf, size_t(n)), now);
        return;
      }
      if (n == 0 || (errno != EINTR && errno != EAGAIN)) hungUp_ = true;
    }
    input_.Tick(now);
  }

  void Present() override {
    if (!raw_) return;
    std::string bytes = screen_.Render(M().text);
    if (!bytes.empty()) WriteAll(out_, bytes.data(), bytes.size());
  }

  void Close() override {
    if (!raw_) return;
    WriteAll(out_, kLeave, sizeof kLeave - 1);
    tcsetattr(in_, TCSAFLUSH, &g_saved);
    raw_ = false;
    g_rawActive = 0;
  }

  bool EndRequested() const override { return input_.EndRequested() || hungUp_; }

  void Repaint() override {
    if (raw_) EnterRaw();  // after a stop the shell may have changed the modes
    UpdateSize();
  }

  void UpdateSize() {
    winsize ws{};
    int rows = kTextRows, cols = kTextCols;
    if (ioctl(out_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
      rows = ws.ws_row;
      cols = ws.ws_col;
    }
    screen_.Resize(rows, cols);
  }

  void EmergencyRestore() override {
    if (!g_rawActive) return;
    ssize_t ignored = ::write(out_, kLeave, sizeof kLeave - 1);
    (void)ignored;
    tcsetattr(in_, TCSANOW, &g_saved);
    g_rawActive = 0;
  }

  std::string Help() const override {
    return "  --grph-key=f12        the key that presses and releases GRPH (f1..f12, none)\n"
           "  --end-key=ctrl-]      the key that ends the session (ctrl-], ctrl-\\, ctrl-^, ctrl-_, none)\n";
  }

 private:
  void EnterRaw() {
    termios raw = g_saved;
    raw.c_iflag &= tcflag_t(~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF));
    raw.c_oflag &= tcflag_t(~OPOST);
    raw.c_lflag &= tcflag_t(~(ECHO | ECHONL | ICANON | ISIG | IEXTEN));
    raw.c_cflag &= tcflag_t(~(CSIZE | PARENB));
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(in_, TCSAFLUSH, &raw);
    g_rawActive = 1;
    WriteAll(out_, kEnter, sizeof kEnter - 1);
    if (mouse_) WriteAll(out_, kMouseOn, sizeof kMouseOn - 1);
    raw_ = true;
    screen_.Invalidate();
  }

  int in_ = 0, out_ = 1;
  bool raw_ = false;
  bool mouse_ = true;
  bool hungUp_ = false;
  TermScreen screen_;
  TermInput input_;
};

[[maybe_unused]] const bool registered = FrontEndRegister("terminal", FrontEndKind::Terminal,
                                                          [] { return std::make_unique<TerminalFrontEnd>(); });

}  // namespace

}  // namespace platform
