/*
 * Spawns a program with /dev/null as its input and a pipe as its output, reads the pipe to its
 * end, then waits for the child and turns its wait status into the outcome. The call blocks until
 * both are done, and an early return keeps the default status of -1.
 */
#include "desktop/command_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace glimmora {

CommandOutcome ProcessCommandRunner::run(const std::vector<std::string>& arguments) {
    CommandOutcome outcome;
    if (arguments.empty()) return outcome;
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) return outcome;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must be closed before the loop, or read would never
    // report end of file.
    close(output[1]);
    if (spawned == 0) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(output[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            outcome.output.append(buffer, size_t(n));
        }
        // Waiting only after the pipe is drained keeps a child with much output from blocking on a
        // full pipe.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(output[0]);
    return outcome;
}

}  // namespace glimmora
