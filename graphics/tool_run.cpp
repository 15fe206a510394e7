#include "graphics/tool_run.h"

#include "base/sjis.h"
#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/exec.h"
#include "ui/shell.h"

namespace graphics {

std::string ToolFileName(const std::string& program) {
  size_t start = 0;
  for (size_t i = 0; i < program.size();) {
    size_t len = base::SjisCharLength(program, i);
    if (len == 1 && (program[i] == '\\' || program[i] == ':')) start = i + 1;
    i += len;
  }
  std::string name = platform::DosUpper(program.substr(start));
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
