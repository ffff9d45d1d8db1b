// TaskThread: a thread beside the caller's that does one task at a time for it, so
// that the caller goes on with its own work meanwhile and collects the outcome
// later. The run's main pass puts each removal there while the walk goes on.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace sweepkin {

class TaskThread {
  public:
    TaskThread() = default;
    // Waits for the task in hand, then ends the thread.
    ~TaskThread();

    TaskThread(const TaskThread&) = delete;
    TaskThread& operator=(const TaskThread&) = delete;

    // Starts `task` on the thread, once the task before it is done, the thread itself
    // at the first task; false when no thread could be had, the task then left undone
    // for the caller. The task throws nothing, and touches nothing the caller uses
    // until the caller has waited for it.
    bool Start(std::function<void()> task);
    // Until the task started last is done; at once when there is none.
    void Wait();

  private:
    // A removal takes the system tens of microseconds, and a walk that selects one
    // entry in fifty comes to the next within about a hundred. Each thread waits awake
    // that long for the other, the clock read every few dozen pauses (a pause lasts
    // from a few to a hundred cycles, by the processor), and sleeps only past it:
    // being woken costs about as much again as the removal.
    static constexpr auto kAwake = std::chrono::microseconds(200);
    static constexpr int kPausesPerClockCheck = 64;

    // Waits awake for `value` to move from `seen`, up to kAwake; false when it did not.
    static bool AwaitAwake(const std::atomic<std::uint32_t>& value, std::uint32_t seen);

    void Serve();

    // The caller's until started_ moves, then the thread's until done_ follows.
    std::function<void()> task_;
    std::atomic<std::uint32_t> started_{0};  // written by the caller
    std::atomic<std::uint32_t> done_{0};     // written by the thread
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace sweepkin
