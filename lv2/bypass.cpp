/*
 * Carries out Bypass's delay line and fade. While the effect alone runs, remember keeps each
 * block's tail in the ring. Otherwise delayed swaps each input frame for the one `delay` frames
 * older into `dry`, and blend mixes `dry` into the effect's output one fade step per frame. Both
 * ring paths advance ringPosition by the block length, so the ring holds the last `delay` input
 * frames whichever path ran.
 */
#include "bypass.h"

#include <algorithm>

namespace zu::lv2 {

// fade is at least 1 so that blend's 1/fade step stays finite; position and target start at the
// effect's end.
Bypass::Bypass(std::uint32_t delayFrames, std::uint32_t fadeFrames)
    : delay(delayFrames), fade(std::max<std::uint32_t>(fadeFrames, 1)), position(fade),
      target(fade) {
    // Each buffer has at least one element even when delay is 0, so reset always has something to
    // fill; the trailing () zero-initialises it.
    for (auto& channel : ring)
        channel.reset(new float[std::max<std::uint32_t>(delay, 1)]());
}

void Bypass::reset() {
    fresh = true;
    ringPosition = 0;
    for (auto& channel : ring)
        std::fill_n(channel.get(), std::max<std::uint32_t>(delay, 1), 0.0f);
}

void Bypass::remember(const float* const in[2], std::uint32_t frames) {
    if (delay == 0) return;
    // Only the block's last `delay` frames stay: copied in at most two runs.
    const std::uint32_t kept = std::min(frames, delay);
    const std::uint32_t skipped = frames - kept;
    // Example: delay 4, ringPosition 3, frames 6 gives kept 4, skipped 2, start 1. Frames 2 to 4
    // go to slots 1 to 3 and frame 5 to slot 0, and ringPosition ends at (3 + 6) % 4 = 1, the
    // oldest.
    const auto start = static_cast<std::uint32_t>((ringPosition + std::uint64_t{skipped}) % delay);
    const std::uint32_t first = std::min(kept, delay - start);
    for (int c = 0; c < 2; ++c) {
        std::copy_n(in[c] + skipped, first, ring[c].get() + start);
        std::copy_n(in[c] + skipped + first, kept - first, ring[c].get());
    }
    ringPosition = static_cast<std::uint32_t>((ringPosition + std::uint64_t{frames}) % delay);
}

void Bypass::delayed(const float* const in[2], std::uint32_t frames) {
    if (delay == 0) {
        for (int c = 0; c < 2; ++c)
            std::copy_n(in[c], frames, dry[c]);
        return;
    }
    for (int c = 0; c < 2; ++c) {
        float* line = ring[c].get();
        std::uint32_t p = ringPosition;
        for (std::uint32_t i = 0; i < frames; ++i) {
            dry[c][i] = line[p];
            line[p] = in[c][i];
            if (++p == delay) p = 0;
        }
    }
    ringPosition = static_cast<std::uint32_t>((ringPosition + std::uint64_t{frames}) % delay);
}

void Bypass::blend(float* const out[2], std::uint32_t frames) {
    const float step = 1.0f / static_cast<float>(fade);
    std::uint32_t p = position;
    for (std::uint32_t i = 0; i < frames; ++i) {
        // Moves one unit toward target per frame, so a whole swing takes `fade` frames and a
        // reversal mid-fade turns back from where it stands.
        if (p < target)
            ++p;
        else if (p > target)
            --p;
        // Exactly the one path at either end of the fade.
        const float wet = static_cast<float>(p) * step;
        for (int c = 0; c < 2; ++c) {
            if (p == 0)
                out[c][i] = dry[c][i];
            else if (p == fade)
                continue;
            else
                out[c][i] = wet * out[c][i] + (1.0f - wet) * dry[c][i];
        }
    }
    position = p;
}

} // namespace zu::lv2
