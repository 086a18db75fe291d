// The plug-in against the plain sample-by-sample algorithm over a long seeded run of mixed
// material: tones, noise bursts, silence, exact zeros, half-waves as long as the ring, equal and
// different channels, denormal and non-finite samples; blocks of every size up to 700 through
// both routines, in place or not, with settings that change between blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "reference_wave_changer.h"
#include "same_bits.h"
#include "tarvel_fixture.h"

namespace {

using namespace zu::testing;
using zu::host::StereoSignal;

// A section of material, chosen at random, `frames` long.
void addSection(std::vector<float>& left, std::vector<float>& right, std::size_t frames,
                std::mt19937& random) {
    // Shared by the section's choices and its noise samples. Each draw advances `random`, so the
    // material depends on the seed and on the order of the draws.
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::uniform_int_distribution<int> kinds(0, 8);
    const int kind = kinds(random);
    // The tone frequency lies between 20 and 3020 Hz. A draw of -0.5 gives 20 + 1500 = 1520 Hz.
    const double hz = 20.0 + 3000.0 * std::abs(uniform(random));
    // The half-period lies between 1095 and 1107 frames, so it brackets the 1102-frame kDelay.
    const double halfPeriod = 1095.0 + 12.0 * std::abs(uniform(random));
    // This is true for about 35% of sections, since only draws above 0.3 on [-1, 1) count. A mono
    // section puts the same samples on both channels.
    const bool mono = uniform(random) > 0.3f;
    for (std::size_t i = 0; i < frames; ++i) {
        // The phase restarts at each section, which makes a jump at the seam likely.
        const double t = static_cast<double>(i) / 44100.0;
        float a = 0.0f, b = 0.0f;
        switch (kind) {
        case 0: // a tone
            a = static_cast<float>(0.9 * std::sin(2.0 * std::numbers::pi * hz * t));
            b = mono ? a : static_cast<float>(0.7 * std::cos(2.0 * std::numbers::pi * hz * t));
            break;
        case 1: // white noise
            a = uniform(random);
            b = mono ? a : uniform(random);
            break;
        case 2: { // a drum hit: a noise burst with a decaying envelope over a quiet tone
            // The envelope is e^(-i/400): about 0.37 at frame 400 and about 0.007 at frame 2000.
            const float envelope = static_cast<float>(std::exp(-static_cast<double>(i) / 400.0));
            const float tone =
                static_cast<float>(0.05 * std::sin(2.0 * std::numbers::pi * 200 * t));
            a = tone + envelope * uniform(random);
            b = mono ? a : tone + envelope * uniform(random);
            break;
        }
        case 3: // silence
            break;
        case 4: // half-waves about as long as the ring
            // With a half-period of 1100, frames 0 to 1099 are 0.5 and frames 1100 to 2199 are
            // -0.25. The levels differ so the two halves are not mirror images.
            a = std::fmod(static_cast<double>(i), 2.0 * halfPeriod) < halfPeriod ? 0.5f : -0.25f;
            b = mono ? a : -a;
            break;
        case 5: // a fast tone with exact zeros
            // Every seventh frame is an exact +0. When the channels differ, the right channel
            // holds -0 on every fifth frame.
            a = (i % 7 == 0) ? 0.0f : static_cast<float>(std::sin(0.9 * static_cast<double>(i)));
            b = mono ? a : ((i % 5 == 0) ? -0.0f : a * 0.5f);
            break;
        case 6: // a constant offset: no crossing for longer than the ring
            a = 0.3f;
            b = mono ? a : 0.3f + 0.01f * uniform(random);
            break;
        case 7: // noise around the smallest normal level, denormals among it
            // Scaling [-1, 1) by 3e-38 gives values on both sides of the smallest normal float
            // (about 1.18e-38), so some samples are subnormal.
            a = uniform(random) * 3e-38f;
            b = mono ? a : uniform(random) * 3e-38f;
            break;
        default: // a slow tone with noise on it
            // A 15 Hz sine has a period of 2940 frames, longer than the ring.
            a = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 15.0 * t)) +
                0.02f * uniform(random);
            b = mono ? a : -a;
            break;
        }
        left.push_back(a);
        right.push_back(b);
    }
}

// Turns a subnormal into a zero of the same sign. Normals, zeros, infinities and NaN pass through
// unchanged. Only the reference gets flushed samples; the plug-in gets the raw ones.
float flushed(float x) {
    return std::fpclassify(x) == FP_SUBNORMAL ? std::copysign(0.0f, x) : x;
}

// Parameter values and what the effect derives from them.
struct Settings {
    // The six normalised values, indexed by the Parameters::Index enum, in the order setParameter
    // receives them.
    float values[6];
    void applyTo(ReferenceWaveChanger& r) const {
        const auto truncated = [](double v, int low, int high) {
            return std::clamp(static_cast<int>(std::trunc(v)), low, high);
        };
        // trunc(v * 10) is clamped to 0..6. For example, 0.35 gives 3 and 0.65 gives 6.
        r.shape = truncated(static_cast<double>(values[kWaveform]) * 10.0, 0, 6);
        r.distortion = values[kWaveformDistortion];
        r.steps =
            static_cast<float>(truncated(static_cast<double>(values[kTranspose]) * 100.0, 0, 100));
        // The result is clamped to 1..1000. 0 gives 1, 0.002 gives 2.998, which truncates to 2,
        // and 0.1 gives 100.9, which truncates to 100.
        r.threshold = truncated(static_cast<double>(values[kThreshold]) * 999.0 + 1.0, 1, 1000);
        r.mix = values[kMix];
        r.volume = values[kOutputVolume];
    }
};

// Each of the six values comes from a short list. A value listed twice, like 0.0f, is twice as
// likely.
Settings randomSettings(std::mt19937& random) {
    const auto pick = [&](std::initializer_list<float> choices) {
        std::uniform_int_distribution<std::size_t> index(0, choices.size() - 1);
        return choices.begin()[index(random)];
    };
    // The position in this list is the parameter index, 0 through 5.
    return {{pick({0.0f, 0.15f, 0.25f, 0.35f, 0.45f, 0.55f, 0.65f}), pick({0.0f, 0.0f, 0.3f, 1.0f}),
             pick({0.0f, 0.0f, 0.01f, 0.035f, 0.5f, 1.0f}),
             pick({0.0f, 0.0f, 0.001f, 0.002f, 0.01f, 0.1f, 1.0f}), pick({1.0f, 0.6f, 0.0f}),
             pick({0.5f, 0.8f})}};
}

TEST(TarvelLongComparison, MatchesThePlainAlgorithmThroughBothRoutinesAndChangingSettings) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::vector<float> left, right;
        std::uniform_int_distribution<std::size_t> sectionLength(200, 5000);
        // Sections are 200 to 5000 frames long. The last one can overshoot, so each run has 150000
        // to 154999 frames.
        while (left.size() < 150000)
            addSection(left, right, sectionLength(random), random);
        // These are not subnormal, so flushed leaves them as they are. Both sides see the infinity
        // and the NaN.
        left[4000] = std::numeric_limits<float>::infinity();
        right[9000] = std::numeric_limits<float>::quiet_NaN();

        // A fresh plug-in and reference for each seed keep state from carrying across seeds.
        LoadedPlugin plugin(pluginPath("ZuTarvel2"));
        ReferenceWaveChanger reference;
        std::uniform_int_distribution<int> blockSize(1, 700);
        std::uniform_int_distribution<int> choice(0, 9);
        std::uniform_real_distribution<float> earlier(-1.0f, 1.0f);
        Settings settings = randomSettings(random);
        for (std::size_t at = 0; at < left.size();) {
            // New settings come before about one block in ten. All six parameters are sent again
            // before every block, even when unchanged.
            if (choice(random) == 0) settings = randomSettings(random);
            for (VstInt32 i = 0; i < 6; ++i)
                plugin.instance.setParameter(i, settings.values[i]);
            settings.applyTo(reference);

            // The block is 1 to 700 frames long, cut short at the end of the material.
            const std::size_t frames =
                std::min(static_cast<std::size_t>(blockSize(random)), left.size() - at);
            std::vector<float> inL(left.begin() + at, left.begin() + at + frames);
            std::vector<float> inR(right.begin() + at, right.begin() + at + frames);
            std::vector<float> expectedL, expectedR, flatL, flatR;
            for (std::size_t i = 0; i < frames; ++i) {
                flatL.push_back(flushed(inL[i]));
                flatR.push_back(flushed(inR[i]));
            }
            // The reference keeps its own state from block to block, as the plug-in does. It runs
            // on the flushed copy.
            reference.process(flatL, flatR, expectedL, expectedR);

            // About 60% of blocks use processReplacing and the rest use the adding routine. About
            // 30% of blocks run in place.
            const bool replacing = choice(random) < 6;
            const bool inPlace = choice(random) < 3;
            StereoSignal in = stereo(inL, inR);
            StereoSignal out(frames);
            // Random values already in the output make the adding routine's sums visible. They
            // also show any frame the routine leaves unwritten.
            for (std::size_t i = 0; i < frames; ++i) {
                out.left[i] = earlier(random);
                out.right[i] = earlier(random);
            }
            StereoSignal before = out;
            // In place, input and output are the same buffer. `before` then holds the input, so
            // the adding routine is expected to give input + effect output.
            if (inPlace) {
                out = in;
                before = in;
            }
            plugin.run(in, inPlace ? in : out, replacing);
            const StereoSignal& result = inPlace ? in : out;
            for (std::size_t i = 0; i < frames; ++i) {
                // The adding routine's expected result is the earlier output plus the reference's
                // output, computed in float.
                const float l = replacing ? expectedL[i] : before.left[i] + expectedL[i];
                const float r = replacing ? expectedR[i] : before.right[i] + expectedR[i];
                ASSERT_TRUE(sameBits(result.left[i], l))
                    << "left frame " << at + i << ": " << result.left[i] << " instead of " << l
                    << (replacing ? " (replacing" : " (adding") << (inPlace ? ", in place)" : ")");
                ASSERT_TRUE(sameBits(result.right[i], r))
                    << "right frame " << at + i << ": " << result.right[i] << " instead of " << r
                    << (replacing ? " (replacing" : " (adding") << (inPlace ? ", in place)" : ")");
            }
            // This runs only once every frame of the block has matched. ASSERT_TRUE leaves the
            // test at the first mismatch.
            at += frames;
        }
    }
}

} // namespace
