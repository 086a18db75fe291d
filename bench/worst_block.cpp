/*
 * Times each processing call of a plug-in on its own over a long stretch of input. It does this
 * three times, each with a fresh instance, and keeps the least of the three times for each block.
 * It returns the median and the slowest per-frame cost among the blocks after the first.
 */
#include "worst_block.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

#include "prepared_instance.h"

namespace zu::bench {

BlockCosts timeEveryBlock(const host::PluginLibrary& library, const Row& row, VstInt32 block,
                          double seconds) {
    constexpr int kRuns = 3;
    // At least two blocks, so one remains after the first is dropped. For example, 10 s at a rate
    // of 44100 in blocks of 512 gives 861 blocks.
    const auto blocks =
        std::max<std::size_t>(2, static_cast<std::size_t>(seconds * kSampleRate / block));
    host::StereoSignal signal = makeInput(row.input, blocks * static_cast<std::size_t>(block));
    // Starts at infinity so the first run's time always replaces it.
    std::vector<double> least(blocks, std::numeric_limits<double>::infinity());
    for (int run = 0; run < kRuns; ++run) {
        PreparedInstance prepared(library, row, block);
        AEffect& record = prepared.instance.record();
        const auto routine = row.adding ? record.process : record.processReplacing;
        std::vector<std::vector<float>> outputs(
            static_cast<std::size_t>(record.numOutputs),
            std::vector<float>(static_cast<std::size_t>(block)));
        std::vector<float*> outputPointers;
        for (auto& channel : outputs)
            outputPointers.push_back(channel.data());
        std::vector<float*> inputPointers(static_cast<std::size_t>(record.numInputs));
        for (std::size_t b = 0; b < blocks; ++b) {
            const std::size_t at = b * static_cast<std::size_t>(block);
            for (std::size_t c = 0; c < inputPointers.size(); ++c)
                inputPointers[c] = (c % 2 == 0 ? signal.left : signal.right).data() + at;
            const auto start = std::chrono::steady_clock::now();
            routine(&record, inputPointers.data(), outputPointers.data(), block);
            const auto end = std::chrono::steady_clock::now();
            least[b] =
                std::min(least[b], std::chrono::duration<double, std::nano>(end - start).count());
        }
    }
    // The first block is left out. For an even count nth_element picks the upper middle: with four
    // values, index 2.
    std::vector<double> after(least.begin() + 1, least.end());
    const double worst = *std::max_element(after.begin(), after.end());
    std::nth_element(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(after.size() / 2),
                     after.end());
    const double median = after[after.size() / 2];
    return {median / block, worst / block};
}

} // namespace zu::bench
