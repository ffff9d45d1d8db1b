// The one owner of a Win32 HANDLE inside the engine's Windows code: it closes the
// handle when it goes, so no error path closes by hand. It is moved, never copied;
// Release() gives the handle up for a hand-over (into a DirHandle, or to the C
// runtime's descriptor of a log). Both "no handle" values the API returns, null and
// INVALID_HANDLE_VALUE, count as none.
#pragma once

#include <windows.h>

#include <utility>

namespace sweepkin {

class UniqueHandle {
  public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle) { Reset(handle); }
    ~UniqueHandle() { Reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    HANDLE Get() const { return handle_; }
    bool IsOpen() const { return handle_ != nullptr; }
    [[nodiscard]] HANDLE Release() { return std::exchange(handle_, nullptr); }
    void Reset(HANDLE handle = nullptr) {
        if (handle_ != nullptr) ::CloseHandle(handle_);
        handle_ = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
    }

  private:
    HANDLE handle_ = nullptr;
};

}  // namespace sweepkin
