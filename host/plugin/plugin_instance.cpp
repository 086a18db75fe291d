/*
 * Wraps the effect record that a plug-in's entry point returns. The constructor calls the entry
 * point between the host's creation calls, checks the record and gives it to the host. The other
 * methods call the record's function pointers or its dispatcher. close leaves the pointer null,
 * which isOpen reports and the destructor checks, so effClose goes out at most once.
 */
#include "plugin_instance.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "host_error.h"

namespace zu::host {

namespace {

// Strips blanks at both ends and lowers the case, so " Drive " and "DRIVE" both give "drive"; the
// unsigned char casts keep isspace and tolower defined for bytes above 127.
std::string trimmedLower(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.pop_back();
    std::size_t first = 0;
    while (first < s.size() && std::isspace(static_cast<unsigned char>(s[first])))
        ++first;
    s.erase(0, first);
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

PluginInstance::PluginInstance(const PluginLibrary& library, Host& host) : effect(nullptr) {
    host.beginCreation();
    effect = library.entry()(Host::callback());
    host.endCreation();
    if (effect == nullptr)
        throw HostError("'" + library.path() + "' refused to create an effect (" +
                        library.entryName() + " returned null)");
    if (effect->magic != kEffectMagic) {
        // Cleared so the bad record never reaches the host; a throwing constructor skips the
        // destructor, so no effClose is sent either.
        effect = nullptr;
        throw HostError("'" + library.path() + "' returned a record without the VstP magic");
    }
    host.adopt(effect);
}

PluginInstance::~PluginInstance() {
    if (effect != nullptr) close();
}

VstIntPtr PluginInstance::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt) {
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

VstIntPtr PluginInstance::close() {
    const VstIntPtr answer = dispatch(effClose);
    effect = nullptr;
    return answer;
}

void PluginInstance::setParameter(VstInt32 index, float value) {
    effect->setParameter(effect, index, value);
}

float PluginInstance::getParameter(VstInt32 index) {
    return effect->getParameter(effect, index);
}

void PluginInstance::process(float** inputs, float** outputs, VstInt32 frames) {
    effect->process(effect, inputs, outputs, frames);
}

void PluginInstance::processReplacing(float** inputs, float** outputs, VstInt32 frames) {
    effect->processReplacing(effect, inputs, outputs, frames);
}

std::string PluginInstance::text(VstInt32 opcode, VstInt32 index) {
    // The plug-in writes a C string into the zeroed buffer; forcing the last byte to zero caps the
    // result at 255 characters even without a terminator.
    char buffer[256] = {};
    dispatch(opcode, index, 0, buffer);
    buffer[sizeof(buffer) - 1] = '\0';
    return buffer;
}

std::string PluginInstance::parameterName(VstInt32 index) {
    return text(effGetParamName, index);
}

std::string PluginInstance::parameterLabel(VstInt32 index) {
    return text(effGetParamLabel, index);
}

std::string PluginInstance::parameterDisplay(VstInt32 index) {
    return text(effGetParamDisplay, index);
}

std::string PluginInstance::programName() {
    return text(effGetProgramName, 0);
}

void PluginInstance::start(float sampleRate, VstInt32 blockSize) {
    dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch(effSetBlockSize, 0, blockSize);
    dispatch(effMainsChanged, 0, 1);
}

VstInt32 PluginInstance::findParameter(const std::string& indexOrName) {
    int index = -1;
    const char* end = indexOrName.data() + indexOrName.size();
    // Only a string that is wholly a decimal number counts as an index: "2" gives 2 when there are
    // more than two parameters, else -1; "2x" or " 2" go on to the name search.
    if (auto [p, ec] = std::from_chars(indexOrName.data(), end, index);
        ec == std::errc() && p == end)
        return index >= 0 && index < effect->numParams ? index : -1;
    // Both sides are trimmed and lowered; with repeated names the lowest index wins.
    const std::string wanted = trimmedLower(indexOrName);
    for (VstInt32 i = 0; i < effect->numParams; ++i)
        if (trimmedLower(parameterName(i)) == wanted) return i;
    return -1;
}

} // namespace zu::host
