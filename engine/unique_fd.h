// The one owner of a raw POSIX descriptor inside the engine's Linux file system: it
// closes the descriptor when it goes, so no error path closes by hand. It is moved,
// never copied; Release() gives the descriptor up for the one hand-over into a
// DirHandle, whose closing is the caller's (FileSystem::Close, OpenDir).
#pragma once

#include <unistd.h>

#include <utility>

namespace sweepkin {

class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    [[nodiscard]] int Release() { return std::exchange(fd_, -1); }
    // Closes what it holds and takes `fd` instead. The close's own failure is
    // dropped: for a descriptor only read through there is nothing it could lose.
    void Reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

    // Closes now, for a caller that wrote through the descriptor and must hear when
    // the close reports the write lost: ::close's result.
    int Close() { return ::close(Release()); }

  private:
    int fd_ = -1;
};

}  // namespace sweepkin
