// The sixteen programs an effect holds in memory: each a name and the normalised value of every
// parameter, all starting as the defaults of the effect's table, named "Init".
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "parameter.h"

namespace zu {

// Program names hold at most 23 characters and a terminator.
constexpr std::size_t kProgramNameSize = 24;

// Copies src into a program name, cutting it to 23 characters.
void copyProgramName(char (&name)[kProgramNameSize], const char* src);

template <std::int32_t NumParams> struct Program {
    float values[NumParams];
    char name[kProgramNameSize];
};

template <std::int32_t NumParams> class ProgramBank {
public:
    static constexpr std::int32_t kNumPrograms = 16;

    explicit ProgramBank(const Parameter (&table)[NumParams])
        : programs(new Program<NumParams>[kNumPrograms]) {
        for (std::int32_t p = 0; p < kNumPrograms; ++p) {
            for (std::int32_t i = 0; i < NumParams; ++i)
                programs[p].values[i] = table[i].defaultValue;
            copyProgramName(programs[p].name, "Init");
        }
    }

    // `program` within 0 .. kNumPrograms - 1.
    Program<NumParams>& operator[](std::int32_t program) { return programs[program]; }
    const Program<NumParams>& operator[](std::int32_t program) const { return programs[program]; }

private:
    std::unique_ptr<Program<NumParams>[]> programs;
};

} // namespace zu
