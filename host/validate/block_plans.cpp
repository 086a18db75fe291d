/*
 * Produces the call sizes for each block plan, the plan names the report shows, how many frames
 * each plan carries, and the sample rates at each strictness. The random generator is seeded on
 * every call, so the same plan, frame count and seed always give the same sequence.
 */
#include "block_plans.h"

#include <algorithm>
#include <random>

namespace zu::validate {

namespace {

constexpr int kSmallBlockEnd = 64;
constexpr int kSmallBlockCalls = 2048;
// The cap on frames for plan 0 and plan 64.
constexpr int kShortRunFrames = 8192;

} // namespace

std::vector<int> blockSizes(int plan, int frames, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<int> sizes;
    std::uniform_int_distribution<int> small(0, 600);
    std::uniform_int_distribution<int> any(0, kMaxBlock);
    std::uniform_int_distribution<int> pick(0, 9);
    // The last size is clipped to the frames left, so the sizes always add up to `frames`. Plan 0
    // puts a 0 before each block of 64: 130 frames give 0, 64, 0, 64, 0, 2.
    for (int done = 0; done < frames;) {
        int size = plan;
        if (plan == 0) {
            sizes.push_back(0);
            size = 64;
        } else if (plan < 0) {
            // One draw in ten comes from 0..kMaxBlock, the rest from 0..600; a draw of 0 adds a
            // call with no frames and leaves `done` unchanged.
            size = pick(random) == 0 ? any(random) : small(random);
        }
        size = std::min(size, frames - done);
        sizes.push_back(size);
        done += size;
    }
    return sizes;
}

std::string planName(int plan) {
    if (plan == 0) return "blocks of 0 and 64";
    if (plan < 0) return "random blocks";
    return "blocks of " + std::to_string(plan);
}

int framesFor(int plan, int whole) {
    // Plan 7 carries at most 7 × 2048 = 14336 frames, plan 1 at most 2048; plans 0 and 64 stop at
    // 8192; 511 and 4096 carry everything.
    if (plan > 0 && plan < kSmallBlockEnd) return std::min(whole, plan * kSmallBlockCalls);
    if (plan == 0 || plan == kSmallBlockEnd) return std::min(whole, kShortRunFrames);
    return whole;
}

std::vector<float> usualRates(int strictness) {
    if (strictness >= 7)
        return {22050.0f, 44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f};
    if (strictness >= 4) return {44100.0f, 48000.0f, 96000.0f, 192000.0f};
    return {44100.0f};
}

std::vector<float> lv2Rates(int strictness) {
    if (strictness >= 7)
        return {8000.0f,  22050.0f,  44100.0f,  48000.0f, 88200.0f,
                96000.0f, 176400.0f, 192000.0f, 384000.0f};
    if (strictness >= 4) return {8000.0f, 44100.0f, 96000.0f, 384000.0f};
    return {44100.0f};
}

} // namespace zu::validate
