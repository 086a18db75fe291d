/*
 * Finds folders that hold plug-ins and the files to try loading. usualPluginFolders takes
 * VST_PATH's colon-separated entries when it is set and not empty, else two folders under HOME
 * plus four system folders, and keeps each existing directory once, in order. pluginCandidates
 * keeps a given file as it is and replaces a given folder with the .so files found anywhere below
 * it, sorted.
 */
#include "plugin_folders.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "host_error.h"

namespace zu::host {

namespace fs = std::filesystem;

std::vector<std::string> usualPluginFolders() {
    std::vector<std::string> wanted;
    const char* vstPath = std::getenv("VST_PATH");
    if (vstPath != nullptr && *vstPath != '\0') {
        std::istringstream parts(vstPath);
        for (std::string part; std::getline(parts, part, ':');)
            if (!part.empty()) wanted.push_back(part);
    } else if (const char* home = std::getenv("HOME")) {
        wanted.push_back(std::string(home) + "/.vst");
        wanted.push_back(std::string(home) + "/.lxvst");
    }
    // The system folders join only when VST_PATH is unset or empty, even when HOME is unset too.
    if (vstPath == nullptr || *vstPath == '\0')
        for (const char* folder :
             {"/usr/local/lib/vst", "/usr/local/lib/lxvst", "/usr/lib/vst", "/usr/lib/lxvst"})
            wanted.emplace_back(folder);
    std::vector<std::string> folders;
    for (const std::string& folder : wanted) {
        std::error_code error;
        // The error_code overload makes a folder that cannot be examined count as absent instead
        // of throwing; the first of any duplicates keeps its place.
        if (fs::is_directory(folder, error) &&
            std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    return folders;
}

std::vector<std::string> pluginCandidates(const std::vector<std::string>& paths) {
    std::vector<std::string> candidates;
    for (const std::string& path : paths) {
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        // A path whose status cannot be read has no type, so it is reported as missing too.
        if (!fs::exists(status)) throw HostError("no such file or folder '" + path + "'");
        if (!fs::is_directory(status)) {
            candidates.push_back(path);
            continue;
        }
        std::vector<std::string> found;
        // Unreadable subfolders are skipped; any other error ends the walk of this folder, keeping
        // what was found so far.
        for (auto it = fs::recursive_directory_iterator(
                 path, fs::directory_options::skip_permission_denied, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error))
            if (it->path().extension() == ".so" && it->is_regular_file(error))
                found.push_back(it->path().string());
        // Sorted within each folder, while the folders themselves keep the order they were given
        // in.
        std::sort(found.begin(), found.end());
        candidates.insert(candidates.end(), found.begin(), found.end());
    }
    return candidates;
}

} // namespace zu::host
