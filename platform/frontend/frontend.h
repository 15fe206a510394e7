// Front ends: the host side of a session that shows the machine and feeds it
// input. The launcher owns exactly one; the programs never see it.
//
// A new front end (the window one) lives in its own files in this folder, or
// in window/: its sources are built into the launcher (SDL2 is linked when
// files named window* exist) and it registers itself with a static object:
//
//   [[maybe_unused]] static const bool registered = platform::FrontEndRegister(
//       "window", FrontEndKind::Window, [] { return std::make_unique<WindowFrontEnd>(); });
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace platform {

struct FrontEndConfig {
  // Options of the command line the launcher does not know itself,
  // "--name=value" as {"name", "value"} ("--name" alone has the value "").
  std::map<std::string, std::string> options;
  bool mouse = true;  // give the machine a mouse when the host has one
};

// Made by its factory without touching the host (the launcher makes one just
// to list its options); Open takes the host device.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Takes the host device. Returns false with a message when it cannot, or
  // when config holds an option it does not know.
  virtual bool Open(const FrontEndConfig& config, std::string& error) = 0;
  // Waits at most timeoutMs (less when a signal arrives) for host input and
  // puts it into the machine.
  virtual void Poll(int timeoutMs) = 0;
  // Shows the machine as it is now; cheap when nothing changed.
  virtual void Present() = 0;
  // Gives the host device back as it was; safe to call more than once.
  virtual void Close() = 0;
  // The user asked to end the session (the end key, the window closed).
  virtual bool EndRequested() const = 0;
  // The host changed size or came back from a stop: show everything again.
  virtual void Repaint() {}
  // Called from a fatal signal: restore the host using async-signal-safe calls only.
  virtual void EmergencyRestore() {}
  // The options this front end takes, for --help: lines "  --name=...  text".
  virtual std::string Help() const { return {}; }
};

using FrontEndFactory = std::function<std::unique_ptr<FrontEnd>()>;

struct FrontEndInfo {
  std::string name;
  FrontEndKind kind;
  FrontEndFactory factory;
};

// Registration (from static objects, so any order); returns true.
bool FrontEndRegister(const std::string& name, FrontEndKind kind, FrontEndFactory factory);
const FrontEndInfo* FrontEndFind(const std::string& name);
std::vector<std::string> FrontEndNames();

}  // namespace platform
