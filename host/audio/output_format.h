// The format of a rendered file, chosen as sox chooses it: the container from the file name's
// extension, the sample encoding and depth of the input unless asked for others.
#pragma once

#include <string>

namespace zu::host {

struct SampleRequest {
    int bits = 0;         // 16, 24, 32 or 64; 0 keeps the input's
    std::string encoding; // "signed" or "float"; empty keeps the input's
};

// A complete libsndfile format for `path`. Throws HostError when the extension names no
// container libsndfile writes, or the container cannot hold the requested samples.
int chooseOutputFormat(const std::string& path, int inputFormat, const SampleRequest& request,
                       int channels, int sampleRate);

// "WAV, 16-bit signed"
std::string describeFormat(int format);

// Bits of an integer encoding up to 24 bits (which the render dithers to), else 0.
int ditheredBits(int format);

} // namespace zu::host
