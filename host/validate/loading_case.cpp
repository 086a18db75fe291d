// Loading: what the file exports and needs, the record, the refusal of a host that answers 0 to
// the version query, and many instances created and closed (leaks show under the address
// sanitizer).
#include <algorithm>
#include <memory>
#include <vector>

#include "cases.h"
#include "dynamic_library.h"
#include "elf_symbols.h"
#include "host_error.h"
#include "plugin_under_test.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Set for address-sanitizer builds, by clang's feature test or by GCC's macro; only then is the
// leak check declared and run.
#define ZU_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZU_LEAK_CHECK 1
#endif

#ifdef ZU_LEAK_CHECK
extern "C" int __lsan_do_recoverable_leak_check();
#endif

namespace zu::validate {

namespace {

// A sanitizer build's plug-in takes its sanitizer runtime from the host program.
bool isSanitizerSymbol(const std::string& name) {
    // rfind from position 0 can only match at the start, so this is a prefix test.
    for (const char* prefix : {"__asan_", "__ubsan_", "__tsan_", "__lsan_", "__sanitizer_"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

void checkSymbols(CaseContext& context, const DynamicSymbols& symbols, void* handle) {
    context.step("exported symbols");
    std::vector<std::string> extra;
    for (const std::string& name : symbols.exported)
        if (name != "main" && name != "VSTPluginMain") extra.push_back(name);
    if (!extra.empty())
        context.fail(std::to_string(extra.size()) + " symbols exported besides main and " +
                     "VSTPluginMain, the first " + extra.front());
    context.step("undefined symbols");
    // Each undefined symbol other than a sanitizer's must resolve through the handle of the
    // freshly opened file.
    for (const std::string& name : symbols.undefined)
        if (!isSanitizerSymbol(name) &&
            host::dynamic_library::symbol(handle, name.c_str()) == nullptr)
            context.fail("undefined symbol " + name +
                         " is not provided by the libraries the file names");
}

void checkRecord(CaseContext& context, const AEffect& record) {
    context.step("the record");
    if (record.dispatcher == nullptr) context.fail("the record has no dispatcher");
    if (record.setParameter == nullptr || record.getParameter == nullptr)
        context.fail("the record lacks setParameter or getParameter");
    if (record.process == nullptr && record.processReplacing == nullptr)
        context.fail("the record has neither process nor processReplacing");
    // A flag that promises processReplacing fails when that pointer is null, even if process is
    // set.
    if ((record.flags & effFlagsCanReplacing) != 0 && record.processReplacing == nullptr)
        context.fail("flags announce processReplacing, but its pointer is null");
    if (record.numPrograms < 0 || record.numParams < 0 || record.numInputs < 0 ||
        record.numOutputs < 0)
        context.fail("negative counts in the record");
}

} // namespace

void loadingCase(CaseContext& context) {
    context.step("reading the dynamic symbols");
    // The symbols come from the file on disk, before any loading.
    const DynamicSymbols symbols = readDynamicSymbols(context.pluginPath);
    PluginUnderTest plugin(context);
    void* handle = nullptr;
    {
        // The text explaining an open failure is scoped here and not used.
        std::string why;
        handle = host::dynamic_library::open(context.pluginPath, why);
    }
    checkSymbols(context, symbols, handle);
    // This handle serves only the symbol check.
    host::dynamic_library::close(handle);

    context.step("main with a host that answers 0 to the version query");
    {
        // main is called directly, between beginCreation and endCreation of a host whose version
        // answer is 0, and is expected to return null; an effect it creates anyway is closed at
        // once.
        host::Host refusing({.version = 0});
        refusing.beginCreation();
        AEffect* effect = plugin.library.entry()(host::Host::callback());
        refusing.endCreation();
        if (effect != nullptr) {
            context.fail("main created an effect for a host that answers 0 to the version query");
            effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
        }
    }

    context.step("main with a host that answers 2400");
    auto first = plugin.create();
    if (first->record().magic != kEffectMagic) context.fail("the record's magic is not VstP");
    checkRecord(context, first->record());
    // The first instance is released before the batch, so it does not add to it.
    first.reset();

    const int count = context.scaled(100);
    context.step(std::to_string(count) + " instances created, then closed");
    std::vector<std::unique_ptr<host::PluginInstance>> instances;
    // All instances are created first, then each one is opened, and then clear destroys them
    // together, so count instances are alive at once.
    for (int i = 0; i < count; ++i)
        instances.push_back(plugin.create());
    for (auto& instance : instances)
        instance->dispatch(effOpen);
    instances.clear();
#ifdef ZU_LEAK_CHECK
    context.step("leak check");
    // A nonzero result means leaks were found; the recoverable check lets the case go on and
    // report them.
    if (__lsan_do_recoverable_leak_check() != 0)
        context.fail("memory leaked (the sanitizer's report is above)");
#endif
}

} // namespace zu::validate
