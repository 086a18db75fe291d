// Denormal input samples are taken as zeros of their sign: the output is the plain algorithm's
// for the input with those samples flushed, bit for bit. Half-waves near the smallest normal
// level, whose synthesis gives denormal products, come out as the plain algorithm's too.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>

#include "reference_wave_changer.h"
#include "same_bits.h"
#include "tarvel_fixture.h"

namespace {

using namespace zu::testing;
using zu::host::StereoSignal;

// A 441 Hz tone decaying through the smallest normal level into denormals, then noise with
// denormals scattered in it.
std::vector<float> fadingTone(std::size_t frames, unsigned seed) {
    // The seed is fixed, so each call with the same seed gives the same signal.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<float> x(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / 44100.0;
        // The level is e^(-i/60). It falls below the smallest normal float (about 1.18e-38, which
        // is e^-87.3) near frame 5240. It stays above the smallest denormal until about frame
        // 6200. So the first half of a 12000-frame signal ends in denormal tone samples that are
        // not yet zero.
        const double level = std::exp(-static_cast<double>(i) / 60.0);
        // In the second half, every third noise sample is scaled by 1e-40, which is denormal,
        // between full-scale samples.
        x[i] = i < frames / 2
                   ? static_cast<float>(level * std::sin(2.0 * std::numbers::pi * 441.0 * t))
                   : noise(random) * (i % 3 == 0 ? 1e-40f : 1.0f);
    }
    return x;
}

float flushed(float x) {
    // Keeps the sign of a flushed sample: -1e-40 becomes -0.0f. Normal values and zeros pass
    // through unchanged.
    return std::fpclassify(x) == FP_SUBNORMAL ? std::copysign(0.0f, x) : x;
}

std::vector<float> flushedAll(const std::vector<float>& x) {
    std::vector<float> y;
    for (float v : x)
        y.push_back(flushed(v));
    return y;
}

TEST(TarvelDenormals, AreTakenAsZerosOfTheirSign) {
    for (float transpose : {0.0f, 0.035f}) {
        SCOPED_TRACE("transpose " + std::to_string(transpose));
        const std::vector<float> left = fadingTone(12000, 1), right = fadingTone(12000, 2);
        const std::vector<float> flatLeft = flushedAll(left), flatRight = flushedAll(right);
        // If flushing changed nothing, the signal would hold no denormals and the test would prove
        // nothing.
        ASSERT_NE(flatLeft, left) << "the signal holds denormals";

        ReferenceWaveChanger reference;
        // transpose 0.035f times 100 in double is just above 3.5, and trunc gives 3 steps.
        reference.steps = static_cast<float>(std::trunc(static_cast<double>(transpose) * 100.0));
        std::vector<float> expectedLeft, expectedRight;
        // The reference is given the flushed input, while the plugin below gets the raw one.
        reference.process(flatLeft, flatRight, expectedLeft, expectedRight);

        LoadedPlugin plugin(pluginPath("ZuTarvel2"));
        // Only transpose is set, and only for the plugin. Its other parameters keep their
        // defaults, matching the reference's own.
        plugin.instance.setParameter(kTranspose, transpose);
        StereoSignal in = stereo(left, right);
        StereoSignal out(left.size());
        plugin.runInBlocks(in, out);
        for (std::size_t i = 0; i < left.size(); ++i) {
            // Bits are compared rather than values with ==, so a zero of the wrong sign counts as
            // a difference.
            ASSERT_TRUE(sameBits(out.left[i], expectedLeft[i])) << "left frame " << i;
            ASSERT_TRUE(sameBits(out.right[i], expectedRight[i])) << "right frame " << i;
        }
    }
}

// Material at the smallest normal levels: tones (one of half-waves about as long as the ring, one
// of a few samples), noise, and a tone with a large sample on each crossing; channels differ.
std::vector<float> tinyMaterial(std::size_t frames, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<float> x(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / 44100.0;
        // The signal cycles through five kinds of material, 4000 frames each, so 20000 frames hold
        // each kind exactly once.
        const std::size_t part = (i / 4000) % 5;
        // Odd seeds give 1.3e-38, just above the smallest normal level. Even seeds give 1.3e-33.
        const double level = (seed % 2 == 1) ? 1.3e-38 : 1.3e-33;
        double v = 0.0;
        if (part == 0) v = level * std::sin(2.0 * std::numbers::pi * 441.0 * t);
        // A square wave with a period of 2200 frames, 1100 frames at +2 times the level and 1100
        // at -3 times the level.
        if (part == 1) v = level * (std::fmod(static_cast<double>(i), 2200.0) < 1100 ? 2 : -3);
        if (part == 2) v = level * 4.0 * noise(random);
        if (part == 3) v = level * std::sin(2.0 * std::numbers::pi * 9000.0 * t);
        // Every 60th frame is 0.5, a large sample among the tiny 300 Hz tone.
        if (part == 4) v = i % 60 == 0 ? 0.5 : level * std::sin(2.0 * std::numbers::pi * 300 * t);
        x[i] = static_cast<float>(v);
    }
    return x;
}

TEST(TarvelDenormals, TinyHalfWavesComeOutAsThePlainAlgorithms) {
    struct Case {
        // These are normalised settings for the plugin, and shape and steps are given to the
        // reference directly.
        float waveform, distortion, transpose, mix, volume;
        int shape;
        float steps;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 1.0f, 0.5f, 0, 0.0f},   {0.15f, 0.7f, 0.035f, 0.6f, 0.8f, 1, 3.0f},
        {0.25f, 0.0f, 0.0f, 0.3f, 0.3f, 2, 0.0f},  {0.35f, 1.0f, 1.0f, 1.0f, 0.5f, 3, 100.0f},
        {0.55f, 0.5f, 0.5f, 0.9f, 1.0f, 5, 50.0f}, {0.65f, 0.05f, 0.01f, 0.75f, 0.45f, 6, 0.0f},
    };
    for (const Case& c : cases) {
        // Seed 1 pairs left (seed 1) at 1.3e-38 with right (seed 2) at 1.3e-33. Seed 2 pairs left
        // at 1.3e-33 with right (seed 3) at 1.3e-38.
        for (unsigned seed : {1u, 2u}) { // left at 1.3e-38 and right at 1.3e-33, then the reverse
            SCOPED_TRACE("shape " + std::to_string(c.shape) + ", seed " + std::to_string(seed));
            const std::vector<float> left = tinyMaterial(20000, seed);
            const std::vector<float> right = tinyMaterial(20000, seed + 1);
            const std::vector<float> flatLeft = flushedAll(left), flatRight = flushedAll(right);

            ReferenceWaveChanger reference;
            reference.shape = c.shape;
            reference.distortion = c.distortion;
            reference.steps = c.steps;
            reference.mix = c.mix;
            reference.volume = c.volume;
            std::vector<float> expectedLeft, expectedRight;
            reference.process(flatLeft, flatRight, expectedLeft, expectedRight);

            for (bool inBlocks : {true, false}) { // blocks of 1 to 13 frames, or one block
                // Each of the two runs loads a fresh plugin, so the block-split run and the
                // single-block run start from the same state.
                LoadedPlugin plugin(pluginPath("ZuTarvel2"));
                plugin.instance.setParameter(kWaveform, c.waveform);
                plugin.instance.setParameter(kWaveformDistortion, c.distortion);
                plugin.instance.setParameter(kTranspose, c.transpose);
                plugin.instance.setParameter(kMix, c.mix);
                plugin.instance.setParameter(kOutputVolume, c.volume);
                StereoSignal in = stereo(left, right);
                StereoSignal out(left.size());
                if (inBlocks)
                    plugin.runInBlocks(in, out);
                else
                    plugin.run(in, out);
                // Denormal output samples are counted across both channels. More than 1000 are
                // required, so that the material really drives the synthesis into denormal
                // products.
                std::size_t denormal = 0;
                for (std::size_t i = 0; i < left.size(); ++i) {
                    ASSERT_TRUE(sameBits(out.left[i], expectedLeft[i])) << "left frame " << i;
                    ASSERT_TRUE(sameBits(out.right[i], expectedRight[i])) << "right frame " << i;
                    denormal += std::fpclassify(out.left[i]) == FP_SUBNORMAL;
                    denormal += std::fpclassify(out.right[i]) == FP_SUBNORMAL;
                }
                EXPECT_GT(denormal, 1000u) << "the synthesis gives denormal samples";
            }
        }
    }
}

} // namespace
