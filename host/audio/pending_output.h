// An output file written under a temporary name in its target folder and put in place only when
// complete, so that an error, Ctrl-C or a full disk never leaves half a file or destroys the one
// that was there.
#pragma once

#include <string>

namespace zu::host {

// Whether an existing file at the output path may be replaced.
enum class Replace {
    never,
    unlessWriteProtected, // as by default: a file we may not write stays
    always,               // write-protected files too, as asked for
};

class PendingOutput {
public:
    // Checks, before any work is done, that `path` is not `inputPath` (by file identity, links
    // followed), that an existing file there may be replaced and that its folder takes a new
    // file; then creates the temporary file. A path that is a symbolic link writes where the
    // link points. Throws HostError.
    PendingOutput(const std::string& path, const std::string& inputPath, Replace replace);
    // Removes the temporary file unless committed.
    ~PendingOutput();
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;

    // The temporary file, open for writing.
    int descriptor() const { return fd; }
    // Puts the complete file in place of the output path. Throws HostError.
    void commit();

private:
    std::string target;    // where the file ends up
    std::string temporary; // where it is written
    int fd = -1;
    bool committed = false;
};

} // namespace zu::host
