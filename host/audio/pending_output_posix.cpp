/*
 * Implements PendingOutput on POSIX. The constructor resolves the target, refuses it when it is
 * the input, a folder or a file that may not be replaced, then creates a hidden temporary beside
 * it with mkstemp. commit syncs, closes and renames that file over the target; otherwise the
 * destructor removes it. A file-scope copy of the temporary's name lets the signal handler delete
 * it before the process dies.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "host_error.h"
#include "pending_output.h"

namespace zu::host {

namespace {

namespace fs = std::filesystem;

// The temporary file the signal handler removes; one pending output at a time.
char pendingPath[4096];
std::atomic<bool> pendingSet{false};

// Only async-signal-safe calls: unlink the pending temporary, then restore the default action and
// raise the signal again so the process ends as that signal would have ended it.
extern "C" void removePendingAndDie(int signalNumber) {
    if (pendingSet.load()) ::unlink(pendingPath);
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void watchSignals() {
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        std::signal(s, removePendingAndDie);
    // Past a file size limit, write() fails with EFBIG instead of the process being killed.
    std::signal(SIGXFSZ, SIG_IGN);
}

std::string reason() {
    return std::strerror(errno);
}

// umask can only be read by setting it, so it is set and put straight back; a mask of 022 gives
// 0644.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

PendingOutput::PendingOutput(const std::string& path, const std::string& inputPath,
                             Replace replace) {
    std::error_code error;
    fs::path where = path;
    if (fs::is_symlink(fs::symlink_status(where, error)))
        where = fs::weakly_canonical(where, error);
    target = where.string();

    struct stat output {};
    const bool exists = ::stat(target.c_str(), &output) == 0;
    struct stat input {};
    if (exists && ::stat(inputPath.c_str(), &input) == 0 && input.st_dev == output.st_dev &&
        input.st_ino == output.st_ino)
        throw HostError("'" + path + "' is the input file: give another output path");
    if (exists && S_ISDIR(output.st_mode)) throw HostError("'" + path + "' is a folder");
    if (exists && replace == Replace::never)
        throw HostError("'" + path + "' exists (not overwritten with -n)");
    // No write bit, or none for us (root may write any file, but not a protected one unasked).
    const bool writeProtected = (output.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
                                ::access(target.c_str(), W_OK) != 0;
    if (exists && replace == Replace::unlessWriteProtected && writeProtected)
        throw HostError("'" + path + "' is write-protected (replace it with -y)");

    const fs::path folder = where.has_parent_path() ? where.parent_path() : fs::path(".");
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode))
        throw HostError("cannot write '" + path + "': no folder '" + folder.string() + "'");

    // The temporary sits in the target's own folder so that the final rename stays on one file
    // system and replaces the target in one step.
    std::string name = (folder / ("." + where.filename().string() + ".XXXXXX")).string();
    // The handler is installed before the file exists, and pendingSet is stored only after the
    // name is copied, so the handler never reads a half-written name.
    watchSignals();
    fd = ::mkstemp(name.data());
    if (fd < 0) throw HostError("cannot write '" + path + "': " + reason());
    temporary = name;
    std::strncpy(pendingPath, temporary.c_str(), sizeof(pendingPath) - 1);
    // mkstemp creates the file with mode 0600; the next line gives it the replaced file's mode
    // bits, including set-id and sticky, or a new file's mode.
    pendingSet.store(true);
    ::fchmod(fd, exists ? output.st_mode & 07777 : newFileMode());
}

PendingOutput::~PendingOutput() {
    if (fd >= 0) ::close(fd);
    if (!committed) {
        ::unlink(temporary.c_str());
        pendingSet.store(false);
    }
}

void PendingOutput::commit() {
    // The fsync comes before the close so the data is on disk before the rename makes it the
    // target. fd becomes -1 either way, so the destructor does not close it again and, after a
    // failure, removes the temporary.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        fd = -1;
        throw HostError("cannot write '" + target + "': " + reason());
    }
    fd = -1;
    // Cleared before the rename so the handler does not act on a name that may already have been
    // moved into place; set again on failure because the temporary still exists.
    pendingSet.store(false);
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        pendingSet.store(true);
        throw HostError("cannot put '" + target + "' in place: " + reason());
    }
    committed = true;
}

} // namespace zu::host
