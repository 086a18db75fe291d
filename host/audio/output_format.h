// The format of a rendered file, chosen as sox chooses it: the container from the file name's
// extension, the sample encoding and depth of the input unless asked for others.
#pragma once

#include <cstdint>
#include <string>

#include "host_error.h"

namespace zu::host {

// Bits and an encoding that do not go together ("-e float -b 16").
class SampleRequestError : public HostError {
public:
    using HostError::HostError;
};

struct SampleRequest {
    int bits = 0;         // 16, 24, 32 or 64; 0 keeps the input's
    std::string encoding; // "signed" or "float"; empty keeps the input's
};

// A complete libsndfile format for `path`, to hold `frames` frames. WAV becomes RF64 when the
// sound outgrows the 4 GiB its sizes can count. Throws HostError when the extension names no
// container libsndfile writes, the container cannot hold the requested samples, or another
// container with 32-bit sizes would have to hold more than 4 GiB; SampleRequestError when the
// request contradicts itself.
int chooseOutputFormat(const std::string& path, int inputFormat, const SampleRequest& request,
                       int channels, int sampleRate, std::uint64_t frames);

// "WAV, 16-bit signed"
std::string describeFormat(int format);

// Bits of an integer encoding up to 24 bits (which the render dithers to), else 0.
int ditheredBits(int format);

} // namespace zu::host
