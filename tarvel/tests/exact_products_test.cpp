/*
 * Checks that every way ExactScale multiplies gives, bit for bit, the plain single-precision
 * product a × b. The ways are apply and exactly, each with false and true, on four lanes, plus
 * apply on one float. For each of seventeen factors b, samplesFor builds the a values, four are
 * loaded at a time, and each lane is compared with plainBits.
 */
#include "exact_products.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using zu::tarvel::ExactScale;
namespace simd = zu::simd;

float fromBits(std::uint32_t bits) {
    return std::bit_cast<float>(bits);
}

// Plain single-precision products (this thread keeps denormals), the bits every way of
// ExactScale must give.
std::uint32_t plainBits(float a, float b) {
    // The volatile read makes the product be computed at run time, in this thread's floating-point
    // mode, instead of being folded when compiling.
    volatile float x = a;
    return std::bit_cast<std::uint32_t>(x * b);
}

// Sizes either side of where ExactScale changes its way (about 1.5 × 2^-126 / b and 2^-126),
// the ends of the float range, signed zeros, infinities and NaNs with payloads, random bits and
// random sizes near the smallest normal level.
std::vector<float> samplesFor(float b, std::mt19937& random) {
    std::vector<float> a = {0.0f,
                            -0.0f,
                            1.0f,
                            -1.0f,
                            INFINITY,
                            -INFINITY,
                            FLT_MAX,
                            -FLT_MAX,
                            FLT_MIN,
                            -FLT_MIN,
                            0x1p-149f,
                            -0x1p-149f,
                            fromBits(0x007fffff),
                            fromBits(0x807fffff),
                            fromBits(0x7fc00001),
                            fromBits(0xffc12345),
                            fromBits(0x7f800001),
                            fromBits(0xff812345)};
    // The three edges that divide by b can leave the float range, and those are skipped. For b = 0
    // each of them is infinity, so only 2^-126 and 2^-125 are sampled.
    for (const double edge : {0x1.8p-126 / b, 0x1p-125 / b, 0x1p-126 / b, 0x1p-126, 0x1p-125}) {
        if (!(edge < FLT_MAX)) continue;
        float x = static_cast<float>(edge);
        // Three steps toward zero, then seven values going upward, give each edge from three
        // floats below to three above, with both signs: fourteen samples.
        for (int k = 0; k < 3; ++k)
            x = std::nextafter(x, 0.0f);
        for (int k = 0; k < 7; ++k, x = std::nextafter(x, INFINITY)) {
            a.push_back(x);
            a.push_back(-x);
        }
    }
    std::uniform_int_distribution<std::uint32_t> bits;
    // A mantissa in [1, 2) times 2^-160 to 2^-90 runs from values that round to zero, through the
    // denormals, to normals. The third sample divides by b so that a × b lands near that level.
    std::uniform_int_distribution<int> exponent(-160, -90);
    std::uniform_real_distribution<float> mantissa(1.0f, 2.0f);
    for (int k = 0; k < 4000; ++k) {
        a.push_back(fromBits(bits(random)));
        a.push_back(std::ldexp(mantissa(random), exponent(random)) * (k % 2 ? -1.0f : 1.0f));
        a.push_back(std::ldexp(mantissa(random), exponent(random)) / b);
    }
    // Pads with 0.5 so that each group of four loaded lanes lies inside the vector.
    while (a.size() % 4 != 0)
        a.push_back(0.5f);
    return a;
}

TEST(ExactScale, EveryWayGivesThePlainProductsBits) {
    // The fixed seed repeats the samples from run to run. The generator is shared, so each b gets
    // other random values.
    std::mt19937 random(149);
    for (const float b : {0.0f, 1.0f, 0.5f, 0.8f, 0.999f, 1.5f, 2.0f, 0x1p-24f, FLT_MIN, 1.2e-38f,
                          1e-40f, 0x1p-149f, 0x1p-100f, 0x1.fffffep-101f, 2.5f, 1e10f, FLT_MAX}) {
        SCOPED_TRACE("b = " + std::to_string(b));
        const ExactScale scale(b);
        const std::vector<float> a = samplesFor(b, random);
        for (std::size_t i = 0; i < a.size(); i += 4) {
            const simd::Floats four = simd::load(&a[i]);
            const simd::Floats ways[] = {scale.apply<false>(four), scale.apply<true>(four),
                                         scale.exactly<false>(four), scale.exactly<true>(four)};
            for (int lane = 0; lane < 4; ++lane) {
                const float x = a[i + lane];
                // Comparing bits makes signed zeros and NaN payloads count. A float comparison
                // would call any NaN unequal.
                const std::uint32_t expected = plainBits(x, b);
                SCOPED_TRACE("a = " + std::to_string(x) + " (bits " +
                             std::to_string(std::bit_cast<std::uint32_t>(x)) + ")");
                // Way 0 is apply<false>, 1 apply<true>, 2 exactly<false> and 3 exactly<true>, as
                // in the failure message.
                for (int way = 0; way < 4; ++way)
                    ASSERT_EQ(std::bit_cast<std::uint32_t>(ways[way][lane]), expected)
                        << "way " << way;
                ASSERT_EQ(std::bit_cast<std::uint32_t>(scale.apply(x)), expected) << "one float";
            }
        }
    }
}

} // namespace
