/*
 * Plays a user at a real X11 display by building xdotool command lines and running them through a
 * shell with popen, reading back each exit status and output. Window ids found by title feed the
 * pointer helpers, which first move the pointer to a point relative to that window. Pixels are
 * read with Xlib over a connection that each call opens and closes.
 */
#include "x11_user.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <sstream>
#include <sys/wait.h>

namespace testing_ui {
namespace {

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string at(unsigned long window, TPoint p) {
    return " mousemove --sync --window " + std::to_string(window) + " " + std::to_string(p.X) +
           " " + std::to_string(p.Y);
}

void xdotool(const std::string& arguments) {
    RunCommand("timeout 10 xdotool" + arguments);
}

} // namespace

CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        result.output += buffer;
    const int status = pclose(pipe);
    // A command ended by a signal gets -1, while any output read before then is kept.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

unsigned long WaitForWindow(const std::string& title, int seconds) {
    const CommandResult found = RunCommand(
        "timeout " + std::to_string(seconds) +
        " xdotool search --sync --onlyvisible --limit 1 --name " + quoted("^" + title + "$"));
    // A search that finds nothing before the timeout exits non-zero, which yields 0; on success
    // the output starts with the window id.
    return found.status == 0 ? std::stoul(found.output) : 0;
}

bool WindowShown(const std::string& title) {
    return RunCommand("timeout 10 xdotool search --onlyvisible --name " + quoted("^" + title + "$"))
               .status == 0;
}

TSize WindowSize(unsigned long window) {
    const CommandResult shell =
        RunCommand("timeout 10 xdotool getwindowgeometry --shell " + std::to_string(window));
    TSize size;
    std::istringstream lines(shell.output);
    for (std::string line; std::getline(lines, line);) {
        // rfind at position 0 tests only for a prefix.
        if (line.rfind("WIDTH=", 0) == 0) size.cx = std::stoi(line.substr(6));
        if (line.rfind("HEIGHT=", 0) == 0) size.cy = std::stoi(line.substr(7));
    }
    return size;
}

std::vector<unsigned long> PixelColumn(unsigned long window, int x, int top, int bottom) {
    std::vector<unsigned long> pixels;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return pixels;
    XImage* image = XGetImage(display, window, x, top, 1, static_cast<unsigned>(bottom - top),
                              AllPlanes, ZPixmap);
    if (image) {
        for (int y = 0; y < bottom - top; ++y)
            pixels.push_back(XGetPixel(image, 0, y));
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return pixels;
}

void ClickInWindow(unsigned long window, TPoint p) {
    // With --sync, the move completes before the button event is sent.
    xdotool(at(window, p) + " click 1");
}

void PressInWindow(unsigned long window, TPoint p) {
    xdotool(at(window, p) + " mousedown 1");
}

void MovePointerInWindow(unsigned long window, TPoint p) {
    xdotool(at(window, p));
}

void ReleaseButton() {
    // No window is given, so the button is released wherever the pointer now is.
    xdotool(" mouseup 1");
}

} // namespace testing_ui
