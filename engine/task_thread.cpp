/*
 * Hands tasks from one caller to one worker through two counters: equal counts mean idle, started_
 * ahead of done_ means a task is pending. Start fills task_ and raises started_; Serve runs the
 * task, then copies that count to done_, which Wait looks for.
 */
#include "engine/task_thread.h"

#include <chrono>
#include <system_error>
#include <utility>

#include "engine/read_ahead.h"

namespace sweepkin {

TaskThread::~TaskThread() {
    if (!thread_.joinable()) return;
    Wait();
    // Set before started_ moves, whose release increment publishes it; otherwise the thread could
    // see the new count and run the old task_ again.
    stop_.store(true, std::memory_order_relaxed);
    // The thread checks the stop flag whenever it wakes for a task.
    started_.fetch_add(1, std::memory_order_release);
    started_.notify_one();
    thread_.join();
}

bool TaskThread::Start(std::function<void()> task) {
    Wait();
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { Serve(); });
        } catch (const std::system_error&) {
            // started_ has not moved, so a later Wait still returns at once.
            return false;
        }
    }
    task_ = std::move(task);
    started_.fetch_add(1, std::memory_order_release);
    started_.notify_one();
    return true;
}

bool TaskThread::AwaitAwake(const std::atomic<std::uint32_t>& value, std::uint32_t seen) {
    const auto until = std::chrono::steady_clock::now() + kAwake;
    while (value.load(std::memory_order_acquire) == seen) {
        for (int i = 0; i < kPausesPerClockCheck; ++i) CpuPause();
        if (std::chrono::steady_clock::now() > until) return false;
    }
    return true;
}

void TaskThread::Wait() {
    // Relaxed is enough, as only the calling side writes started_.
    const std::uint32_t started = started_.load(std::memory_order_relaxed);
    std::uint32_t done = done_.load(std::memory_order_acquire);
    // One task at a time: done_ moves only to started_.
    if (done == started || AwaitAwake(done_, done)) return;
    while ((done = done_.load(std::memory_order_acquire)) != started)
        done_.wait(done, std::memory_order_acquire);
}

void TaskThread::Serve() {
    // Begins at 0, not at started_, so a first task posted before this thread runs is still
    // noticed (1 against 0).
    std::uint32_t served = 0;
    for (;;) {
        if (!AwaitAwake(started_, served))
            while (started_.load(std::memory_order_acquire) == served)
                started_.wait(served, std::memory_order_acquire);
        served = started_.load(std::memory_order_acquire);
        if (stop_.load(std::memory_order_relaxed)) return;
        task_();
        done_.store(served, std::memory_order_release);
        done_.notify_one();
    }
}

}  // namespace sweepkin
