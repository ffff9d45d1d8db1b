// Whether Qt can open a window here, decided from the environment before Qt is
// started, so that a start without a graphical session ends with a plain message
// instead of Qt's abort.
#pragma once

#include <functional>
#include <string_view>

#include "engine/translate.h"

namespace sweepkin {

// Looks up an environment variable; nullptr when it is not set.
using EnvLookup = std::function<const char*(const char*)>;

// True when QT_QPA_PLATFORM names a platform that needs no display server, or when
// the display server that the platform (by default X11 or Wayland) needs is named
// by DISPLAY or WAYLAND_DISPLAY.
bool CanOpenDisplay(const EnvLookup& env);

// In English; shown through TranslatedText("Wizard", kNoDisplayMessage).
inline constexpr std::string_view kNoDisplayMessage =
    SWEEPKIN_TEXT("Wizard",
                  "sweepkin: needs a graphical session (X11 or Wayland); without one, run it "
                  "under Xvfb: xvfb-run -a sweepkin");

}  // namespace sweepkin
