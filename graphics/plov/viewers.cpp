// The viewer and slide-show command lines of the picture list and of a
// picture listing, as argument vectors in the table's working directory.
#include <string>
#include <vector>

#include "base/text.h"
#include "graphics/listing.h"
#include "graphics/plov/changer.h"
#include "graphics/screen.h"
#include "graphics/tool_run.h"
#include "platform/dos.h"

namespace plov {

namespace {

struct Command {
  std::string program;
  std::vector<std::string> args;
  std::string workingDir;
};

// The extension as the tables compare it: the name's last three bytes in
// upper case.
std::string Extension(const std::string& name) {
  return name.size() < 3 ? std::string() : base::AsciiUpper(name.substr(name.size() - 3));
}

// The entry under the cursor, trimmed: a registered picture or a listed
// file. A typed name that is no file name of the directory names nothing.
std::string EntryName(const Changer& c) {
  const int n = c.Entry();
  std::string name = base::Trim(c.state == kPictures ? c.pictures.slot[size_t(n)].name
                                                     : c.listing.entry[size_t(n)].name);
  return platform::ShortNameValid(name) ? name : std::string();
}

bool ViewCommand(const Changer& c, Command& out) {
  const std::string n = EntryName(c), ext = Extension(n), p = c.programDir;
  const std::string dir = c.state == kPictures ? c.Gr() : c.listedPath;
  const std::vector<std::string> daxim = {"/t", "/k", "/c", n};
  if (ext == "BMP") out = {p + "\\DAXIM", daxim, dir};
  else if (ext == "MAG") out = {p + "\\mag", daxim, dir};
  else if (ext == "JPG") out = {p + "\\KIVELO", {n}, dir};
  else return false;
  return true;
}

bool SlideCommand(const Changer& c, Command& out) {
  const std::string n = EntryName(c), ext = Extension(n), p = c.programDir;
  const bool registered = c.state == kPictures;
  std::string viewer;
  if (ext == "BMP") viewer = "DAXIM.EXE";
  else if (ext == "MAG") viewer = registered ? "mag.exe" : "MAG.EXE";
  else if (ext == "JPG") viewer = "KIVELO.EXE";
  else return false;
  std::vector<std::string> args;
  if (!registered || ext != "BMP") args.push_back("/L2");
  args.push_back("/P" + p + "\\" + viewer);
  if (registered) {
    args.push_back(p + "\\GR\\" + n);
    out = {p + "\\PYPY", args, c.Gr()};
  } else {
    args.push_back(graphics::PathJoin(c.listedPath, n));
    out = {p + "\\PYPY", args, c.listedPath};
  }
  return true;
}

void Run(const Command& cmd) {
  graphics::ScreenClear();
  graphics::ToolRun(cmd.program, cmd.args, cmd.workingDir);
  graphics::ScreenRestore();
  graphics::ScreenClear();
}

}  // namespace

void PictureView(Changer& c) {
  Command cmd;
  if (ViewCommand(c, cmd)) Run(cmd);
}

void SlideShow(Changer& c) {
  graphics::ScreenClear();
  Command cmd;
  if (SlideCommand(c, cmd)) Run(cmd);
  ChangerTitleDraw();
  ChangerKeyBarDraw(c);
  if (c.state == kPictures) {
    PictureListDraw(c);
  } else {
    graphics::KeyLabel(18, 0, 5, "Gｺﾋﾟｨｰ");
    ListingDraw(c);
  }
}

}  // namespace plov
