/*
 * Starts a program directly, with its output going to files in a temporary directory and not to
 * pipes: the child can write any amount without blocking while the parent waits. The files are
 * read once the child has ended.
 */
#include "testing/command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testing/golden.h"
#include "testing/temp_dir.h"

namespace qevtest {

Ran CommandRun(const std::string& program, const std::vector<std::string>& args) {
  TempDir io("command-io");
  const std::string out = io.Host("out"), err = io.Host("err");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers reach into the strings of all, which must therefore be complete before this
  // loop and unchanged until the spawn.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  Ran r;
  pid_t pid = 0;
  int st = 0;
  // No PATH search is done, so program must be a path. A child killed by signal 9 gives 137.
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0 && waitpid(pid, &st, 0) == pid)
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  posix_spawn_file_actions_destroy(&actions);
  r.out = FileBytes(out);
  r.err = FileBytes(err);
  return r;
}

}  // namespace qevtest
