/*
 * Runs a list of commands as child processes, a limited number at once, and hands each result to a
 * callback. RunProcesses fills the free places through Start, waits for whichever child ends,
 * finds it by process id and collects its output with ReadBack. Each TRunning holds two temporary
 * files that stay open until ReadBack closes them.
 */
#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>

extern char** environ;

namespace {
struct TRunning {
  size_t index = 0;
  FILE* output = nullptr;  // unlinked temporary files: nothing is left behind
  FILE* errors = nullptr;
};

std::string ReadBack(FILE* file) {
  std::string text;
  if (!file) return text;
  // The child wrote through the same file position, which now stands at the end.
  std::rewind(file);
  char chunk[4096];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
  std::fclose(file);
  return text;
}

// Starts one child; answers its process id, or -1.
pid_t Start(const std::string& program, const std::vector<std::string>& args, TRunning& running) {
  // With files instead of pipes, a child with much output cannot block on a full pipe while the
  // parent waits.
  running.output = std::tmpfile();
  running.errors = std::tmpfile();
  // The caller closes whichever file was opened.
  if (!running.output || !running.errors) return -1;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fileno(running.output), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fileno(running.errors), STDERR_FILENO);
  pid_t pid = -1;
  // The program is taken as a path; PATH is not searched.
  int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}
}  // namespace

void RunProcesses(const std::string& program, const std::vector<std::vector<std::string>>& argLists,
                  int jobs, const std::function<void(size_t, const TProcessResult&)>& done) {
  if (jobs < 1) jobs = 1;
  std::map<pid_t, TRunning> running;
  size_t next = 0;
  while (next < argLists.size() || !running.empty()) {
    while (next < argLists.size() && running.size() < size_t(jobs)) {
      TRunning child{next, nullptr, nullptr};
      pid_t pid = Start(program, argLists[next], child);
      if (pid < 0) {
        TProcessResult result;
        result.errors = "cannot start " + program;
        // Called only to close the files; the text is not used.
        ReadBack(child.output);
        ReadBack(child.errors);
        done(next++, result);
        continue;
      }
      running[pid] = child;
      ++next;
    }
    // Every remaining start failed, so there is no child to wait for.
    if (running.empty()) continue;
    int status = 0;
    pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) {
      if (errno == EINTR) continue;
      break;  // no children left to wait for: nothing more will end
    }
    auto it = running.find(pid);
    if (it == running.end()) continue;
    TProcessResult result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = ReadBack(it->second.output);
    result.errors = ReadBack(it->second.errors);
    // Copied because erase ends the entry's life.
    size_t index = it->second.index;
    running.erase(it);
    done(index, result);
  }
}

bool StandardErrorIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}
