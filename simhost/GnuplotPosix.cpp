/*
 * Starts tools as child processes with posix_spawnp, without waiting, and collects their results
 * later by run number. A run is recorded even when its tool does not start, so the caller always
 * gets a valid number and learns of the failure from Wait. A child is reaped once and its result
 * kept, so waiting again, as the destructor does, is harmless.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "simhost/Gnuplot.h"

extern char** environ;

namespace simhost {

namespace {
constexpr char kGnuplot[] = "gnuplot";
}

bool GnuplotInstalled() { return ToolInstalled(kGnuplot); }

bool ToolInstalled(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  const std::string folders = path;
  size_t begin = 0;
  for (;;) {
    // The last entry has no ':' after it. "/a::/b" is tried as "/a", "." and "/b".
    const size_t end = folders.find(':', begin);
    std::string folder = folders.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    if (folder.empty()) folder = ".";  // an empty PATH entry is the current folder
    if (access((folder + "/" + name).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) return false;
    begin = end + 1;
  }
}

std::vector<std::string> GnuplotCommand(const std::string& scriptPath) { return {kGnuplot, scriptPath}; }

namespace {

// Starts the tool; 0 when it cannot be started.
pid_t Spawn(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return 0;
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return 0;
  // The tools talk on stdout and stderr; the run's own output stays readable.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // argv needs writable, null-terminated strings. The pointers lead into these copies, which must
  // stay alive and unchanged until the spawn call returns.
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns an error number instead of setting errno, and `child` counts only when
  // that is 0.
  return spawned == 0 ? child : 0;
}

}  // namespace

ToolRuns::~ToolRuns() {
  for (size_t i = 0; i < m_runs.size(); ++i) Wait(i);
}

size_t ToolRuns::Start(const std::vector<std::string>& arguments) {
  Run run;
  const pid_t child = Spawn(arguments);
  if (child > 0) run.child = child;
  m_runs.push_back(run);
  return m_runs.size() - 1;
}

size_t ToolRuns::Failed() {
  m_runs.push_back(Run{});
  return m_runs.size() - 1;
}

bool ToolRuns::Wait(size_t index) {
  if (index >= m_runs.size()) return false;
  Run& run = m_runs[index];
  if (run.child > 0) {
    int status = 0;
    pid_t waited;
    // A signal can interrupt the wait with EINTR while the child still runs, so it is repeated.
    while ((waited = waitpid(static_cast<pid_t>(run.child), &status, 0)) < 0 && errno == EINTR) {
    }
    // A tool ended by a signal counts as failed, like one with a nonzero status.
    run.succeeded = waited > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Once reaped, the process id may be reused by the system, so it must not be waited for again.
    run.child = -1;
  }
  return run.succeeded;
}

}  // namespace simhost
