/*
 * Finds files by name, reads them whole and replaces them through a temporary file and a rename. A
 * relative name is resolved by resolvePath, which tries the directories from searchDirectories in
 * order; an absolute one is only checked for its kind. Functions that write, create, remove or
 * rename take absolute paths only, so the asset search never picks their target. mutex_ guards the
 * configured paths and the pending interrupt request, and is released before file contents are
 * read or written.
 */
#include "engine/storage/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/PropertyList.h"

namespace engine {
namespace {

// Only regular files count as files: reading a device or a pipe could block or never end.
enum class Kind { Missing, File, Directory, Other };

// stat follows symbolic links, so a link counts as what it points to and a dangling one as
// Missing. Any other stat failure is Missing too.
Kind kindOf(const std::string& path) {
    if (path.empty()) return Kind::Missing;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return Kind::Missing;
    if (S_ISREG(st.st_mode)) return Kind::File;
    return S_ISDIR(st.st_mode) ? Kind::Directory : Kind::Other;
}

std::string withSlash(const std::string& dir) {
    // An empty directory stays empty: adding a slash would turn "" + name into a path at the file
    // system root.
    if (dir.empty() || dir.back() == '/') return dir;
    return dir + '/';
}

// The writable directory is kept absolute, so that paths built on it never go through the
// asset search of the read functions.
std::string absoluteDirectory(const std::string& dir) {
    std::error_code ec;
    // This works on the path text and the working directory, so the directory need not exist yet:
    // "/data/a/../b" ends up as "/data/b/".
    std::filesystem::path p = std::filesystem::absolute(dir, ec);
    if (ec) return withSlash(dir);
    return withSlash(p.lexically_normal().string());
}

using ReadResult = FileUtils::ReadResult;

// Reads the file, up to maxBytes, into `out` (a std::string or a byte vector).
template <class Bytes>
ReadResult readWholeFile(const std::string& path, Bytes& out, size_t maxBytes = SIZE_MAX) {
    out.clear();
    if (path.empty()) return ReadResult::Missing;
    // O_NONBLOCK: opening a pipe must not wait for a writer; it is refused just below.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Only "no such entry" means nothing is stored; anything else (EMFILE, EIO, EACCES ...)
        // leaves a file there that may hold good data.
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Unreadable;
    }
    struct stat st {};
    // Checking the open descriptor, not the path, ensures that the file tested is the file read,
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::Unreadable;
    }
    // The size is only a hint for the reservation; the loop below reads until end of file, so a
    // file that grows or reports 0 is still read.
    if (st.st_size > 0) out.reserve(std::min(static_cast<size_t>(st.st_size), maxBytes));
    char buffer[64 * 1024];
    // A longer file is cut at maxBytes and still counts as Read. With maxBytes 70000, full reads
    // take 65536 bytes and then the remaining 4464.
    while (out.size() < maxBytes) {
        ssize_t n = ::read(fd, buffer, std::min(sizeof(buffer), maxBytes - out.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            // Drops what was read so far, so a caller never gets half a file along with
            // Unreadable.
            out.clear();
            return ReadResult::Unreadable;
        }
        if (n == 0) break;
        out.insert(out.end(), buffer, buffer + n);
    }
    ::close(fd);
    return ReadResult::Read;
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped. Size 0
// succeeds without touching p, which may then be null.
bool writeAll(int fd, const uint8_t* p, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes a rename durable: sync the directory that holds the entry.
void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileUtils::FileUtils() = default;

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

// ---- directories set by the host ----

void FileUtils::setWritablePath(const std::string& dir) {
    if (dir.empty()) logTag("FileUtils", "empty writable directory refused: nothing is written until one is set");
    std::lock_guard<std::mutex> lock(mutex_);
    // An empty setting is stored as empty rather than made absolute; a path built on it is then
    // relative, and the write functions refuse it.
    writablePath_ = dir.empty() ? std::string() : absoluteDirectory(dir);
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return writablePath_;
}

void FileUtils::setAssetsPath(const std::string& dir) {
    std::lock_guard<std::mutex> lock(mutex_);
    assetsPath_ = withSlash(dir);
}

std::string FileUtils::getAssetsPath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return assetsPath_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
    for (const auto& d : dirs) searchPaths_.push_back(withSlash(d));
}

void FileUtils::addSearchPath(const std::string& dir, bool front) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), withSlash(dir));
    } else {
        searchPaths_.push_back(withSlash(dir));
    }
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

std::vector<std::string> FileUtils::searchDirectories() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> dirs;
    // With assets in "/app/assets/", the search paths "hd/" and "/mnt/x/" give "/app/assets/hd/",
    // "/mnt/x/" and finally "/app/assets/". An empty search path stands for the assets directory
    // itself, which is then not added again at the end.
    for (const auto& d : searchPaths_) dirs.push_back(isAbsolutePath(d) ? d : assetsPath_ + d);
    if (std::find(dirs.begin(), dirs.end(), assetsPath_) == dirs.end()) dirs.push_back(assetsPath_);
    return dirs;
}

std::string FileUtils::resolvePath(const std::string& name, bool directory) const {
    if (name.empty()) return std::string();
    const Kind wanted = directory ? Kind::Directory : Kind::File;
    if (isAbsolutePath(name)) return kindOf(name) == wanted ? name : std::string();
    for (const auto& dir : searchDirectories()) {
        std::string candidate = dir + name;
        // The kind has to match as well as the name: when a file is wanted, a directory of that
        // name is passed over and the search goes on.
        if (kindOf(candidate) == wanted) return candidate;
    }
    return std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const { return resolvePath(name, false); }

// ---- queries ----

bool FileUtils::isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

bool FileUtils::isDirectoryExist(const std::string& dir) const { return !resolvePath(dir, true).empty(); }

int64_t FileUtils::getFileSize(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    struct stat st {};
    // The file can vanish between the lookup and this stat, so both failures give -1; an empty
    // file gives 0.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

std::vector<std::string> FileUtils::listFiles(const std::string& dir) const {
    std::vector<std::string> names;
    // Only the first directory that matches is listed; those of the same name under later search
    // paths are not merged in.
    std::string path = resolvePath(dir, true);
    if (path.empty()) return names;
    std::error_code ec;
    // An error part way ends the loop without throwing, and the names gathered so far are
    // returned.
    for (std::filesystem::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::error_code typeError;
        if (it->is_directory(typeError)) name += '/';
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// ---- whole-file reads ----

FileUtils::ReadResult FileUtils::readFile(const std::string& path, std::string& out, size_t maxBytes) const {
    if (!isAbsolutePath(path)) {
        out.clear();
        // A relative path is a caller's mistake, not proof that nothing is stored, so it is not
        // reported as Missing.
        return ReadResult::Unreadable;
    }
    return readWholeFile(path, out, maxBytes);
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string text;
    // The result is dropped: a missing, unreadable or empty file gives an empty string. A failed
    // lookup passes an empty path, which readWholeFile turns away.
    readWholeFile(fullPathForFilename(name), text);
    return text;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::vector<uint8_t> data;
    readWholeFile(fullPathForFilename(name), data);
    return data;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name) const {
    return parsePlistDictionary(getStringFromFile(name));
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& name) const {
    return parsePlistArray(getStringFromFile(name));
}

// ---- whole-file writes ----

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) {
    return writeAtomically(text.data(), text.size(), path);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) {
    return writeAtomically(data.data(), data.size(), path);
}

bool FileUtils::writeDataToFile(const void* data, size_t size, const std::string& path) {
    // Null with size 0 is allowed and writes an empty file.
    if (!data && size > 0) return false;
    return writeAtomically(data, size, path);
}

bool FileUtils::writeValueMapToFile(const ValueMap& dictionary, const std::string& path) {
    std::string text = formatPlist(dictionary);
    return writeAtomically(text.data(), text.size(), path);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& array, const std::string& path) {
    std::string text = formatPlist(array);
    return writeAtomically(text.data(), text.size(), path);
}

void FileUtils::interruptNextWriteAfter(size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Works once: the next write that has created its temporary file uses up the request. A write
    // refused before that leaves it armed.
    interruptArmed_ = true;
    interruptAfter_ = bytes;
}

// The target is touched only by the rename, after the data is complete and synced, so a reader
// sees either the old content or the new, and a failure before it leaves the old file whole.
bool FileUtils::writeAtomically(const void* data, size_t size, const std::string& path) {
    if (!isAbsolutePath(path) || path.back() == '/') return false;
    Kind existing = kindOf(path);
    if (existing == Kind::Directory || existing == Kind::Other) return false;
    size_t slash = path.rfind('/');
    // dir keeps its slash: "/data/save.plist" splits into "/data/" and "save.plist", giving the
    // template "/data/.save.plist.tmp-XXXXXX".
    std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);

    // Hidden temporary file beside the target, so the rename stays within one file system.
    // The name is cut so that long target names still leave room for the suffix.
    std::string temp = dir + "." + base.substr(0, 200) + ".tmp-XXXXXX";
    // mkstemp writes the chosen letters into temp itself, so temp names the real file from here
    // on. Each call gets its own file, so two writers of one target do not mix their bytes.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        logTag("FileUtils", "cannot create a temporary file for %s (errno %d)", path.c_str(), errno);
        return false;
    }
    ::fchmod(fd, 0644);

    size_t limit = size;
    bool interrupted = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (interruptArmed_) {
            interruptArmed_ = false;
            interrupted = true;
            // Limits the count to the data at hand: a 10-byte write interrupted after 50 stores
            // all 10 and still returns false without renaming.
            limit = std::min(size, interruptAfter_);
        }
    }

    bool ok = writeAll(fd, static_cast<const uint8_t*>(data), limit);
    if (interrupted) {
        // Stop here as a killed process would: the partial temporary file stays behind.
        ::close(fd);
        return false;
    }
    // The sync must come before the rename; otherwise a power loss could leave the target's name
    // on data that never reached the disk.
    ok = ok && ::fsync(fd) == 0;
    // close stands first in the expression so that the descriptor is released even when the write
    // or sync has failed.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        logTag("FileUtils", "cannot write %s (errno %d)", path.c_str(), errno);
        ::unlink(temp.c_str());
        return false;
    }
    syncDirectory(dir);
    return true;
}

// ---- files and directories ----

namespace {

// The name writeAtomically gives its temporary file: "." + the target's name + ".tmp-" + the six
// letters or digits mkstemp fills in.
bool isWriteTemporaryName(const std::string& name) {
    static const std::string kTag = ".tmp-";
    const size_t suffix = kTag.size() + 6;
    // The 2 stands for the dot and at least one character of the target's name, so the shortest
    // match is 13 long, such as ".a.tmp-Ab3dE9". The check also keeps the subtraction below from
    // wrapping.
    if (name.size() < 2 + suffix || name[0] != '.') return false;
    const size_t tag = name.size() - suffix;
    if (name.compare(tag, kTag.size(), kTag) != 0) return false;
    for (size_t i = tag + kTag.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

}  // namespace

// Must not run while a write into this directory is under way: its temporary file would match, and
// the rename would then fail. Subdirectories are not entered.
int FileUtils::removeStaleWriteTemporaries(const std::string& dir) {
    // Like every write and directory function, only an absolute directory (an unset writable
    // directory must not mean the working directory).
    if (!isAbsolutePath(dir)) return 0;
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!isWriteTemporaryName(it->path().filename().string())) continue;
        std::error_code kindError;
        // is_regular_file follows links, so the second test is what spares a symbolic link to a
        // regular file.
        if (!it->is_regular_file(kindError) || it->is_symlink(kindError)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

bool FileUtils::createDirectory(const std::string& path) {
    if (!isAbsolutePath(path)) return false;
    if (kindOf(path) == Kind::Directory) return true;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The outcome is judged by looking again, so a directory that someone else made in the
    // meantime counts as success.
    return kindOf(path) == Kind::Directory;
}

bool FileUtils::removeFile(const std::string& path) {
    // The kind check keeps directories out; for a link to a regular file, unlink removes the link
    // and not the file behind it.
    if (!isAbsolutePath(path) || kindOf(path) != Kind::File) return false;
    return ::unlink(path.c_str()) == 0;
}

bool FileUtils::removeDirectory(const std::string& path) {
    if (!isAbsolutePath(path) || kindOf(path) != Kind::Directory) return false;
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    // An error can come after part of the tree is gone, so false does not mean that nothing was
    // removed.
    return !ec;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) {
    if (!isAbsolutePath(from) || !isAbsolutePath(to)) return false;
    // An existing file at the new path is replaced. rename does not copy, so a move to another
    // file system returns false.
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace engine
