// zu-editor PLUGIN [--screenshot FILE] [--rate HZ] [--seconds S] [--scale F]: opens a
// plug-in's editor inside a host window, sends it idle requests on a timer and prints every
// automation, edit gesture and window size request it sends the host, one line each on
// standard output. Timings go to standard error.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "aeffeditor.h"
#include "command_line.h"
#include "host.h"
#include "host_window.h"
#include "plugin_instance.h"
#include "plugin_library.h"
#include "plugin_probe.h"
#include "process_time.h"

namespace {

using namespace zu::host;
using Clock = std::chrono::steady_clock;

// Set only by requestStop; a volatile sig_atomic_t is the type a signal handler may write, and the
// idle loop reads it on each pass.
volatile std::sig_atomic_t stopRequested = 0;

// Only raises the flag, so the current pass finishes and the editor is still closed through
// effEditClose.
void requestStop(int) {
    stopRequested = 1;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The editor's size as the plug-in reports it, if it does.
std::optional<std::pair<int, int>> editorSize(PluginInstance& instance) {
    // The plug-in points the given pointer at its rectangle, and a zero return or a null pointer
    // means no size. Width is right minus left: top 0, left 0, bottom 300, right 400 gives 400 by
    // 300. A zero or negative width or height also counts as no size.
    ERect* rect = nullptr;
    if (instance.dispatch(effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr) return {};
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    if (width <= 0 || height <= 0) return {};
    return std::pair{width, height};
}

// Prints the automation, gesture and size messages received since the last call; a size
// request resizes the window as a host does.
void printAutomation(Host& host, PluginInstance& instance, HostWindow* window = nullptr) {
    // Copies the log, then clears it, so each message is printed once however often this is
    // called.
    const auto calls = host.calls();
    host.clearCalls();
    for (const auto& call : calls) {
        switch (call.opcode) {
        case audioMasterAutomate:
            // The value read back with getParameter shows whether the plug-in holds the value it
            // reported.
            std::printf("automate %d %.6f name \"%s\" display \"%s\" reads %.6f\n", call.index,
                        static_cast<double>(call.opt), instance.parameterName(call.index).c_str(),
                        instance.parameterDisplay(call.index).c_str(),
                        static_cast<double>(instance.getParameter(call.index)));
            break;
        case audioMasterBeginEdit:
            std::printf("begin-edit %d\n", call.index);
            break;
        case audioMasterEndEdit:
            std::printf("end-edit %d\n", call.index);
            break;
        case audioMasterSizeWindow:
            // The request carries the width in index and the height in value.
            std::printf("size-window %d %d\n", call.index, static_cast<int>(call.value));
            // After effEditClose no window is passed, so late size requests are printed but not
            // applied.
            if (window) window->resize(call.index, static_cast<int>(call.value));
            break;
        default:
            break;
        }
    }
    // Flushes so that a program reading through a pipe sees each line as it comes, not when the
    // buffer fills.
    std::fflush(stdout);
}

// True as soon as any pixel differs from the first; on an empty image the loop never runs and the
// image counts as blank.
bool hasSeveralColours(const RgbImage& image) {
    for (std::uint32_t pixel : image.pixels)
        if (pixel != image.pixels.front()) return true;
    return false;
}

// Saves the window once its picture has settled: two captures in a row alike and not blank.
class Screenshot {
public:
    Screenshot(std::string path, Clock::time_point opened)
        : path(std::move(path)), opened(opened) {}

    // Needs two consecutive captures with more than one colour and equal pixels. A differing
    // capture replaces previous and stamps firstShown. When the next capture matches it, that
    // picture is saved and the stamp reported.
    void offer(HostWindow& window) {
        // An empty path means no --screenshot was given, and after one save no more captures are
        // taken.
        if (done || path.empty()) return;
        RgbImage image = window.capture();
        if (!hasSeveralColours(image)) return;
        if (previous.pixels != image.pixels) {
            previous = std::move(image);
            firstShown = millisecondsSince(opened);
            return;
        }
        writePng(path, image);
        std::fprintf(stderr, "zu-editor: picture complete %.1f ms after effEditOpen, saved to %s\n",
                     firstShown, path.c_str());
        done = true;
    }

private:
    std::string path;
    Clock::time_point opened;
    RgbImage previous;
    double firstShown = 0;
    bool done = false;
};

int runEditor(const CommandLine& line) {
    // Where an option is given several times, its last value counts.
    if (line.positional.size() != 1) throw UsageError("expected one PLUGIN file");
    const auto screenshot = line.all("--screenshot");
    const auto rates = line.all("--rate");
    const auto seconds = line.all("--seconds");
    const double rate = rates.empty() ? 20.0 : numberOf<double>("--rate", rates.back());
    if (rate < 15 || rate > 30) throw UsageError("--rate takes 15 to 30 idle calls a second");
    const double limit = seconds.empty() ? 0.0 : numberOf<double>("--seconds", seconds.back());
    const auto scales = line.all("--scale");
    // 0 stands for no --scale; a given factor must lie from 1 to 3.
    const double scale = scales.empty() ? 0.0 : numberOf<double>("--scale", scales.back());
    if (!scales.empty() && (scale < 1 || scale > 3))
        throw UsageError("--scale takes a factor from 1 to 3");

    checkPluginLoads(line.positional[0]); // a damaged file is one line, not a crash
    PluginLibrary library(line.positional[0]);
    Host host;
    PluginInstance instance(library, host);
    instance.dispatch(effOpen);
    if ((instance.record().flags & effFlagsHasEditor) == 0)
        throw HostError(line.positional[0] + " has no editor");
    instance.start(44100.0f, 512);
    if (scale > 0) {
        // The statement hosts make of their scale: 'PreS', 'AeCs' and the factor.
        instance.dispatch(effVendorSpecific, fourCharHighFirst("PreS"), fourCharHighFirst("AeCs"),
                          nullptr, static_cast<float>(scale));
    }

    const auto reported = editorSize(instance);
    // Printed in the order of the rectangle's fields (top, left, bottom, right), so height comes
    // before width.
    if (reported)
        std::fprintf(stderr, "zu-editor: effEditGetRect 0 0 %d %d\n", reported->second,
                     reported->first);
    // Without a reported size the window opens at 400 by 300.
    const auto size = reported.value_or(std::pair{400, 300});
    const auto window = openHostWindow("zu-editor: " + line.positional[0], size.first, size.second);
    // Drops what the host received while loading, so the first printed messages are those the
    // editor sends.
    host.clearCalls();
    const Clock::time_point opened = Clock::now();
    if (instance.dispatch(effEditOpen, 0, 0, window->nativeHandle()) == 0)
        throw HostError("the editor of " + line.positional[0] + " did not open");
    std::fprintf(stderr, "zu-editor: effEditOpen took %.1f ms\n", millisecondsSince(opened));
    // The size is asked for again once the editor is open, and the window follows it when it
    // differs from the one it was opened at.
    if (const auto after = editorSize(instance); after && *after != size)
        window->resize(after->first, after->second);

    // Installed only after the editor is open, so Ctrl-C or SIGTERM ends the loop and the editor
    // is still closed with its last messages printed.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    Screenshot picture(screenshot.empty() ? std::string() : screenshot.back(), opened);
    picture.offer(*window);
    // One idle call every 1/rate seconds: 50 ms at the default 20 Hz.
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    const Clock::time_point start = Clock::now();
    const double cpuStart = processCpuSeconds();
    long idles = 0;
    // The deadline advances by one period from the start on each pass, so a slow pass does not
    // shift later ones; when the deadline has already passed, sleep_until returns at once. The
    // loop also ends when the window is closed.
    for (auto next = start; !stopRequested && window->processEvents(); ++idles) {
        // A limit of 0 means none; a pass that stops here is not counted in idles.
        if (limit > 0 && Clock::now() - start >= std::chrono::duration<double>(limit)) break;
        instance.dispatch(effEditIdle);
        printAutomation(host, instance, window.get());
        picture.offer(*window);
        next += period;
        std::this_thread::sleep_until(next);
    }
    const double cpu = processCpuSeconds() - cpuStart;
    const double wall = millisecondsSince(start) / 1000.0;
    // Share of one core: 0.05 s of processor time over 10 s of wall time gives 0.50 %.
    std::fprintf(stderr, "zu-editor: %ld idle calls in %.1f s, %.2f %% of one core\n", idles, wall,
                 wall > 0 ? 100.0 * cpu / wall : 0.0);

    instance.dispatch(effEditClose);
    // Whatever the editor sent while closing, with no window left to resize.
    printAutomation(host, instance);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const ToolInfo tool{
        "zu-editor",
        "usage: zu-editor PLUGIN [--screenshot FILE] [--rate HZ] [--seconds S] [--scale F]\n"
        "  Opens the plug-in's editor in a window and prints each automation message:\n"
        "  automate INDEX VALUE name \"NAME\" display \"DISPLAY\" reads VALUE-READ-BACK\n"
        "  begin-edit INDEX, end-edit INDEX, size-window WIDTH HEIGHT\n"
        "  --screenshot FILE  saves the window as PNG once its picture has settled\n"
        "  --rate HZ          idle requests a second, 15 to 30 (default 20)\n"
        "  --seconds S        closes the editor after S seconds (default: when the window closes)\n"
        "  --scale F          states the host's scale, 1 to 3, before opening the editor\n"
        "  -h, --help         this text\n"
        "  --version          the version of the tools\n",
        {{"--screenshot"}, {"--rate"}, {"--seconds"}, {"--scale"}}};
    return runTool(tool, argc, argv, runEditor);
}
