// Editor (when the record announces one): opened inside a host window, idled and closed many
// times, also while another thread processes; parameters changed by the host while it is open;
// closed after the effect was switched off. Needs an X display (Xvfb will do).
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>

#include "cases.h"
#include "host_error.h"
#include "host_window.h"
#include "plugin_under_test.h"

namespace zu::validate {

namespace {

// Each idle round sends this many effEditIdle calls, with the window's events handled after each
// one.
constexpr int kIdles = 3;

struct Rect {
    // Sixteen-bit fields in the order top, left, bottom, right, read through the pointer the
    // plug-in stores in response to effEditGetRect.
    std::int16_t top, left, bottom, right;
};

void idle(host::PluginInstance& instance, host::HostWindow& window) {
    for (int i = 0; i < kIdles; ++i) {
        instance.dispatch(effEditIdle);
        window.processEvents();
    }
}

void open(CaseContext& context, host::PluginInstance& instance, host::HostWindow& window) {
    instance.dispatch(effEditOpen, 0, 0, window.nativeHandle());
    Rect* rect = nullptr;
    // The plug-in answers by writing a rectangle pointer into `rect`; if it stays null, no
    // rectangle came back.
    instance.dispatch(effEditGetRect, 0, 0, &rect);
    if (rect == nullptr)
        context.fail("effEditGetRect gives no rectangle while the editor is open");
    else if (rect->right <= rect->left || rect->bottom <= rect->top)
        context.fail("the editor's rectangle is empty");
}

// Open, idle and close `cycles` times.
void cycle(CaseContext& context, host::PluginInstance& instance, host::HostWindow& window,
           int cycles, const std::string& while_) {
    for (int i = 0; i < cycles; ++i) {
        context.step("editor open, idle and close " + std::to_string(i + 1) + " of " +
                     std::to_string(cycles) + while_);
        open(context, instance, window);
        idle(instance, window);
        instance.dispatch(effEditClose);
        window.processEvents();
        // Each cycle makes three calls (open, get-rect, close) plus the kIdles idles.
        context.count("calls", 3 + kIdles);
    }
}

} // namespace

void editorCase(CaseContext& context) {
    PluginUnderTest plugin(context);
    // Uses 32-frame blocks, the same size the audio thread below processes.
    auto instance = plugin.started(44100.0f, 32);
    // A plug-in without an editor gets a note, not a skip, and the case passes.
    if ((instance->record().flags & effFlagsHasEditor) == 0) {
        context.note("no editor");
        return;
    }
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY is treated the same as an unset one.
    if (display == nullptr || *display == '\0') {
        context.skip("no X display to open the editor in (run under Xvfb)");
        return;
    }
    context.step("opening a host window");
    std::unique_ptr<host::HostWindow> window;
    try {
        window = host::openHostWindow("zu-validate", 640, 480);
    } catch (const host::HostError& e) {
        context.skip(std::string("no host window: ") + e.what());
        return;
    }
    // At strictness 5 this gives 25 cycles, and the same count serves all three loops below.
    const int cycles = context.scaled(50);
    cycle(context, *instance, *window, cycles, "");

    {
        // Atomic because the audio thread reads it while this thread sets it.
        std::atomic<bool> done{false};
        std::thread audio([&] {
            const AEffect& record = instance->record();
            // The buffers hold 32 frames, the block size the instance was started with.
            Channels in(record.numInputs, 32);
            Channels out(record.numOutputs, 32);
            while (!done.load()) {
                // processReplacing is used when the record provides it, and process otherwise.
                if (record.processReplacing != nullptr)
                    instance->processReplacing(in.at(0), out.at(0), 32);
                else
                    instance->process(in.at(0), out.at(0), 32);
            }
        });
        cycle(context, *instance, *window, cycles, ", another thread processing");
        // The thread is stopped and joined before the instance is used from this thread alone
        // again.
        done = true;
        audio.join();
    }

    context.step("parameters changed by the host while the editor is open");
    open(context, *instance, *window);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const VstInt32 params = instance->record().numParams;
    // Each round sets every parameter to a value drawn from the case's seeded source, then idles
    // so that the open editor runs with the new values.
    for (int round = 0; round < cycles; ++round) {
        for (VstInt32 i = 0; i < params; ++i)
            instance->setParameter(i, unit(context.random));
        context.count("values", params);
        idle(*instance, *window);
    }
    instance->dispatch(effEditClose);

    context.step("editor closed after the effect is switched off");
    open(context, *instance, *window);
    idle(*instance, *window);
    // Switching the effect off while the editor is still open, then closing the editor.
    instance->dispatch(effMainsChanged, 0, 0);
    instance->dispatch(effEditClose);
    window->processEvents();
    context.step("effClose");
    instance->close();
}

} // namespace zu::validate
