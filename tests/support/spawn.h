// Starts a program the way the runner's tests need it: no terminal input, standard
// output and error each into a file of the test's tree, so that what it said can be
// read back once it ended.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "tests/support/temp_tree.h"

extern char** environ;

namespace sweepkin::testing {

// `command[0]` is looked up on PATH; returns the child's pid, or -1.
inline pid_t SpawnToFiles(const std::vector<std::string>& command, const std::string& out,
                          const std::string& err) {
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// How a program ended (its exit status, 128 + the signal that ended it, or -1 when it
// did not start) and what it wrote.
struct Result {
    int status = -1;
    std::string out, err;
};

// Starts `command` with its output into "stdout" and "stderr" of `tree`.
inline pid_t SpawnInto(TempTree& tree, const std::vector<std::string>& command) {
    return SpawnToFiles(command, tree.Path("stdout"), tree.Path("stderr"));
}

// Waits for `pid` from SpawnInto (-1: it did not start) and reads back what it wrote.
inline Result WaitAndReadBack(pid_t pid, const TempTree& tree) {
    Result r;
    if (pid > 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    r.out = tree.Read("stdout");
    r.err = tree.Read("stderr");
    return r;
}

}  // namespace sweepkin::testing
