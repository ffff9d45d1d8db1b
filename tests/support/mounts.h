// Mounts a test makes in a mount namespace of its own, undone whatever happens.
#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace sweepkin::testing {

// Moves the test's process into a mount namespace of its own whose mounts reach no
// other namespace; why that is not allowed here, empty when it went.
inline std::string EnterOwnMountNamespace() {
    if (::unshare(CLONE_NEWNS) != 0) return std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::strerror(errno);
    return {};
}

// Declared after the tree the mounts lie in, so that they go before it.
class Mounts {
  public:
    Mounts() = default;
    Mounts(const Mounts&) = delete;
    Mounts& operator=(const Mounts&) = delete;
    ~Mounts() {
        for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
            if (::umount2(it->c_str(), 0) != 0) ::umount2(it->c_str(), MNT_DETACH);
    }

    // Why the mount failed, empty when it succeeded.
    std::string Mount(const std::string& source, const std::string& target, const char* type,
                      unsigned long flags, const std::string& data) {
        if (::mount(source.c_str(), target.c_str(), type, flags,
                    data.empty() ? nullptr : data.c_str()) != 0)
            return std::strerror(errno);
        targets_.push_back(target);
        // Keep the test's mounts from showing up in other mount namespaces.
        ::mount(nullptr, target.c_str(), nullptr, MS_PRIVATE, nullptr);
        return {};
    }

    // A read-only bind mount of `source` at `target`, as Mount says.
    std::string BindReadOnly(const std::string& source, const std::string& target) {
        if (std::string why = Mount(source, target, nullptr, MS_BIND, ""); !why.empty()) return why;
        if (::mount(nullptr, target.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) !=
            0)
            return std::strerror(errno);
        return {};
    }

  private:
    std::vector<std::string> targets_;
};

}  // namespace sweepkin::testing
