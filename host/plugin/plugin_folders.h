// Where plug-in files are found: the files under given folders, and the folders Linux hosts scan.
#pragma once

#include <string>
#include <vector>

namespace zu::host {

// The folders in VST_PATH (separated by ':') when it is set, else ~/.vst, ~/.lxvst,
// /usr/local/lib/vst, /usr/local/lib/lxvst, /usr/lib/vst and /usr/lib/lxvst; only those that
// exist, each once.
std::vector<std::string> usualPluginFolders();

// Each path that is a file, and the ".so" files under each path that is a folder (at any depth),
// sorted within each folder. Throws HostError for a path that does not exist.
std::vector<std::string> pluginCandidates(const std::vector<std::string>& paths);

} // namespace zu::host
