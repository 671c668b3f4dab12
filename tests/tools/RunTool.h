#pragma once
// Runs the asset tools the build made, as the build itself does.
#include <string>
#include <vector>

namespace tools_test {

// Folder of the tool programs (imagegen, pic2tile) and of the repository's own files.
std::string toolPath(const std::string& name);
std::string sourcePath(const std::string& relative);

// Runs the program with the arguments (no shell), its output thrown away; the exit status, or -1
// when it could not be started or did not exit normally.
int run(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace tools_test
