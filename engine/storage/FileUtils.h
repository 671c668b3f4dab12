#pragma once
// Files: where assets are found, where the game may write, and whole-file reads and writes.
//
//   FileUtils* files = FileUtils::getInstance();
//   files->setAssetsPath("/app/assets/");              // the host sets both directories
//   files->setWritablePath("/data/app/files/");
//   std::string path = files->fullPathForFilename("UI/uiform.bin");
//   files->writeStringToFile(text, files->getWritablePath() + "save.xml");
//
// Names given to the read functions are resolved with fullPathForFilename: an absolute path is
// taken as it is, a relative name is looked up in the search paths. Paths given to the write and
// directory functions are used as they are and must be absolute: a relative one is refused, so
// that nothing lands in the working directory ("/" on a phone) when paths are built on a
// writable directory that was never set.
//
// Every whole-file write is atomic: the bytes go to a temporary file in the target's directory,
// are synced to disk, and the temporary file is renamed over the target. A process killed
// mid-write leaves the old file whole (and at worst a stray hidden temporary file); a failed
// write leaves the old file and returns false.
//
// Failures are return values: "" / empty data / false / -1. Engine thread; the path settings are
// guarded so other threads may read files too.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    // ---- directories set by the host ----
    // The writable directory: saves, caches and settings. Kept absolute (a relative one is taken
    // from the working directory) and always ending with '/'. Until the host sets one it is ""
    // and nothing can be written; an empty directory (a null Java string) is refused and leaves
    // it unset, so a host that lost its directory writes nothing rather than into "/".
    void setWritablePath(const std::string& dir);
    std::string getWritablePath() const;  // "" while unset

    // The assets directory. Relative search paths are taken under it.
    void setAssetsPath(const std::string& dir);
    std::string getAssetsPath() const;

    // Directories searched in order for relative names; the assets directory itself is searched
    // after them. Each entry is stored with a trailing '/'.
    void setSearchPaths(const std::vector<std::string>& dirs);
    void addSearchPath(const std::string& dir, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    // Full path of the first existing file for `name` ("" when none): an absolute path that
    // exists as it is, else the first search path (then the assets directory) that holds it.
    std::string fullPathForFilename(const std::string& name) const;

    // ---- queries ----
    static bool isAbsolutePath(const std::string& path);
    bool isFileExist(const std::string& name) const;           // a file, found as fullPathForFilename finds it
    bool isDirectoryExist(const std::string& dir) const;       // absolute, or under a search path
    int64_t getFileSize(const std::string& name) const;        // -1 when missing
    // Entry names of a directory (absolute, or the first search path holding it), sorted;
    // sub-directories end with '/'. Empty when it does not exist.
    std::vector<std::string> listFiles(const std::string& dir) const;

    // ---- whole-file reads ----
    // What a read found. A store must tell Missing (nothing stored yet: defaults, and writing is
    // fine) from Unreadable (the file may hold good data that could not be read now: out of file
    // descriptors, an I/O error, no permission, not a regular file, a relative path).
    enum class ReadResult { Read, Missing, Unreadable };
    // Reads at most `maxBytes` from the start of the file at `path`, used as it is (absolute).
    ReadResult readFile(const std::string& path, std::string& out, size_t maxBytes = SIZE_MAX) const;

    std::string getStringFromFile(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;
    ValueMap getValueMapFromFile(const std::string& name) const;        // property-list <dict>
    ValueVector getValueVectorFromFile(const std::string& name) const;  // property-list <array>

    // ---- whole-file writes (atomic) ----
    bool writeStringToFile(const std::string& text, const std::string& path);
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path);
    bool writeDataToFile(const void* data, size_t size, const std::string& path);
    bool writeValueMapToFile(const ValueMap& dictionary, const std::string& path);
    bool writeValueVectorToFile(const ValueVector& array, const std::string& path);

    // ---- files and directories ----
    bool createDirectory(const std::string& path);  // with its parents; an existing one is fine
    bool removeFile(const std::string& path);       // false when there was no such file
    bool removeDirectory(const std::string& path);  // with everything in it; false when missing
    bool renameFile(const std::string& from, const std::string& to);  // replaces `to`
    // Removes the temporary files that atomic writes into `dir` left behind when the process was
    // killed during the write: regular files named ".<name>.tmp-XXXXXX" (six letters or digits)
    // directly in `dir` (absolute; a relative or empty one is refused), nothing else. Returns how
    // many went. Run it before anything writes there.
    int removeStaleWriteTemporaries(const std::string& dir);

    // ---- testing ----
    // Makes the next whole-file write stop after `bytes` bytes as if the process had been killed
    // there: the partly written temporary file stays, the target keeps its old content, and the
    // write returns false. One write only.
    void interruptNextWriteAfter(size_t bytes);

private:
    FileUtils();
    bool writeAtomically(const void* data, size_t size, const std::string& path);
    std::vector<std::string> searchDirectories() const;
    // The first existing file (or directory) for `name`, found as fullPathForFilename describes.
    std::string resolvePath(const std::string& name, bool directory) const;

    mutable std::mutex mutex_;
    std::string writablePath_;
    std::string assetsPath_;
    std::vector<std::string> searchPaths_;
    bool interruptArmed_ = false;
    size_t interruptAfter_ = 0;
};

}  // namespace engine
