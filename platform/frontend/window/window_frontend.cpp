/*
 * Shows the PC's screen in an SDL window and feeds host keys, text and mouse into the machine.
 * After a successful Open, Poll hands events to Handle, which changes the machine's key table,
 * shift state, key buffer and mouse. Present compares the machine's counters and cursor with those
 * of the last frame and draws only when something differs. Characters arrive as SDL text input;
 * key events push the special keys and what is typed with CTRL or GRPH held. Close undoes whatever
 * part of Open was done and may be called again.
 */
#include "platform/frontend/window/window_frontend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/frontend/typed_text.h"
#include "platform/graphics.h"
#include "platform/host/compose.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/sjis.h"

namespace platform {

namespace {

// Lies above the PC codes in the table, the highest being 0x74, and is one byte so that memset can
// fill a map with it.
constexpr uint8_t kNoKey = 0xFF;
// Length of one phase: 400 ms shown, then 400 ms hidden.
constexpr uint32_t kCursorBlinkMs = 400;

// Several host keys may share one PC key, as Return and the keypad's Enter share 0x1C. Key
// therefore counts the holders of a PC key.
struct ScanPair {
  SDL_Scancode sdl;
  uint8_t pc;
};

// The host keys as PC-9801 keys. Keys a US or Japanese keyboard has in other
// places stand where their legends match the PC's (the PC's ^ is the US =).
constexpr ScanPair kScanTable[] = {
    {SDL_SCANCODE_ESCAPE, 0x00},      {SDL_SCANCODE_1, 0x01},          {SDL_SCANCODE_2, 0x02},
    {SDL_SCANCODE_3, 0x03},           {SDL_SCANCODE_4, 0x04},          {SDL_SCANCODE_5, 0x05},
    {SDL_SCANCODE_6, 0x06},           {SDL_SCANCODE_7, 0x07},          {SDL_SCANCODE_8, 0x08},
    {SDL_SCANCODE_9, 0x09},           {SDL_SCANCODE_0, 0x0A},          {SDL_SCANCODE_MINUS, 0x0B},
    {SDL_SCANCODE_EQUALS, 0x0C},      {SDL_SCANCODE_INTERNATIONAL3, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},         {SDL_SCANCODE_Q, 0x10},          {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},           {SDL_SCANCODE_R, 0x13},          {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},           {SDL_SCANCODE_U, 0x16},          {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},           {SDL_SCANCODE_P, 0x19},          {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C},    {SDL_SCANCODE_A, 0x1D},
    {SDL_SCANCODE_S, 0x1E},           {SDL_SCANCODE_D, 0x1F},          {SDL_SCANCODE_F, 0x20},
    {SDL_SCANCODE_G, 0x21},           {SDL_SCANCODE_H, 0x22},          {SDL_SCANCODE_J, 0x23},
    {SDL_SCANCODE_K, 0x24},           {SDL_SCANCODE_L, 0x25},          {SDL_SCANCODE_SEMICOLON, 0x26},
    {SDL_SCANCODE_APOSTROPHE, 0x27},  {SDL_SCANCODE_BACKSLASH, 0x28},  {SDL_SCANCODE_NONUSHASH, 0x28},
    {SDL_SCANCODE_Z, 0x29},           {SDL_SCANCODE_X, 0x2A},          {SDL_SCANCODE_C, 0x2B},
    {SDL_SCANCODE_V, 0x2C},           {SDL_SCANCODE_B, 0x2D},          {SDL_SCANCODE_N, 0x2E},
    {SDL_SCANCODE_M, 0x2F},           {SDL_SCANCODE_COMMA, 0x30},      {SDL_SCANCODE_PERIOD, 0x31},
    {SDL_SCANCODE_SLASH, 0x32},       {SDL_SCANCODE_INTERNATIONAL1, 0x33}, {SDL_SCANCODE_SPACE, 0x34},
    {SDL_SCANCODE_INTERNATIONAL4, 0x35}, {SDL_SCANCODE_PAGEDOWN, 0x36}, {SDL_SCANCODE_PAGEUP, 0x37},
    {SDL_SCANCODE_INSERT, 0x38},      {SDL_SCANCODE_DELETE, 0x39},     {SDL_SCANCODE_UP, 0x3A},
    {SDL_SCANCODE_LEFT, 0x3B},        {SDL_SCANCODE_RIGHT, 0x3C},      {SDL_SCANCODE_DOWN, 0x3D},
    {SDL_SCANCODE_HOME, 0x3E},        {SDL_SCANCODE_END, 0x3F},        {SDL_SCANCODE_KP_MINUS, 0x40},
    {SDL_SCANCODE_KP_DIVIDE, 0x41},   {SDL_SCANCODE_KP_7, 0x42},       {SDL_SCANCODE_KP_8, 0x43},
    {SDL_SCANCODE_KP_9, 0x44},        {SDL_SCANCODE_KP_MULTIPLY, 0x45}, {SDL_SCANCODE_KP_4, 0x46},
    {SDL_SCANCODE_KP_5, 0x47},        {SDL_SCANCODE_KP_6, 0x48},       {SDL_SCANCODE_KP_PLUS, 0x49},
    {SDL_SCANCODE_KP_1, 0x4A},        {SDL_SCANCODE_KP_2, 0x4B},       {SDL_SCANCODE_KP_3, 0x4C},
    {SDL_SCANCODE_KP_EQUALS, 0x4D},   {SDL_SCANCODE_KP_0, 0x4E},       {SDL_SCANCODE_KP_COMMA, 0x4F},
    {SDL_SCANCODE_KP_PERIOD, 0x50},   {SDL_SCANCODE_KP_ENTER, 0x1C},   {SDL_SCANCODE_INTERNATIONAL5, 0x51},
    {SDL_SCANCODE_F11, 0x52},         {SDL_SCANCODE_F12, 0x53},        {SDL_SCANCODE_PAUSE, 0x60},
    {SDL_SCANCODE_PRINTSCREEN, 0x61}, {SDL_SCANCODE_F1, 0x62},         {SDL_SCANCODE_F2, 0x63},
    {SDL_SCANCODE_F3, 0x64},          {SDL_SCANCODE_F4, 0x65},         {SDL_SCANCODE_F5, 0x66},
    {SDL_SCANCODE_F6, 0x67},          {SDL_SCANCODE_F7, 0x68},         {SDL_SCANCODE_F8, 0x69},
    {SDL_SCANCODE_F9, 0x6A},          {SDL_SCANCODE_F10, 0x6B},        {SDL_SCANCODE_LSHIFT, 0x70},
    {SDL_SCANCODE_RSHIFT, 0x70},      {SDL_SCANCODE_CAPSLOCK, 0x71},   {SDL_SCANCODE_INTERNATIONAL2, 0x72},
    {SDL_SCANCODE_LALT, 0x73},        {SDL_SCANCODE_RALT, 0x73},       {SDL_SCANCODE_LCTRL, 0x74},
    {SDL_SCANCODE_RCTRL, 0x74},
};

// The pair list spread out into an array, so that a key event costs one index; host keys not in
// the list hold kNoKey.
struct ScanMap {
  uint8_t pc[SDL_NUM_SCANCODES];
  ScanMap() {
    std::memset(pc, kNoKey, sizeof pc);
    for (const ScanPair& p : kScanTable) pc[p.sdl] = p.pc;
  }
};
const ScanMap& Map() {
  // Built on the first call, so it does not depend on the order in which static objects are set
  // up.
  static const ScanMap map;
  return map;
}

// Host keys that may play GRPH (--grph-key).
struct GrphChoice {
  const char* name;
  // SDL_SCANCODE_UNKNOWN marks an unused place and is skipped when the keys are assigned.
  SDL_Scancode keys[2];
};
// The first entry is the default when no --grph-key is given.
constexpr GrphChoice kGrphChoices[] = {
    {"alt", {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT}},
    {"lalt", {SDL_SCANCODE_LALT, SDL_SCANCODE_UNKNOWN}},
    {"ralt", {SDL_SCANCODE_RALT, SDL_SCANCODE_UNKNOWN}},
    {"lgui", {SDL_SCANCODE_LGUI, SDL_SCANCODE_UNKNOWN}},
    {"rgui", {SDL_SCANCODE_RGUI, SDL_SCANCODE_UNKNOWN}},
    {"menu", {SDL_SCANCODE_APPLICATION, SDL_SCANCODE_UNKNOWN}},
    {"rctrl", {SDL_SCANCODE_RCTRL, SDL_SCANCODE_UNKNOWN}},
    {"none", {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN}},
};

// Owns the window, renderer, texture and audio device, and holds SDL open between Open and Close.
// Held keys are tracked here by host key as well as by PC key, since the machine knows only the
// latter.
class WindowFrontEnd final : public FrontEnd {
 public:
  ~WindowFrontEnd() override { Close(); }

  // Options are checked before SDL is touched, so a refusal there leaves nothing to undo. Failures
  // after SDL has started go through Close.
  bool Open(const FrontEndConfig& config, std::string& error) override {
    // 0 stands for no --scale given; the size is then chosen from the desktop below.
    int scale = 0;
    const GrphChoice* grph = &kGrphChoices[0];
    for (auto& [name, value] : config.options) {
      if (name == "scale") {
        char* end = nullptr;
        long s = std::strtol(value.c_str(), &end, 10);
        // The end pointer catches trailing characters, so "2x" is refused rather than taken as 2.
        if (value.empty() || *end || s < 1 || s > 4) {
          error = "--scale takes 1 to 4";
          return false;
        }
        scale = int(s);
      } else if (name == "grph-key") {
        grph = nullptr;
        for (const GrphChoice& c : kGrphChoices)
          if (value == c.name) grph = &c;
        if (!grph) {
          error = "--grph-key takes alt, lalt, ralt, lgui, rgui, menu, rctrl or none";
          return false;
        }
      } else {
        error = "the window front end has no option --" + name;
        return false;
      }
    }
    std::memcpy(pc_, Map().pc, sizeof pc_);
    // The shared table makes both Alt keys GRPH, so they are cleared before the choice is applied.
    // With lgui the Alt keys then do nothing; with rctrl the right Ctrl changes from CTRL to GRPH
    // and the left one stays CTRL.
    pc_[SDL_SCANCODE_LALT] = pc_[SDL_SCANCODE_RALT] = kNoKey;
    for (SDL_Scancode k : grph->keys)
      if (k != SDL_SCANCODE_UNKNOWN) pc_[k] = scan::GrphKey;

    // The launcher handles the signals itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Nearest-pixel scaling keeps the dots sharp. SDL reads this hint when a texture is created,
    // so it has to be set before that.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    // Set before the checks that follow, because Close shuts SDL down only when this is true.
    sdl_ = true;
    // SDL falls back to drivers that show nothing when there is no display;
    // only a test that names one in SDL_VIDEODRIVER gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 ||
                   SDL_strcmp(driver, "evdev") == 0) &&
        !(asked && SDL_strcasecmp(asked, driver) == 0)) {
      error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set, or the display "
              "refused); use the terminal front end, or run where there is one";
      Close();
      return false;
    }
    // Starts from the present count, so beeps from before the window opened are not sounded.
    beeps_ = M().text.beeps;
    // On a usable area of 1366x728, scale 2 needs 1280x800 and is too high, so 1 is taken. Scale 1
    // is kept even where it does not fit, and 2 if the area cannot be read.
    if (scale == 0) {
      // As large as fits the desktop, at most twice the PC's size.
      scale = 2;
      SDL_Rect usable;
      if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        while (scale > 1 && (usable.w < kGraphicsWidth * scale || usable.h < kGraphicsHeight * scale)) --scale;
    }
    window_ = SDL_CreateWindow("QEV", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kGraphicsWidth * scale,
                               kGraphicsHeight * scale, SDL_WINDOW_RESIZABLE);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    // A host without accelerated drawing still gets a window through the software renderer.
    if (window_ && !renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_)
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kGraphicsWidth,
                                   kGraphicsHeight);
    // One check covers three steps: without a window there is no renderer, and without a renderer
    // no texture.
    if (!texture_) {
      // The message is fetched before Close, whose SDL calls could replace it.
      error = std::string("cannot open a window: ") + SDL_GetError();
      Close();
      return false;
    }
    // Lets the window take any size: SDL scales the picture, keeps its proportions and reports
    // mouse events in the PC's dots.
    SDL_RenderSetLogicalSize(renderer_, kGraphicsWidth, kGraphicsHeight);
    SDL_StartTextInput();
    // Opaque black until the first Present composes a picture.
    frame_.assign(kComposeDots, 0xFF000000u);
    MouseAttach(config.mouse);
    dirty_ = true;
    return true;
  }

  void Poll(int timeoutMs) override {
    if (!sdl_) return;
    SDL_Event e;
    // Waits for the first event only, then takes the rest of the queue without waiting. A negative
    // timeout is raised to 0, as SDL would take it to mean waiting without end.
    if (!SDL_WaitEventTimeout(&e, std::max(timeoutMs, 0))) return;
    Handle(e);
    while (SDL_PollEvent(&e)) Handle(e);
  }

  void Present() override {
    if (!renderer_) return;
    const Machine& m = M();
    const TextState& t = m.text;
    // Taken from the clock rather than from a count of calls, so the rate does not depend on how
    // often Present runs.
    const bool blinkOn = (SDL_GetTicks64() / kCursorBlinkMs) % 2 == 0;
    const bool cursor = t.cursorVisible && blinkOn;
    // The blink phase is part of the snapshot, so a visible cursor alone causes a redraw at each
    // change of phase.
    const Shown now{m.session.textSeq, m.session.graphicsSeq, t.cursorRow, t.cursorCol, t.cursorTop,
                    t.cursorBottom, cursor};
    // The title is touched only when the program's name changes. The name is Shift-JIS, while SDL
    // takes UTF-8.
    if (std::strncmp(title_, m.session.programName, sizeof title_) != 0) {
      std::memcpy(title_, m.session.programName, sizeof title_);
      title_[sizeof title_ - 1] = '\0';
      SDL_SetWindowTitle(window_, title_[0] ? ("QEV - " + SjisToUtf8(title_)).c_str() : "QEV");
    }
    // Stands before the early return, so a beep sounds even if the screen has not changed. Several
    // beeps since the last call sound as one.
    if (m.text.beeps != beeps_) {
      beeps_ = m.text.beeps;
      Beep();
    }
    if (!dirty_ && now == shown_) return;
    // Must compare before shown_ is replaced. A dirty window counts too, since a new size moves
    // the cursor's place in it.
    if (now.row != shown_.row || now.col != shown_.col || dirty_) ImeSpotSet(now.row, now.col);
    shown_ = now;
    dirty_ = false;
    ComposeOptions o;
    o.cursor = cursor;
    ComposeArgb(frame_.data(), o);
    // The last argument is the length of a row in bytes, four for each dot.
    SDL_UpdateTexture(texture_, nullptr, frame_.data(), kGraphicsWidth * 4);
    Render();
    SDL_RenderPresent(renderer_);
  }

  void Close() override {
    // Comes first, while sdl_ is still true; afterwards ReleaseAll would return at once and leave
    // keys held in the machine.
    ReleaseAll();
    if (audio_) SDL_CloseAudioDevice(audio_);
    audio_ = 0;
    // Texture, renderer and window go in the reverse order of their creation, each one belonging
    // to the next.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    // Cleared handles make a second Close harmless and stop Present and ReadBack from drawing.
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (sdl_) {
      SDL_StopTextInput();
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      SDL_Quit();
      sdl_ = false;
    }
  }

  // Closing the window only sets this flag; the window stays until the caller acts on it and calls
  // Close.
  bool EndRequested() const override { return closed_; }
  void Repaint() override { dirty_ = true; }

  std::string Help() const override {
    return "  --scale=N             window size N times 640x400 (1..4; default: what fits, at most 2)\n"
           "  --grph-key=alt        the host key that is GRPH (alt, lalt, ralt, lgui, rgui, menu, rctrl, none)\n";
  }

  // Gives the picture in output pixels, so the size follows the window and not the PC's screen. It
  // shows the texture as the last Present left it.
  bool ReadBack(std::vector<uint32_t>& pixels, int& width, int& height) {
    if (!renderer_) return false;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
    // Drawn again because the back buffer's contents are not defined after SDL_RenderPresent.
    Render();
    pixels.assign(size_t(width) * size_t(height), 0);
    SDL_RenderSetLogicalSize(renderer_, 0, 0);  // read in output pixels
    int r = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4);
    // Put back even when reading failed, or later frames would lose their scaling.
    SDL_RenderSetLogicalSize(renderer_, kGraphicsWidth, kGraphicsHeight);
    return r == 0;
  }

 private:
  // What the last frame was drawn from. Present takes an equal snapshot to mean an unchanged
  // picture, so anything new that alters the picture must be added here or set dirty_.
  struct Shown {
    uint32_t textSeq = ~0u, graphicsSeq = ~0u;
    int16_t row = 0, col = 0;
    uint8_t top = 0, bottom = 0;
    bool cursor = false;
    bool operator==(const Shown&) const = default;
  };

  void Render() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Also blackens the bars beside the picture when the window has other proportions.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  }

  // The PC's beep: a short 2 kHz tone, when the host has sound.
  void Beep() {
    // A failure is remembered, so a host without sound is not asked again at each beep.
    if (audioFailed_) return;
    if (!audio_) {
      // The device is opened at the first beep. No callback is set, which is what allows
      // SDL_QueueAudio below.
      SDL_AudioSpec want{}, have{};
      want.freq = 22050;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 512;
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
          (audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0)) == 0) {
        audioFailed_ = true;
        return;
      }
      // SDL opens audio devices paused; without this the queue would never play.
      SDL_PauseAudioDevice(audio_, 0);
    }
    if (SDL_GetQueuedAudioSize(audio_) > 0) return;  // one beep at a time
    // A tenth of a second is 2205 samples. The half wave is 5 samples in whole numbers, so a full
    // wave takes 10 and the tone is 2205 Hz.
    constexpr int kRate = 22050, kSamples = kRate / 10, kHalfWave = kRate / 4000;
    static int16_t tone[kSamples];
    for (int i = 0; i < kSamples; ++i) tone[i] = int16_t((i / kHalfWave) % 2 ? 3000 : -3000);
    SDL_QueueAudio(audio_, tone, sizeof tone);
  }

  // The host input method shows its candidates next to the machine's cursor.
  void ImeSpotSet(int row, int col) {
    int wx = 0, wy = 0;
    // Gives the left edge of the cursor's cell and the line just below it, so the text stays
    // uncovered: row 7, column 3 gives 16, 112. The result is in window coordinates, which SDL
    // expects for the text input area.
    SDL_RenderLogicalToWindow(renderer_, float((col - 1) * 8), float(row * 16), &wx, &wy);
    SDL_Rect r{wx, wy, 16, 16};
    SDL_SetTextInputRect(&r);
  }

  void Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        closed_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
        // The key-up events go to another window from now on, so held keys would otherwise stay
        // down.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          dirty_ = true;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        Key(e.key);
        break;
      case SDL_TEXTINPUT:
        Text(e.text.text);
        break;
      case SDL_MOUSEMOTION:
        // Over the black bars the position lies outside the picture: -12 becomes 0 and 700 becomes
        // 639.
        MouseMoveTo(std::clamp(e.motion.x, 0, kGraphicsWidth - 1), std::clamp(e.motion.y, 0, kGraphicsHeight - 1));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT) {
          // The pointer moves before the button changes, so the machine sees the click at its own
          // place.
          MouseMoveTo(std::clamp(e.button.x, 0, kGraphicsWidth - 1), std::clamp(e.button.y, 0, kGraphicsHeight - 1));
          MouseButton(e.button.button == SDL_BUTTON_LEFT ? 0 : 1, e.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
      default:
        break;
    }
  }

  void Key(const SDL_KeyboardEvent& k) {
    const SDL_Scancode sc = k.keysym.scancode;
    // The scancode is used as an index into pc_ and heldKey_, so it is checked first.
    if (int(sc) < 0 || int(sc) >= SDL_NUM_SCANCODES) return;
    const uint8_t pc = pc_[sc];
    if (pc == kNoKey) return;
    const bool down = k.type == SDL_KEYDOWN;
    // Shift keys: the shift-state byte and the table, from both sides.
    if (pc == scan::ShiftKey || pc == scan::CtrlKey || pc == scan::GrphKey) {
      const uint8_t bit = pc == scan::ShiftKey ? kShiftShift : pc == scan::CtrlKey ? kShiftCtrl : kShiftGrph;
      // A reference, so the code below updates the right counter for whichever of the three keys
      // this is.
      int& held = pc == scan::ShiftKey ? shiftHeld_ : pc == scan::CtrlKey ? ctrlHeld_ : grphHeld_;
      if (down == heldKey_[sc]) return;  // a repeat, or an up never seen down
      heldKey_[sc] = down;
      held += down ? 1 : -1;
      // Passes on a press, and a release only when no key of the kind is left. With both Shift
      // keys down, letting the left go leaves held at 1 and changes nothing; letting the right go
      // brings it to 0 and clears the bit.
      if ((held > 0) == down) ShiftSet(bit, down);
      return;
    }
    if (pc == scan::CapsKey) {  // a locking key: each press turns it over
      // Repeats are left out, or holding the key would flip the lock over and over.
      if (down && !k.repeat) {
        caps_ = !caps_;
        ShiftSet(kShiftCaps, caps_);
      }
      return;
    }
    if (!down) {
      // A release whose press was not seen, or was forgotten by ReleaseAll, must not lower the
      // count.
      if (heldKey_[sc]) {
        heldKey_[sc] = false;
        if (--downCount_[pc] == 0) KeyStateSet(pc, false);
      }
      return;
    }
    // A repeat skips the table but still reaches KeyWord, so a held special key goes on filling
    // the key buffer.
    if (!heldKey_[sc]) {
      heldKey_[sc] = true;
      if (downCount_[pc]++ == 0) KeyStateSet(pc, true);
    }
    KeyWord(sc, pc, k.keysym.sym);
  }

  // What a key puts into the key buffer. Characters come as text input,
  // except with CTRL or GRPH held.
  void KeyWord(SDL_Scancode sc, uint8_t pc, SDL_Keycode sym) {
    // Counts above 0 mean that at least one key of the kind is held, on either side.
    const bool shift = shiftHeld_ > 0, ctrl = ctrlHeld_ > 0, grph = grphHeld_ > 0;
    switch (sc) {
      case SDL_SCANCODE_RETURN:
      case SDL_SCANCODE_KP_ENTER: KeyPush(scan::Enter, 0x0D); return;
      case SDL_SCANCODE_ESCAPE: KeyPush(scan::Esc, 0x1B); return;
      case SDL_SCANCODE_BACKSPACE: KeyPush(scan::Bs, 0x08); return;
      case SDL_SCANCODE_TAB:
        if (shift) KeyPushExtended(0x0F);
        else KeyPush(scan::Tab, 0x09);
        return;
      case SDL_SCANCODE_UP: KeyPushExtended(0x48); return;
      case SDL_SCANCODE_DOWN: KeyPushExtended(0x50); return;
      case SDL_SCANCODE_LEFT: KeyPushExtended(0x4B); return;
      case SDL_SCANCODE_RIGHT: KeyPushExtended(0x4D); return;
      // HOME and END have codes of their own with CTRL; the other movement keys give the same code
      // with or without it.
      case SDL_SCANCODE_HOME: KeyPushExtended(ctrl ? 0x77 : 0x47); return;
      case SDL_SCANCODE_END: KeyPushExtended(ctrl ? 0x75 : 0x4F); return;
      case SDL_SCANCODE_PAGEUP: KeyPushExtended(0x49); return;
      case SDL_SCANCODE_PAGEDOWN: KeyPushExtended(0x51); return;
      case SDL_SCANCODE_INSERT: KeyPushExtended(0x52); return;
      case SDL_SCANCODE_DELETE: KeyPushExtended(0x53); return;
      default: break;
    }
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) {
      // SDL numbers F1 to F10 in a row, so F1 gives 0x3B and F10 gives 0x44.
      KeyPushExtended(uint8_t(0x3B + (sc - SDL_SCANCODE_F1)));
      return;
    }
    // SDL gives keys without a character values far above this range; only ASCII can go into the
    // low byte.
    if (sym <= 0 || sym >= 0x80) return;
    uint8_t c = uint8_t(sym);
    // CTRL with a letter gives 1 to 26, so C gives 3. It comes before GRPH when both are held;
    // CTRL alone with another character pushes nothing.
    if (ctrl && c >= 'a' && c <= 'z') {
      KeyPush(pc, uint8_t(c - 'a' + 1));
    } else if (grph) {
      // The key with GRPH held: the programs look at its scan code.
      KeyPush(pc, c);
    }
  }

  void Text(const char* utf8) {
    if (ctrlHeld_ > 0 || grphHeld_ > 0) return;  // taken as keys already
    const std::string sjis = TypedTextSjis(utf8);
    // Empty when no character of the text could be taken.
    if (!sjis.empty()) KeyPushText(sjis);
  }

  // Nothing stays held when the window loses the keyboard.
  void ReleaseAll() {
    // Without SDL running no key event has come in. This also keeps the destructor from touching
    // the machine after an Open that was refused early.
    if (!sdl_) return;
    for (int k = 0; k < 128; ++k)
      if (downCount_[k]) KeyStateSet(uint8_t(k), false);
    std::memset(downCount_, 0, sizeof downCount_);
    // With these cleared, a late key-up for a key released here is ignored by Key.
    std::memset(heldKey_, 0, sizeof heldKey_);
    // CAPS is not in the mask: it is a lock, not a held key, and outlives the loss of focus.
    if (shiftHeld_ || ctrlHeld_ || grphHeld_) ShiftSet(kShiftShift | kShiftCtrl | kShiftGrph, false);
    shiftHeld_ = ctrlHeld_ = grphHeld_ = 0;
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool sdl_ = false;
  SDL_AudioDeviceID audio_ = 0;
  bool audioFailed_ = false;
  // The machine's count at the last look; a difference means there is a beep to sound.
  uint32_t beeps_ = 0;
  bool closed_ = false;
  bool dirty_ = true;
  bool caps_ = false;
  // Host keys held for each shift key, left and right together.
  int shiftHeld_ = 0, ctrlHeld_ = 0, grphHeld_ = 0;
  // This window's own copy of the map, with the --grph-key choice worked in.
  uint8_t pc_[SDL_NUM_SCANCODES] = {};
  // Indexed by host key, unlike downCount_, which goes by PC key.
  bool heldKey_[SDL_NUM_SCANCODES] = {};
  int downCount_[128] = {};  // host keys holding each PC key down
  Shown shown_;
  std::vector<uint32_t> frame_;
  // As large as the machine's field, so that the field can be copied whole.
  char title_[sizeof(SessionState::programName)] = {};
};

// Its setup at program start enters the front end under "window", where FrontEndFind looks it up;
// the value itself is not needed.
[[maybe_unused]] const bool registered =
    FrontEndRegister("window", FrontEndKind::Window, [] { return WindowFrontEndCreate(); });

}  // namespace

// Answers from the shared table, where both Alt keys are GRPH whatever an open window was told.
// Numbers out of range give kNoKey.
uint8_t WindowScanCode(int sdlScancode) {
  if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return kNoKey;
  return Map().pc[sdlScancode];
}

std::unique_ptr<FrontEnd> WindowFrontEndCreate() { return std::make_unique<WindowFrontEnd>(); }

bool WindowFrontEndReadBack(FrontEnd& frontEnd, std::vector<uint32_t>& pixels, int& width, int& height) {
  // Another kind of front end gives null here, and the caller gets false with its arguments
  // untouched.
  auto* w = dynamic_cast<WindowFrontEnd*>(&frontEnd);
  return w && w->ReadBack(pixels, width, height);
}

}  // namespace platform
