// The terminal front end: raw mode on the alternate screen, the text screen
// over the graphics approximation drawn by differences, keys and the xterm
// mouse fed into the machine. The terminal's type comes from terminfo and
// its character set from the locale; a terminal that cannot place its cursor,
// or a character set that cannot show Japanese, is refused.
//
// The suspend key (Ctrl+Z) gives the terminal back and stops the session as
// a shell's job; on `fg` the whole screen is drawn again.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/frontend/frontend.h"
#include "platform/frontend/terminal_caps.h"
#include "platform/frontend/terminal_input.h"
#include "platform/frontend/terminal_screen.h"
#include "platform/host/compose.h"
#include "platform/host/locale.h"
#include "platform/mouse.h"

namespace platform {

namespace {

// For the fatal-signal path, which may touch nothing but these.
struct termios g_saved;
volatile sig_atomic_t g_rawActive = 0;
char g_leave[256];
size_t g_leaveSize = 0;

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

void WriteAll(int fd, const std::string& s) { WriteAll(fd, s.data(), s.size()); }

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

// The control keys the session's own keys may be.
bool ParseControlKey(const std::string& v, uint8_t& b) {
  static const struct {
    const char* name;
    uint8_t byte;
  } kKeys[] = {{"ctrl-]", 0x1D}, {"ctrl-\\", 0x1C}, {"ctrl-^", 0x1E}, {"ctrl-_", 0x1F}, {"ctrl-z", 0x1A}, {"none", 0}};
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
      } else if (name == "end-key" || name == "suspend-key") {
        if (!ParseControlKey(value, name == "end-key" ? ic.endByte : ic.suspendByte)) {
          error = "--" + name + " takes ctrl-], ctrl-\\, ctrl-^, ctrl-_, ctrl-z or none";
          return false;
        }
      } else {
        error = "the terminal front end has no option --" + name;
        return false;
      }
    }
    if (ic.endByte != 0 && ic.endByte == ic.suspendByte) {
      error = "--end-key and --suspend-key name the same key";
      return false;
    }
    if (!isatty(in_) || !isatty(out_)) {
      error = "the terminal front end needs a terminal on standard input and output";
      return false;
    }
    const std::string codeset = LocaleCodeset();
    if (!HostCharsetOf(codeset, ic.charset)) {
      error = "the locale's character set " + codeset +
              " cannot show Japanese; use a UTF-8, EUC-JP or Shift-JIS locale (for example LANG=C.UTF-8)";
      return false;
    }
    TermCaps caps;
    if (!TermCapsLoad(nullptr, caps, error)) return false;
    if (tcgetattr(in_, &g_saved) != 0) {
      error = std::string("tcgetattr: ") + std::strerror(errno);
      return false;
    }
    caps_ = caps;
    screen_ = TermScreen(caps, ic.charset);
    input_ = TermInput(ic);
    beeps_ = M().text.beeps;
    mouse_ = config.mouse && !caps.mouseOn.empty();
    // What the fatal-signal path writes: prepared now, as it may not allocate.
    const std::string leave = LeaveBytes();
    g_leaveSize = std::min(leave.size(), sizeof g_leave);
    std::memcpy(g_leave, leave.data(), g_leaveSize);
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
        if (input_.SuspendTaken()) Suspend();
        return;
      }
      if (n == 0 || (errno != EINTR && errno != EAGAIN)) hungUp_ = true;
    }
    input_.Tick(now);
  }

  void Present() override {
    if (!raw_) return;
    const Machine& m = M();
    // The count is taken before the dots: a drawing meanwhile brings another turn.
    const uint32_t seq = std::atomic_ref<const uint32_t>(m.session.graphicsSeq).load(std::memory_order_acquire);
    if (seq != graphicsSeq_ || !graphicsKnown_) {
      graphicsSeq_ = seq;
      graphicsKnown_ = true;
      GraphicsCellsCompute(graphics_);
    }
    std::string bytes = screen_.Render(m.text, &graphics_);
    if (m.text.beeps != beeps_) {
      beeps_ = m.text.beeps;
      bytes += caps_.bell;
    }
    if (!bytes.empty()) WriteAll(out_, bytes);
  }

  void Close() override {
    if (!raw_) return;
    WriteAll(out_, LeaveBytes());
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
    ssize_t ignored = ::write(out_, g_leave, g_leaveSize);
    (void)ignored;
    tcsetattr(in_, TCSANOW, &g_saved);
    g_rawActive = 0;
  }

  std::string Help() const override {
    return "  --grph-key=f12        the key that presses and releases GRPH (f1..f12, none)\n"
           "  --end-key=ctrl-]      the key that ends the session (ctrl-], ctrl-\\, ctrl-^, ctrl-_, ctrl-z, none)\n"
           "  --suspend-key=ctrl-z  the key that suspends the session as a shell job (the same keys; with\n"
           "                        another key or none, Ctrl+Z goes to the program)\n";
  }

 private:
  std::string LeaveBytes() const {
    std::string s;
    if (mouse_) s += caps_.mouseOff;
    s += caps_.reset + caps_.marginsOn + caps_.showCursor + caps_.leave;
    return s;
  }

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
    WriteAll(out_, caps_.enter + caps_.marginsOff + caps_.hideCursor + caps_.reset);
    if (mouse_) WriteAll(out_, caps_.mouseOn);
    raw_ = true;
    screen_.Invalidate();
  }

  // Gives the terminal back and stops the whole session (the program too)
  // as a shell stops a job; the launcher takes the terminal again on SIGCONT.
  void Suspend() {
    WriteAll(out_, LeaveBytes());
    tcsetattr(in_, TCSAFLUSH, &g_saved);
    g_rawActive = 0;
    kill(0, SIGTSTP);
  }

  int in_ = 0, out_ = 1;
  bool raw_ = false;
  bool mouse_ = true;
  bool hungUp_ = false;
  TermCaps caps_;
  TermScreen screen_;
  TermInput input_;
  GraphicsCells graphics_;
  uint32_t graphicsSeq_ = 0;
  bool graphicsKnown_ = false;
  uint32_t beeps_ = 0;
};

[[maybe_unused]] const bool registered = FrontEndRegister("terminal", FrontEndKind::Terminal,
                                                          [] { return std::make_unique<TerminalFrontEnd>(); });

}  // namespace

}  // namespace platform
