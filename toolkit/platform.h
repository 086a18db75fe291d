// The toolkit's platform seam: the window system and the canvas used for measuring text. One
// file per platform defines both; the build picks it.
#pragma once

#include <memory>

#include "graphics.h"
#include "window_system.h"

// Connects to the platform's display; throws Exception when there is none.
std::unique_ptr<WindowSystem> OpenPlatformWindowSystem();

// A canvas that only measures text (TextExtent); what is drawn on it is thrown away.
std::unique_ptr<TCanvas> CreateMeasureCanvas();
