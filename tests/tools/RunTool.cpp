/*
 * Starts a program as a child process, waits for it to end and returns its exit code. The path
 * helpers only join folder macros fixed at compile time with a name.
 */
#include "RunTool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace tools_test {

std::string toolPath(const std::string& name) { return std::string(TEST_BUILD_ASSETS_DIR) + "../bin/" + name; }

std::string sourcePath(const std::string& relative) { return std::string(TEST_ASSETS_DIR) + "../" + relative; }

int run(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> args;
    args.push_back(program);
    args.insert(args.end(), arguments.begin(), arguments.end());
    // These pointers refer into args, so args must stay unchanged until the spawn; the closing
    // null is how posix_spawn finds the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace tools_test
