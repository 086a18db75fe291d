/*
 * Makes the measurement inputs: each is computed from the frame index or from a random generator
 * with a fixed seed, so the same input and length always give the same samples. inputName gives
 * the label that goes into each measurement's name.
 */
#include "signals.h"

#include <cmath>
#include <numbers>
#include <random>

namespace zu::bench {

namespace {

constexpr double kSineHz = 441.0;

double sineAt(std::size_t frame) {
    // At 441 Hz and 44100 frames a second, one cycle is exactly 100 frames.
    return std::sin(2.0 * std::numbers::pi * kSineHz * static_cast<double>(frame) / kSampleRate);
}

} // namespace

std::string_view inputName(Input input) {
    switch (input) {
    case Input::Sine:
        return "sine";
    case Input::Noise:
        return "noise";
    case Input::Denormal:
        return "denormal";
    case Input::Silence:
        return "silence";
    case Input::DrumBus:
        return "drum bus";
    }
    // Reached only for a value outside the enumeration.
    return "?";
}

host::StereoSignal makeInput(Input input, std::size_t frames) {
    host::StereoSignal s(frames);
    switch (input) {
    case Input::Sine:
        for (std::size_t i = 0; i < frames; ++i)
            s.left[i] = s.right[i] = static_cast<float>(sineAt(i));
        break;
    case Input::Noise: {
        // Fixed seed; left and right take alternate draws, so the channels differ.
        std::mt19937 random(441);
        std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
        for (std::size_t i = 0; i < frames; ++i) {
            s.left[i] = sample(random);
            s.right[i] = sample(random);
        }
        break;
    }
    case Input::Denormal: {
        // 1.2e-38 (just above the smallest normal float) down to 1e-41 over the signal.
        const double decay = std::log(1e-41 / 1.2e-38) / static_cast<double>(frames);
        for (std::size_t i = 0; i < frames; ++i)
            s.left[i] = s.right[i] =
                static_cast<float>(1.2e-38 * std::exp(decay * static_cast<double>(i)) * sineAt(i));
        break;
    }
    case Input::Silence:
        // Nothing is written: the signal stays as constructed.
        break;
    case Input::DrumBus: {
        // A hit every 4096 frames (about 93 ms): full-scale noise under an envelope falling by
        // 1/e every 441 frames, different on each channel, over a 220 Hz sine at 0.05.
        std::mt19937 random(220);
        std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
        for (std::size_t i = 0; i < frames; ++i) {
            // i % 4096 restarts the envelope at full level on each hit.
            const double envelope = std::exp(-static_cast<double>(i % 4096) / 441.0);
            const double t = static_cast<double>(i) / kSampleRate;
            const double quiet = 0.05 * std::sin(2.0 * std::numbers::pi * 220.0 * t);
            s.left[i] = static_cast<float>(quiet + envelope * sample(random));
            s.right[i] = static_cast<float>(quiet + envelope * sample(random));
        }
        break;
    }
    }
    return s;
}

} // namespace zu::bench
