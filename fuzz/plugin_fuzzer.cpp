// Drives one of the four effects, created through its entry function and called through its
// record as a host calls it, with a sequence of dispatcher calls, parameter stores and reads,
// sample-rate changes and processing calls read from the fuzzer's input. Buffers are exactly as
// long as each call says, so the address sanitizer sees any sample written past a block.
#include <cstdint>
#include <cstring>
#include <vector>

#include "entry.h"
#include "lofi_vst2.h"
#include "overdrive_vst2.h"
#include "tarvel2_vst2.h"
#include "tremolo_vst2.h"

namespace {

VstIntPtr host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// Reads the input front to back; past its end every read gives zeros.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}
    bool empty() const { return at >= size; }
    template <class T> T take() {
        T value{};
        unsigned char bytes[sizeof(T)] = {};
        for (std::size_t i = 0; i < sizeof(T) && at < size; ++i)
            bytes[i] = data[at++];
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

AEffect* create(std::uint8_t which) {
    switch (which % 4) {
    case 0:
        return zu::createEffectInstance<TremoloPlugin>(host);
    case 1:
        return zu::createEffectInstance<OverdrivePlugin>(host);
    case 2:
        return zu::createEffectInstance<LoFiPlugin>(host);
    default:
        return zu::createEffectInstance<Tarvel2Plugin>(host);
    }
}

void processCall(AEffect* effect, Input& in, bool replacing) {
    const int frames = in.take<std::uint16_t>() % 2048;
    const float level = in.take<float>();
    std::vector<std::vector<float>> inputs(2, std::vector<float>(static_cast<std::size_t>(frames)));
    std::vector<std::vector<float>> outputs(2,
                                            std::vector<float>(static_cast<std::size_t>(frames)));
    std::uint32_t noise = in.take<std::uint32_t>();
    for (auto& channel : inputs)
        for (float& x : channel) {
            noise = noise * 1664525u + 1013904223u;
            x = level * (static_cast<float>(noise >> 8) / 8388608.0f - 1.0f);
        }
    float* ins[2] = {inputs[0].data(), inputs[1].data()};
    float* outs[2] = {outputs[0].data(), outputs[1].data()};
    if (in.take<std::uint8_t>() % 4 == 0) {
        outs[0] = ins[0]; // in place
        outs[1] = ins[1];
    }
    (replacing ? effect->processReplacing : effect->process)(effect, ins, outs, frames);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    AEffect* effect = create(in.take<std::uint8_t>());
    if (effect == nullptr) return 0;
    char text[256];
    for (int step = 0; step < 64 && !in.empty(); ++step) {
        switch (in.take<std::uint8_t>() % 7) {
        case 0: {
            // Any opcode but effClose, with a zeroed, then named, buffer.
            VstInt32 opcode = in.take<std::uint8_t>() % 40;
            if (opcode == effClose) opcode = effIdentify;
            const VstInt32 index = in.take<std::int8_t>();
            const VstIntPtr value = in.take<std::int16_t>();
            const float opt = in.take<float>();
            std::memset(text, 0, sizeof text);
            std::memcpy(text, "fuzzed program name longer than any host allows", 48);
            effect->dispatcher(effect, opcode, index, value, text, opt);
            break;
        }
        case 1: {
            const VstInt32 index = in.take<std::int8_t>() % 10;
            effect->setParameter(effect, index, in.take<float>());
            break;
        }
        case 2:
            effect->getParameter(effect, in.take<std::int8_t>() % 10);
            break;
        case 3: {
            effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, in.take<float>());
            effect->dispatcher(effect, effMainsChanged, 0, in.take<std::uint8_t>() % 2, nullptr,
                               0.0f);
            break;
        }
        case 4:
            processCall(effect, in, true);
            break;
        case 5:
            processCall(effect, in, false);
            break;
        default: {
            const VstInt32 opcode = effGetProgramName + in.take<std::uint8_t>() % 4;
            effect->dispatcher(effect, opcode, in.take<std::int8_t>(), 0, text, 0.0f);
            break;
        }
        }
    }
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    return 0;
}
