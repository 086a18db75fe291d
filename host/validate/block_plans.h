// The block sizes and sample rates the processing and realtime cases drive a plug-in with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zu::validate {

// The largest block a plan hands over.
constexpr int kMaxBlock = 4096;

// Plans: fixed sizes, 0 for calls of no frames between blocks of 64, -1 for a seeded random
// sequence (mostly up to 600 frames, one in ten up to kMaxBlock).
constexpr int kBlockPlans[] = {kMaxBlock, 1, 2, 7, 64, 511, 0, -1};

// The sizes of the calls that carry `frames` frames under `plan`.
std::vector<int> blockSizes(int plan, int frames, std::uint32_t seed);

// "blocks of 64", "blocks of 0 and 64", "random blocks".
std::string planName(int plan);

// How many of `whole` frames a plan carries: the smallest blocks take the signal's start only
// (they cost a call per frame or two), and so do the calls of no frames between blocks of 64.
int framesFor(int plan, int whole);

// The usual sample rates at the strictness: 44100 Hz only at 1 to 3, four at 4 to 6, seven from
// 22050 to 192000 Hz at 7 to 10.
std::vector<float> usualRates(int strictness);

// LV2's wider grid: blocks of up to 8192 frames, rates from 8000 to 384000 Hz (44100 Hz only at
// 1 to 3, four at 4 to 6, nine at 7 to 10).
constexpr int kLv2MaxBlock = 8192;
constexpr int kLv2BlockPlans[] = {kLv2MaxBlock, 1, 2, 7, 64, 511, 0, -1};
std::vector<float> lv2Rates(int strictness);

} // namespace zu::validate
