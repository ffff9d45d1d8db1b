#include "app/display_check.h"

#include <string>

namespace sweepkin {
namespace {

bool IsSet(const EnvLookup& env, const char* name) {
    const char* value = env(name);
    return value != nullptr && *value != '\0';
}

// One entry of QT_QPA_PLATFORM, without its ":options".
bool PlatformUsable(std::string_view platform, const EnvLookup& env) {
    platform = platform.substr(0, platform.find(':'));
    if (platform == "xcb") return IsSet(env, "DISPLAY");
    if (platform.starts_with("wayland")) return IsSet(env, "WAYLAND_DISPLAY");
    // offscreen, minimal, vnc, eglfs, linuxfb: no display server needed.
    return !platform.empty();
}

}  // namespace

bool CanOpenDisplay(const EnvLookup& env) {
    const char* platforms = env("QT_QPA_PLATFORM");
    if (platforms == nullptr || *platforms == '\0')
        return IsSet(env, "DISPLAY") || IsSet(env, "WAYLAND_DISPLAY");
    // A list such as "wayland;xcb" is tried in order; one usable entry is enough.
    std::string_view rest = platforms;
    while (!rest.empty()) {
        const auto end = rest.find(';');
        if (PlatformUsable(rest.substr(0, end), env)) return true;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return false;
}

}  // namespace sweepkin
