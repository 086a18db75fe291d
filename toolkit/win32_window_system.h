// The window system of Windows: forms become windows of the toolkit's own class, drawn with GDI.
#pragma once

#include <memory>

#include "window_system.h"

// Works on the thread that calls it, which must run a message loop (a host's, or a modal one).
std::unique_ptr<WindowSystem> OpenWin32WindowSystem();
