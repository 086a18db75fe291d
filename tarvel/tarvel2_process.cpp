// The two processing routines. Per channel: store the sample in the ring, follow its polarity,
// and at each accepted zero crossing overwrite the half-wave that just ended with the chosen
// shape; the output is the ring's oldest sample, 1102 samples late. A denormal input sample is
// taken as a zero of its sign.
//
// Frames go in chunks of up to 64 (32 on 32-bit builds). A chunk's outputs are read and its samples
// stored four frames at a time, their signs taken as bit masks; the crossings are then found from
// the masks by counting trailing zeros, and the half-waves they end are synthesised in order. That
// gives what frame-by-frame processing gives as long as no half-wave ending in the chunk reaches
// round the ring to the positions the chunk reads and writes, which the chunk's length ensures.
#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

#include "exact_products.h"
#include "float_bits.h"
#include "instruction_set.h"
#include "simd.h"
#include "synthesis.h"
#include "tarvel2.h"
#include "wave_shapes.h"
#include "wave_stage.h"

namespace {

using namespace zu::tarvel;
namespace simd = zu::simd;

// A frame's bit in a chunk's masks: chunks of 64 frames where such masks are one register.
using FrameBits = std::conditional_t<sizeof(void*) >= 8, std::uint64_t, std::uint32_t>;
constexpr std::int32_t kChunk = std::numeric_limits<FrameBits>::digits;
static_assert(kChunk <= WaveStage::kLongestChunk);
// Longer half-waves are synthesised a little ahead of the read position, about one position per
// frame, not all at once: no block pays for a half-wave as long as the ring. Shorter ones leave
// their shape values for the next of the same length.
constexpr std::int32_t kAtOnce = ShortWaves::kRemembered;

// The parameters as one block reads them.
struct BlockSettings {
    float mix;      // wet share m
    float dry;      // 1 - m
    float foldGain; // 1 + distortion
    float cycles;   // transpose steps + 1: half-cycles of the shape per half-wave
    std::int32_t threshold;
    std::int32_t ringSize;
    float positiveStart;
    float negativeStart;
    const Synthesiser& synthesiser;
    ShortWaves& shortWaves;
    WaveStage& stage;
    // Frames for which outputs are scaled without denormal arithmetic (Tarvel2::exactReadsLeft).
    std::int32_t* exactReads;
};

FrameBits firstFrames(std::int32_t frames) {
    return frames == kChunk ? ~FrameBits{0} : (FrameBits{1} << frames) - 1u;
}

// What the groups and single frames of a chunk note of one channel's samples, for
// ChunkSamples::finish: sign bits, zeros and NaN, bit k for frame k.
struct Notes {
    FrameBits signs = 0;
    FrameBits zeros = 0;
    FrameBits nans = 0;    // of single frames
    simd::Ints nanLanes{}; // any NaN lane of the groups
};

// One channel's samples of a chunk: their signs as masks (bit k for frame k) and their
// magnitudes, NaN taken as 0 as it never raises a peak.
class ChunkSamples {
public:
    FrameBits positive = 0;
    FrameBits negative = 0;
    FrameBits zero = 0;

    // Notes the four samples of frames k to k + 3 (denormals flushed).
    void note(const simd::Floats& x, std::int32_t k, Notes& notes) {
        notes.signs |= FrameBits{simd::laneBits((simd::Ints)x)} << k;
        notes.zeros |= FrameBits{simd::laneBits(x == simd::Floats{})} << k;
        notes.nanLanes |= x != x;
        simd::store(magnitudes + k, simd::magnitude(x));
    }

    // Notes the sample of frame k (denormal flushed), as note does for four.
    void noteOne(float x, std::int32_t k, Notes& notes) {
        notes.signs |= FrameBits{std::signbit(x)} << k;
        notes.zeros |= FrameBits{x == 0.0f} << k;
        notes.nans |= FrameBits{x != x} << k;
        magnitudes[k] = std::fabs(x);
    }

    // After the frames were noted: the masks of those frames (a NaN is neither positive,
    // negative nor zero, and its magnitude becomes 0), and zeros after their magnitudes for
    // reads that reach past them.
    void finish(std::int32_t frames, const Notes& notes) {
        const std::int32_t end = (frames + 3) / 4 * 4;
        simd::store(magnitudes + end, simd::Floats{});
        simd::store(magnitudes + end + 4, simd::Floats{});
        const FrameBits inChunk = firstFrames(frames);
        FrameBits neither = notes.zeros;
        if (notes.nans != 0 || simd::laneBits(notes.nanLanes) != 0) [[unlikely]] {
            for (std::int32_t k = 0; k < frames; ++k)
                if (magnitudes[k] != magnitudes[k]) {
                    magnitudes[k] = 0.0f;
                    neither |= FrameBits{1} << k;
                }
        }
        positive = ~notes.signs & ~neither & inChunk;
        negative = notes.signs & ~neither & inChunk;
        zero = notes.zeros & inChunk;
    }

    // The largest magnitude of frames [from, to), to > from: two reads of four for up to eight
    // frames, more for longer runs.
    [[gnu::always_inline]] float largest(std::int32_t from, std::int32_t to) const {
        const std::int32_t length = to - from;
        simd::Floats m;
        if (length <= 8) {
            const simd::Ints lanes{0, 1, 2, 3};
            const simd::Floats zeroes{};
            const simd::Floats a = simd::load(magnitudes + from);
            const simd::Floats b = simd::load(magnitudes + from + 4);
            m = simd::larger(lanes < length ? a : zeroes, lanes + 4 < length ? b : zeroes);
        } else {
            m = simd::load(magnitudes + to - 4);
            for (std::int32_t k = from; k < to - 4; k += 4)
                m = simd::larger(simd::load(magnitudes + k), m);
        }
        simd::Floats top = m;
        return simd::largestOf(top);
    }

private:
    // Eight past the chunk, for the reads past a run that starts in its last frames.
    alignas(16) float magnitudes[kChunk + 8];
};

// y × gain without denormal arithmetic, apart from the one-frame loop so that it stays a branch;
// compiled for each routine's instruction set, so that neither calls code of the other.
[[gnu::noinline]] float scaleExactly(float y, const ExactScale& gain) {
    return gain.apply(y);
}

#if defined(ZU_AVX2_ROUTINE)
[[ZU_AVX2_ROUTINE, gnu::noinline]] float scaleExactlyAvx2(float y, const ExactScale& gain) {
    return gain.apply(y);
}
#endif

template <bool Wide> float scaledExactly(float y, const ExactScale& gain) {
#if defined(ZU_AVX2_ROUTINE)
    if constexpr (Wide) return scaleExactlyAvx2(y, gain);
#endif
    return scaleExactly(y, gain);
}

// One channel's half-wave tracking, held in locals for the length of a block.
template <bool Wide> struct Channel {
    float* ring;
    std::int32_t segmentStart;
    std::int32_t polarity;
    float peak;
    Pending* pending;

    // How many frames from ring position w on can go in one chunk: fewer than keep the
    // half-wave in progress from reaching round the ring to them; at least one.
    std::int32_t room(std::int32_t w, std::int32_t ringSize) const {
        if (segmentStart == Tarvel2::kNoSegment) return kChunk;
        std::int32_t age = w - segmentStart;
        if (age < 0) age += ringSize;
        return std::max(ringSize - 1 - age, std::int32_t{1});
    }

    // Field by field: a comparison of two fields at once would read them back wider than they
    // were just stored, and wait for the stores.
    bool operator==(const Channel& other) const {
        const std::uint32_t differ =
            static_cast<std::uint32_t>(segmentStart ^ other.segmentStart) |
            static_cast<std::uint32_t>(polarity ^ other.polarity) |
            (std::bit_cast<std::uint32_t>(peak) ^ std::bit_cast<std::uint32_t>(other.peak));
        return differ == 0;
    }

    // Before the ring positions from r on are read for `frames` frames: the pending half-wave
    // synthesised at least through them, and by at least `frames` positions.
    void runAhead(std::int32_t r, std::int32_t frames, std::int32_t ringSize) {
        if (pending->pass.count == 0) return;
        std::int32_t lead = pending->pass.start - r;
        if (lead < 0) lead += ringSize;
        pending->advance(ring, ringSize, std::max(frames - lead, frames));
    }

    void finishPending(std::int32_t ringSize) {
        if (pending->pass.count != 0) pending->advance(ring, ringSize, pending->pass.count);
    }

    // Follows the chunk's samples, stored from ring position w on: polarity, crossings and
    // peak, synthesising each accepted half-wave as it ends. With Pair, `other` is a second
    // channel that receives the same half-waves (it has the same samples and state).
    template <bool Pair>
    [[gnu::always_inline]] void follow(const ChunkSamples& x, std::int32_t frames, std::int32_t w,
                                       const BlockSettings& s, Channel* other) {
        const FrameBits nonZero = x.positive | x.negative;
        const FrameBits notPositive = x.negative | x.zero;
        const FrameBits notNegative = x.positive | x.zero;
        std::int32_t start = segmentStart;
        std::int32_t sign = polarity;
        float top = peak;          // of the frames before peakFrom
        std::int32_t peakFrom = 0; // since the last accepted crossing, or the chunk's start
        bool waiting = pending->pass.count != 0 || (Pair && other->pending->pass.count != 0);
        const FrameBits inChunk = firstFrames(frames);
        s.stage.begin(w, s.ringSize);
        // The half-wave of polarity `sign` from `start` that frame j ends, n samples long.
        const auto accept = [&](int j, std::int32_t n) __attribute__((always_inline)) {
            if (j > peakFrom) {
                const float found = x.largest(peakFrom, j);
                top = found > top ? found : top;
            }
            // A half-wave holding an infinite sample is left as it is.
            if (top <= FLT_MAX)
                waiting = synthesise<Pair>(start, n, sign, top, s, other, waiting);
            else
                flush<Pair>(s, other);
            top = 0.0f;
            peakFrom = j;
            start = w + j;
        };
        if (s.threshold == 1 && sign != 0 && nonZero == inChunk) {
            // Every frame positive or negative, every half-wave long enough: each frame whose
            // sign differs from the frame before ends one.
            const FrameBits before = x.positive << 1 | (sign == 1 ? 1u : 0u);
            for (FrameBits ends = (x.positive ^ before) & inChunk; ends != 0; ends &= ends - 1u) {
                const int j = std::countr_zero(ends);
                std::int32_t n = w + j - start;
                if (n < 0) n += s.ringSize;
                accept(j, n);
                sign = 3 - sign;
            }
        } else {
            FrameBits ahead = inChunk;
            for (;;) {
                if (sign == 0) {
                    const FrameBits hits = nonZero & ahead;
                    if (hits == 0) break;
                    const int j = std::countr_zero(hits);
                    sign = (x.positive >> j & 1u) ? 1 : 2;
                    if (start == Tarvel2::kNoSegment) start = w + j;
                    ahead &= ~(hits ^ (hits - 1u));
                    continue;
                }
                const FrameBits hits = (sign == 1 ? notPositive : notNegative) & ahead;
                if (hits == 0) break;
                const int j = std::countr_zero(hits);
                ahead &= ~(hits ^ (hits - 1u));
                std::int32_t n = w + j - start;
                if (n < 0) n += s.ringSize;
                if (n < s.threshold) {
                    sign = 0; // too short: becomes part of the next half-wave
                    continue;
                }
                accept(j, n);
                sign = (x.zero >> j & 1u) ? 0 : 3 - sign;
            }
        }
        flush<Pair>(s, other);
        const float rest = x.largest(peakFrom, frames);
        segmentStart = start;
        polarity = sign;
        peak = rest > top ? rest : top;
    }

    // follow for a chunk of one frame, sample x (denormal flushed) stored at ring position w:
    // the same steps without the masks.
    template <bool Pair>
    [[gnu::always_inline]] void followOne(float x, std::int32_t w, const BlockSettings& s,
                                          Channel* other) {
        const float size = x == x ? std::fabs(x) : 0.0f;
        if (polarity == 0) {
            if (x > 0.0f || x < 0.0f) {
                polarity = x > 0.0f ? 1 : 2;
                if (segmentStart == Tarvel2::kNoSegment) segmentStart = w;
            }
        } else if (polarity == 1 ? !(x > 0.0f) && x == x : !(x < 0.0f) && x == x) {
            std::int32_t n = w - segmentStart;
            if (n < 0) n += s.ringSize;
            if (n < s.threshold) {
                polarity = 0; // too short: becomes part of the next half-wave
            } else {
                s.stage.begin(w, s.ringSize);
                if (peak <= FLT_MAX)
                    synthesise<Pair>(segmentStart, n, polarity, peak, s, other, true);
                flush<Pair>(s, other);
                peak = 0.0f;
                segmentStart = w;
                polarity = x == 0.0f ? 0 : 3 - polarity;
            }
        }
        peak = size > peak ? size : peak;
    }

    // Blends the half-waves staged so far (into both rings with Pair).
    template <bool Pair> void flush(const BlockSettings& s, Channel* other) {
        s.stage.template flush<Wide>(ring, Pair ? other->ring : nullptr, s.dry);
    }

    // The half-wave of n samples from ring position `start`, of polarity `sign`, after what is
    // left of the one before (when `waiting`). Whether it is left pending.
    template <bool Pair>
    [[gnu::always_inline]] bool synthesise(std::int32_t start, std::int32_t n, std::int32_t sign,
                                           float peak, const BlockSettings& s, Channel* other,
                                           bool waiting) {
        const float wet = peak * s.mix;
        if (waiting) [[unlikely]] {
            finishPending(s.ringSize);
            if constexpr (Pair) other->finishPending(s.ringSize);
        }
        // Half-waves near the smallest normal level take the synthesiser's way for denormal
        // products.
        if (n <= ShortWaves::kLongest && peak >= kTinyWet && s.stage.fits(start)) {
            s.stage.template add<Wide>(start, n, sign, wet, s.shortWaves);
            return false;
        }
        flush<Pair>(s, other);
        if (tinyWet(wet)) *s.exactReads = s.ringSize + kChunk; // until read round once
        Pass pass{start, n + 1, sign == 1 ? s.positiveStart : s.negativeStart,
                  s.cycles / static_cast<float>(n), wet};
        if (pass.count > kAtOnce) {
            *pending = {pass, s.synthesiser.single, s.dry, s.foldGain};
            if constexpr (Pair) *other->pending = *pending;
            return true;
        }
        const Memo memo = s.shortWaves.memo(sign, pass.count);
        if constexpr (Pair)
            s.synthesiser.pair(ring, other->ring, s.ringSize, pass, s.dry, s.foldGain, memo);
        else
            s.synthesiser.single(ring, s.ringSize, pass, pass.count, s.dry, s.foldGain, memo);
        return false;
    }
};

} // namespace

template <bool Adding>
void Tarvel2::run(float** inputs, float** outputs, std::int32_t sampleFrames) {
    if constexpr (kAvx2Built)
        if (instructionSet == InstructionSet::kAvx2)
            return runAvx2<Adding>(inputs, outputs, sampleFrames);
    processFrames<Adding, false>(inputs, outputs, sampleFrames);
}

#if defined(ZU_AVX2_ROUTINE)
template <bool Adding>
[[ZU_AVX2_ROUTINE]] void Tarvel2::runAvx2(float** inputs, float** outputs,
                                          std::int32_t sampleFrames) {
    processFrames<Adding, true>(inputs, outputs, sampleFrames);
}
#endif

template <bool Adding, bool Wide>
[[gnu::always_inline]] inline void Tarvel2::processFrames(float** inputs, float** outputs,
                                                          std::int32_t sampleFrames) {
    if (sampleFrames <= 0) return;
    const float mix = values[kMix];
    const float distortion = values[kWaveformDistortion];
    const int shape = waveformIndex;
    const bool fold = distortion > 0.0f;
    const float cycles = transposeSteps + 1.0f;
    const float foldGain = 1.0f + distortion;
    const float positiveStart = startPhase(shape, true);
    const float negativeStart = startPhase(shape, false);
    shortWaves.prepare(shape, cycles, foldGain, fold, positiveStart, negativeStart, instructionSet);
    const BlockSettings s{mix,
                          1.0f - mix,
                          foldGain,
                          cycles,
                          thresholdSamples,
                          delaySamples + 1,
                          positiveStart,
                          negativeStart,
                          shortWaves.synthesiser(),
                          shortWaves,
                          stage,
                          &exactReadsLeft};
    const std::int32_t ringSize = s.ringSize;
    const float gain = kParameters[kOutputVolume].toUnits(values[kOutputVolume]);
    // While the ring may hold the denormal samples of half-waves near the smallest normal
    // level, the outputs are scaled without denormal arithmetic (to the same bits).
    // Made when a chunk first needs it: calls of one frame do not pay for it.
    std::optional<ExactScale> exactGain;
    const auto scaled4 = [gain, &exactGain](const simd::Floats& y, bool exact) {
        return exact ? exactGain->apply<Wide>(y) : y * gain;
    };
    const auto scaled = [gain, &exactGain](float y, bool exact) {
        return exact ? scaledExactly<Wide>(y, *exactGain) : y * gain;
    };

    Channel<Wide> left{delayLineL.get(), segmentStartL, polarityL, peakL, &pendingL};
    Channel<Wide> right{delayLineR.get(), segmentStartR, polarityR, peakR, &pendingR};
    float* const ringL = left.ring;
    float* const ringR = right.ring;
    const float* const in0 = inputs[0];
    const float* const in1 = inputs[1];
    float* const out0 = outputs[0];
    float* const out1 = outputs[1];

    const auto put = [](float* out, float y) {
        if constexpr (Adding)
            *out += y;
        else
            *out = y;
    };
    const auto put4 = [](float* out, simd::Floats y) {
        if constexpr (Adding)
            simd::store(out, simd::load(out) + y);
        else
            simd::store(out, y);
    };

    ChunkSamples x0, x1;
    // Both channels' positions always move together; the read position is the one after the
    // write position. A chunk's read positions do not wrap.
    std::int32_t writePos = writePosL;
    for (std::int32_t i = 0; i < sampleFrames;) {
        const std::int32_t w = writePos + 1 == ringSize ? 0 : writePos + 1;
        const std::int32_t r = w + 1 == ringSize ? 0 : w + 1;
        std::int32_t frames = r == 0 ? 1 : std::min({sampleFrames - i, ringSize - r, kChunk});
        if (frames > 1)
            frames = std::min({frames, left.room(w, ringSize), right.room(w, ringSize)});
        const bool exact = exactReadsLeft > 0;
        if (exact && !exactGain) [[unlikely]]
            exactGain.emplace(gain);
        if (frames == 1) {
            // The inputs are read before the outputs are written (they may be the same
            // buffers); the read follows the synthesis, as the one frame a half-wave filling the
            // whole ring may end in requires.
            const float a = zu::withoutDenormal(in0[i]);
            const float b = zu::withoutDenormal(in1[i]);
            ringL[w] = a;
            ringR[w] = b;
            if (std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) &&
                left == right) {
                left.template followOne<true>(a, w, s, &right);
                right.segmentStart = left.segmentStart;
                right.polarity = left.polarity;
                right.peak = left.peak;
            } else {
                left.template followOne<false>(a, w, s, nullptr);
                right.template followOne<false>(b, w, s, nullptr);
            }
            left.runAhead(r, 1, ringSize);
            right.runAhead(r, 1, ringSize);
            if (exact) [[unlikely]] {
                put(out0 + i, scaled(ringL[r], true));
                put(out1 + i, scaled(ringR[r], true));
                --exactReadsLeft;
            } else {
                put(out0 + i, ringL[r] * gain);
                put(out1 + i, ringR[r] * gain);
            }
            writePos = w;
            ++i;
            continue;
        }
        Notes notes0, notes1;
        bool alike = true; // the channels' samples are the same bits
        left.runAhead(r, frames, ringSize);
        right.runAhead(r, frames, ringSize);
        // Frame by frame: the inputs are read before the outputs are written (they may be the
        // same buffers), and each ring position is read before the next frame stores there.
        std::int32_t k = 0;
        // The four-frame groups, with the outputs scaled one way or the other throughout.
        const auto groups = [&]<bool Exact>() __attribute__((always_inline)) {
            simd::Ints differ{}; // the bits in which the channels' samples differ
            for (; k + 4 <= frames; k += 4) {
                simd::Floats a = simd::load(in0 + i + k);
                simd::Floats b = simd::load(in1 + i + k);
                simd::flushDenormals(a);
                simd::flushDenormals(b);
                const simd::Floats y0 = scaled4(simd::load(ringL + r + k), Exact);
                const simd::Floats y1 = scaled4(simd::load(ringR + r + k), Exact);
                simd::store(ringL + w + k, a);
                simd::store(ringR + w + k, b);
                put4(out0 + i + k, y0);
                put4(out1 + i + k, y1);
                x0.note(a, k, notes0);
                x1.note(b, k, notes1);
                differ |= reinterpret_cast<simd::Ints>(a) ^ reinterpret_cast<simd::Ints>(b);
            }
            alike = simd::laneBits(differ != simd::Ints{}) == 0;
        };
        if (frames >= 4) {
            if (exact) [[unlikely]]
                groups.template operator()<true>();
            else
                groups.template operator()<false>();
        }
        // Then one frame at a time: the chunks of two or three frames (so that short calls pay
        // for no four-frame groups) and the last frames of longer ones.
        for (; k < frames; ++k) {
            const float a = zu::withoutDenormal(in0[i + k]);
            const float b = zu::withoutDenormal(in1[i + k]);
            const float y0 = scaled(ringL[r + k], exact);
            const float y1 = scaled(ringR[r + k], exact);
            put(out0 + i + k, y0);
            put(out1 + i + k, y1);
            ringL[w + k] = a;
            ringR[w + k] = b;
            x0.noteOne(a, k, notes0);
            x1.noteOne(b, k, notes1);
            alike = alike && std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
        }
        x0.finish(frames, notes0);
        x1.finish(frames, notes1);
        if (alike && left == right) {
            // Both channels alike: one pass over the crossings serves both rings.
            left.template follow<true>(x0, frames, w, s, &right);
            right.segmentStart = left.segmentStart;
            right.polarity = left.polarity;
            right.peak = left.peak;
        } else {
            left.template follow<false>(x0, frames, w, s, nullptr);
            right.template follow<false>(x1, frames, w, s, nullptr);
        }
        if (exact) exactReadsLeft -= frames;
        writePos = w + frames - 1;
        i += frames;
    }
    writePosL = writePosR = writePos;
    readPosL = readPosR = writePos + 1 == ringSize ? 0 : writePos + 1;
    segmentStartL = left.segmentStart;
    segmentStartR = right.segmentStart;
    polarityL = left.polarity;
    polarityR = right.polarity;
    peakL = left.peak;
    peakR = right.peak;
}

template void Tarvel2::run<true>(float** inputs, float** outputs, std::int32_t sampleFrames);
template void Tarvel2::run<false>(float** inputs, float** outputs, std::int32_t sampleFrames);
