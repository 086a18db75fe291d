/*
 * Chooses a libsndfile output format from the output file's extension, the input's format and a
 * requested bit depth or encoding. chooseOutputFormat maps the extension to a container and builds
 * a list of candidate subtypes. It returns the first candidate libsndfile accepts for the channels
 * and rate, provided its sound fits a 32-bit size; a WAV that would not fit becomes RF64. Every
 * other outcome throws. describeFormat names a format, and ditheredBits gives the integer depth to
 * dither to.
 */
#include "output_format.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "host_error.h"

namespace zu::host {

namespace {

std::string lower(std::string s) {
    // The cast to unsigned char keeps std::tolower from receiving a negative char value.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

struct Container {
    int major = 0;
    // major 0 means no container matched.
    int subtype = 0; // the subtype this extension implies (Ogg Opus), or 0
};

// The first container libsndfile lists for the extension, and the names it does not list.
Container containerFor(const std::string& extension) {
    // Matched before libsndfile's list. ogg and opus share one container and differ only in
    // subtype, which is why a subtype comes with them.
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
        // The first major format whose extension equals the already lowered extension wins.
        if (info.extension != nullptr && lower(info.extension) == extension) return {info.format};
    }
    return {};
}

int requestedSubtype(const SampleRequest& request, int inputSubtype) {
    const int bits = request.bits;
    // As sox: a depth that only integers have asks for integers.
    const bool isFloat = request.encoding.empty() ? (inputSubtype == SF_FORMAT_FLOAT ||
                                                     inputSubtype == SF_FORMAT_DOUBLE) &&
                                                        bits != 16 && bits != 24
                                                  : request.encoding == "float";
    if (isFloat) {
        if (bits == 0) return inputSubtype == SF_FORMAT_DOUBLE ? SF_FORMAT_DOUBLE : SF_FORMAT_FLOAT;
        if (bits == 32) return SF_FORMAT_FLOAT;
        if (bits == 64) return SF_FORMAT_DOUBLE;
        throw SampleRequestError("float samples have 32 or 64 bits, not " + std::to_string(bits));
    }
    switch (bits) {
    case 0:
        // Bits 0 keeps the input's subtype, except that float input reaching this point (a
        // non-float encoding was asked) becomes PCM_24.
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
        throw SampleRequestError("signed samples have 16, 24 or 32 bits, not " +
                                 std::to_string(bits));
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
    // "?" stands for a format libsndfile cannot name.
    if (sf_command(nullptr, command, &info, sizeof(info)) != 0 || info.name == nullptr) return "?";
    return info.name;
}

// Containers whose sizes are not 32-bit counts of bytes.
bool holdsOver4GiB(int major) {
    // Containers in this list skip the size check.
    switch (major) {
    case SF_FORMAT_W64:
    case SF_FORMAT_CAF:
    case SF_FORMAT_RF64:
    case SF_FORMAT_FLAC:
    case SF_FORMAT_OGG:
    case SF_FORMAT_MPEG:
    case SF_FORMAT_RAW:
        return true;
    default:
        return false;
    }
}

// Bytes of sound data at most, with room for the header below the 4 GiB a 32-bit size counts.
double soundBytes(int format, int channels, std::uint64_t frames) {
    double bytesPerSample = 1; // 8 bits and the compressed encodings
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_16:
        bytesPerSample = 2;
        break;
    case SF_FORMAT_PCM_24:
        bytesPerSample = 3;
        break;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        bytesPerSample = 4;
        break;
    case SF_FORMAT_DOUBLE:
        bytesPerSample = 8;
        break;
    default:
        break;
    }
    // Example: 16-bit stereo over 1.1e9 frames is 4.4e9 bytes, which is over the limit.
    return static_cast<double>(frames) * channels * bytesPerSample;
}

// 4294967295 − 65536 = 4294901759 bytes, which leaves 64 KiB for the header.
constexpr double k32BitSizeLimit = 4294967295.0 - 65536.0;

} // namespace

int chooseOutputFormat(const std::string& path, int inputFormat, const SampleRequest& request,
                       int channels, int sampleRate, std::uint64_t frames) {
    std::string extension = std::filesystem::path(path).extension().string();
    // The leading dot is removed, so "out.WAV" gives "WAV", which is matched as "wav".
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
    // A subtype fixed by the container wins over any request; a request gives exactly one
    // candidate; otherwise fallbacks follow the input's own subtype.
    if (container.subtype != 0)
        candidates = {container.subtype};
    else if (asked)
        candidates = {requestedSubtype(request, inputSubtype)};
    else
        // The input's samples if the container holds them, else the nearest it does.
        candidates = {requestedSubtype(request, inputSubtype), SF_FORMAT_PCM_24, SF_FORMAT_PCM_16,
                      SF_FORMAT_VORBIS};
    // The first writable candidate decides the outcome: it is returned if it fits, moved to RF64
    // if it is a WAV that does not fit, and otherwise rejected with a throw; later candidates are
    // not tried for size. Example: 24-bit stereo WAV over 800M frames is 4.8e9 bytes, so
    // RF64|PCM_24 is returned.
    for (const int subtype : candidates) {
        const int format = container.major | subtype;
        if (!writable(format, channels, sampleRate)) continue;
        if (holdsOver4GiB(container.major) ||
            soundBytes(format, channels, frames) <= k32BitSizeLimit)
            return format;
        if (container.major == SF_FORMAT_WAV &&
            writable(SF_FORMAT_RF64 | subtype, channels, sampleRate))
            return SF_FORMAT_RF64 | subtype;
        char size[32];
        std::snprintf(size, sizeof(size), "%.2f GB", soundBytes(format, channels, frames) / 1e9);
        throw HostError("cannot write '" + path +
                        "': " + formatName(SFC_GET_FORMAT_INFO, container.major) +
                        " holds at most 4.29 GB (4 GiB) and this render makes " + size +
                        ": name the output .rf64, .w64 or .caf");
    }
    // The message names a subtype only when one was asked for or fixed by the container.
    const std::string what = asked || container.subtype != 0
                                 ? formatName(SFC_GET_FORMAT_INFO, candidates.front()) + " samples"
                                 : "these samples";
    throw HostError("cannot write '" + path +
                    "': " + formatName(SFC_GET_FORMAT_INFO, container.major) + " cannot hold " +
                    what + " in " + std::to_string(channels) + " channels at " +
                    std::to_string(sampleRate) + " Hz");
}

std::string describeFormat(int format) {
    // Gives the container's name, then the subtype's.
    return formatName(SFC_GET_FORMAT_INFO, format & SF_FORMAT_TYPEMASK) + ", " +
           formatName(SFC_GET_FORMAT_INFO, format & SF_FORMAT_SUBMASK);
}

int ditheredBits(int format) {
    // 0 for PCM_32, float, double and the compressed encodings; 0 is the value
    // FileRenderPlan::ditherBits takes for float output.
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
