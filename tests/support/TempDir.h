#pragma once
#include <string>

namespace testing_support {

// A fresh directory under the system's temporary folder, removed with everything in it when the
// object goes away. path() ends with a separator, like the engine's writable directory.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

// Whole-file helpers for tests that check bytes on disk.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);

}  // namespace testing_support
