// Float samples to integer samples of a given depth, with triangular (TPDF) dither of ±1 least
// significant bit. The noise comes from a fixed seed: the same input gives the same output.
#pragma once

#include <cstdint>

namespace zu::host {

class Quantiser {
public:
    // `bits` from 8 to 24; without dither the samples are only rounded.
    Quantiser(int bits, bool dither);

    // The sample (full scale ±1) as an integer left-justified in 32 bits, clipped to the range.
    std::int32_t operator()(float sample);
    // Samples clipped so far.
    std::uint64_t clipped() const { return clips; }

private:
    float uniform(); // from 0 to 1

    float scale;
    int shift;
    bool dithered;
    std::uint32_t state = 0x2545F491u;
    std::uint64_t clips = 0;
};

} // namespace zu::host
