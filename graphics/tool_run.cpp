#include "graphics/tool_run.h"

#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/exec.h"
#include "ui/shell.h"

namespace graphics {

std::string ToolFileName(const std::string& program) {
  std::string name = platform::DosUpper(program.substr(platform::DosLastPartStart(program)));
  return name.find('.') == std::string::npos ? name + ".EXE" : name;
}

int ToolRun(const std::string& program, const std::vector<std::string>& args, const std::string& workingDir) {
  for (;;) {
    try {
      return platform::DosExec(program, args, workingDir);
    } catch (const platform::BasicError& e) {
      if (e.number() != platform::kErrFileNotFound && e.number() != platform::kErrPathAccess) throw;
    }
    if (!ui::MissingFileAsk(ToolFileName(program))) return -1;
  }
}

}  // namespace graphics
