// The bypass switch of an LV2 instance: off passes the input through, delayed by the effect's
// latency so that the latency the host compensates stays true; a change of the switch fades
// between the two paths over a short linear ramp.
#pragma once

#include <cstdint>
#include <memory>

namespace zu::lv2 {

class Bypass {
public:
    // Frames per stretch while a fade or the bypass is on: the effect then runs on stretches of
    // at most this many frames.
    static constexpr std::uint32_t kStretch = 128;

    // `delayFrames`: how far the effect's output lags its input; `fadeFrames` (at least 1):
    // the length of a fade. Allocates; not on the audio thread.
    Bypass(std::uint32_t delayFrames, std::uint32_t fadeFrames);

    // Audio thread. The next run takes the switch's state without a fade; the delayed input
    // starts silent.
    void reset();

    // Audio thread. Runs `effect(in, out, frames)` over the block and writes the output:
    // the effect's alone (called once on the whole block) while on and not fading, the
    // delayed input while off, a mix of both while fading. `in` and `out` may be the same
    // buffers.
    template <class Effect>
    void run(const float* const in[2], float* const out[2], std::uint32_t frames, bool on,
             Effect&& effect) {
        target = on ? fade : 0;
        if (fresh) {
            position = target;
            fresh = false;
        }
        if (position == fade && target == fade) {
            remember(in, frames);
            effect(in, out, frames);
            return;
        }
        for (std::uint32_t done = 0; done < frames; done += kStretch) {
            const std::uint32_t n = frames - done < kStretch ? frames - done : kStretch;
            const float* const inPart[2] = {in[0] + done, in[1] + done};
            float* const outPart[2] = {out[0] + done, out[1] + done};
            delayed(inPart, n);
            effect(inPart, outPart, n);
            blend(outPart, n);
        }
    }

private:
    // Feeds the block's input to the delay line.
    void remember(const float* const in[2], std::uint32_t frames);
    // The delayed input of `frames` (at most kStretch) frames into `dry`, fed to the delay line.
    void delayed(const float* const in[2], std::uint32_t frames);
    // The output as the fade stands, one frame further along the fade for each frame.
    void blend(float* const out[2], std::uint32_t frames);

    std::uint32_t delay;
    std::uint32_t fade;
    // Fade position: 0 passes the delayed input, `fade` the effect's output.
    std::uint32_t position;
    std::uint32_t target;
    bool fresh = true;
    // The last `delay` input frames of each channel, oldest at `ringPosition`.
    std::unique_ptr<float[]> ring[2];
    std::uint32_t ringPosition = 0;
    float dry[2][kStretch] = {};
};

} // namespace zu::lv2
