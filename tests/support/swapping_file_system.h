// The system's file system with an attacker at one chosen step: just before the Nth
// call of a chosen kind (the Nth OpenBeneath, the Nth RemoveFile...) goes on, a
// chosen folder is renamed away and a symbolic link to a folder outside the drive
// takes its place. What the run does after that shows whether a swap between its
// listing and its change can steer it out of the drive.
#pragma once

#include <stdio.h>
#include <unistd.h>

#include <mutex>
#include <string>

#include "tests/support/forwarding_file_system.h"

namespace sweepkin::testing {

class SwappingFileSystem final : public ForwardingFileSystem {
  public:
    using ForwardingFileSystem::ForwardingFileSystem;

    // Before the `nth` call (from 1) of `call`, `folder` (a full path) goes to
    // `folder` + ".away" and becomes a link to `target`. Counting starts afresh.
    // Called between runs, never during one.
    void SwapAt(FsCall call, int nth, std::string folder, std::string target) {
        const std::lock_guard lock(mutex_);
        call_ = call;
        nth_ = nth;
        seen_ = 0;
        swapped_ = false;
        folder_ = std::move(folder);
        target_ = std::move(target);
    }

    bool Swapped() const {
        const std::lock_guard lock(mutex_);
        return swapped_;
    }
    std::string MovedTo() const { return folder_ + ".away"; }

    // Clears the attributes before a removal as Windows does, so that the step where
    // the mode is lifted can be raced where the system itself never lifts one.
    bool clearsAttributes = false;
    std::uint32_t AttributesClearedForRemoval() const override {
        return clearsAttributes ? ~std::uint32_t{0} : fs_.AttributesClearedForRemoval();
    }

  protected:
    // With the read-ahead on, the walk's thread and the read-ahead's both count: the
    // Nth call is the Nth either makes, and the thread that makes it swaps first.
    void Before(FsCall call) override {
        const std::lock_guard lock(mutex_);
        if (swapped_ || call != call_ || ++seen_ != nth_) return;
        // Nothing may throw through the engine: a swap that failed shows in Swapped().
        swapped_ = ::rename(folder_.c_str(), MovedTo().c_str()) == 0 &&
                   ::symlink(target_.c_str(), folder_.c_str()) == 0;
    }

  private:
    mutable std::mutex mutex_;  // guards all below
    FsCall call_ = FsCall::OpenBeneath;
    int nth_ = 0;
    int seen_ = 0;
    bool swapped_ = false;
    std::string folder_;
    std::string target_;
};

}  // namespace sweepkin::testing
