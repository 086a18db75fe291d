// What kind of program file a plug-in file is, for saying in a person's words why this host
// cannot load it: a Windows DLL on Linux, a 32-bit file in a 64-bit host, and the like.
#pragma once

#include <string>

namespace zu::host {

// Why the file at `path` is a kind of file this host does not load ("a 32-bit plug-in: this
// host is 64-bit"), or empty when its kind is one this host loads (or cannot be told).
std::string foreignBinaryReason(const std::string& path);

} // namespace zu::host
