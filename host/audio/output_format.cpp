#include "output_format.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "host_error.h"

namespace zu::host {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

struct Container {
    int major = 0;
    int subtype = 0; // the subtype this extension implies (Ogg Opus), or 0
};

// The first container libsndfile lists for the extension, and the names it does not list.
Container containerFor(const std::string& extension) {
    if (extension == "aif") return {SF_FORMAT_AIFF};
    if (extension == "ogg") return {SF_FORMAT_OGG, SF_FORMAT_VORBIS};
    if (extension == "opus") return {SF_FORMAT_OGG, SF_FORMAT_OPUS};
    if (extension == "mp3") return {SF_FORMAT_MPEG, SF_FORMAT_MPEG_LAYER_III};
    int count = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof(count));
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO info{};
        info.format = i;
        sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof(info));
        if (info.extension != nullptr && lower(info.extension) == extension) return {info.format};
    }
    return {};
}

int requestedSubtype(const SampleRequest& request, int inputSubtype) {
    const bool isFloat = request.encoding.empty()
                             ? inputSubtype == SF_FORMAT_FLOAT || inputSubtype == SF_FORMAT_DOUBLE
                             : request.encoding == "float";
    const int bits = request.bits;
    if (isFloat) {
        if (bits == 0) return inputSubtype == SF_FORMAT_DOUBLE ? SF_FORMAT_DOUBLE : SF_FORMAT_FLOAT;
        if (bits == 32) return SF_FORMAT_FLOAT;
        if (bits == 64) return SF_FORMAT_DOUBLE;
        throw HostError("float samples have 32 or 64 bits, not " + std::to_string(bits));
    }
    switch (bits) {
    case 0:
        return inputSubtype == SF_FORMAT_FLOAT || inputSubtype == SF_FORMAT_DOUBLE
                   ? SF_FORMAT_PCM_24
                   : inputSubtype;
    case 16:
        return SF_FORMAT_PCM_16;
    case 24:
        return SF_FORMAT_PCM_24;
    case 32:
        return SF_FORMAT_PCM_32;
    default:
        throw HostError("signed samples have 16, 24 or 32 bits, not " + std::to_string(bits));
    }
}

bool writable(int format, int channels, int sampleRate) {
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = sampleRate;
    return sf_format_check(&info) != 0;
}

std::string formatName(int command, int format) {
    SF_FORMAT_INFO info{};
    info.format = format;
    if (sf_command(nullptr, command, &info, sizeof(info)) != 0 || info.name == nullptr) return "?";
    return info.name;
}

} // namespace

int chooseOutputFormat(const std::string& path, int inputFormat, const SampleRequest& request,
                       int channels, int sampleRate) {
    std::string extension = std::filesystem::path(path).extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    const Container container = containerFor(lower(extension));
    if (container.major == 0)
        throw HostError("cannot write '" + path + "': " +
                        (extension.empty()
                             ? std::string("the name has no extension")
                             : "no sound format has the extension '." + extension + "'") +
                        " (wav, flac, aiff, ogg, ... name the format)");
    const bool asked = request.bits != 0 || !request.encoding.empty();
    const int inputSubtype = inputFormat & SF_FORMAT_SUBMASK;
    std::vector<int> candidates;
    if (container.subtype != 0)
        candidates = {container.subtype};
    else if (asked)
        candidates = {requestedSubtype(request, inputSubtype)};
    else
        // The input's samples if the container holds them, else the nearest it does.
        candidates = {requestedSubtype(request, inputSubtype), SF_FORMAT_PCM_24, SF_FORMAT_PCM_16,
                      SF_FORMAT_VORBIS};
    for (const int subtype : candidates)
        if (writable(container.major | subtype, channels, sampleRate))
            return container.major | subtype;
    const std::string what = asked || container.subtype != 0
                                 ? formatName(SFC_GET_FORMAT_INFO, candidates.front()) + " samples"
                                 : "these samples";
    throw HostError("cannot write '" + path +
                    "': " + formatName(SFC_GET_FORMAT_INFO, container.major) + " cannot hold " +
                    what + " in " + std::to_string(channels) + " channels at " +
                    std::to_string(sampleRate) + " Hz");
}

std::string describeFormat(int format) {
    return formatName(SFC_GET_FORMAT_INFO, format & SF_FORMAT_TYPEMASK) + ", " +
           formatName(SFC_GET_FORMAT_INFO, format & SF_FORMAT_SUBMASK);
}

int ditheredBits(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return 8;
    case SF_FORMAT_PCM_16:
        return 16;
    case SF_FORMAT_PCM_24:
        return 24;
    default:
        return 0;
    }
}

} // namespace zu::host
