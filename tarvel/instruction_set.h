// The instruction sets the processing is built for, and the one it runs on. Every output bit is
// the same on each.
#pragma once

namespace zu::tarvel {

// kSse2: the build's own target (SSE2 on x86, plain code elsewhere). kAvx2: AVX2 with BMI1 and
// BMI2 (x86-64, not Windows, whose compilers do not keep 32-byte stack slots aligned).
enum class InstructionSet { kSse2, kAvx2 };

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__) && !defined(_WIN32)
inline constexpr bool kAvx2Built = true;
// A routine compiled for AVX2, with everything it calls compiled into it.
#define ZU_AVX2_ROUTINE gnu::target("avx2,bmi,bmi2"), gnu::flatten
#else
inline constexpr bool kAvx2Built = false;
#endif

// The widest set that is built and that the processor has; kSse2 where `forced` (the environment
// variable ZU_TARVEL2_ISA, or null) is "sse2".
InstructionSet chooseInstructionSet(bool processorHasAvx2, const char* forced);

// Whether this processor runs AVX2, BMI1 and BMI2 code (and its system keeps their registers).
bool processorHasAvx2();

// The set chosen once when the library was loaded, from the processor and ZU_TARVEL2_ISA.
InstructionSet runningInstructionSet();

} // namespace zu::tarvel
