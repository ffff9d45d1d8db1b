// The walk's pending folders and its read-ahead, an internal part of walk.cpp (not
// for engine.h). How the pieces fit:
//
//   PendingDirs    the stack of folders found but not yet walked; once the walk has
//                  a subfolder it starts a second thread, the worker, that opens,
//                  lists and stats the folders whose turn comes soon into Slots,
//                  stats a SharedRun of the walk's own folder from its back end, and
//                  drains the LateCloser; below the folder the walk hands over and
//                  the next few on the stack, the worker reads subfolders early, in
//                  the walk's order, those the handler's MayReadAhead allows, before
//                  they are even pushed
//   Slot           one folder read ahead: Free -> Working (the worker reads it) ->
//                  Ready -> Taken (its turn came, the walk hands its entries over)
//                  -> Free; a Ready slot may go back to Working to read on, or be
//                  given up for a folder whose turn comes sooner
//   SharedRun      a run of the walk's folder, statted from both ends at once
//   LateCloser     a single-producer, single-consumer ring of handles to close
//   BriefMutex     a spin-then-futex lock, behind which most shared members sit
//
// "The walk" is the thread that called WalkTree and runs the handler; "the worker"
// is the second thread. Beside each shared member: which lock or thread guards it.
// The walk calls only PendingDirs' public members, the slot's results and the run's
// names; the rest is the worker's protocol.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/file_system.h"
#include "engine/walk.h"

namespace sweepkin {

// Tells the processor this thread waits awake for another.
inline void CpuPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// A spin-then-futex lock. It is held for a few hundred nanoseconds at a time by each
// thread: waiting awake for it costs less than sleeping in the kernel and being
// woken, which std::mutex does at the first contention.
class BriefMutex {
  public:
    // A thousand pauses last a few to a few dozen microseconds, by the processor: far
    // beyond the lock's hold time, so a thread sleeps only when the holder has lost
    // its processor.
    static constexpr int kSpinsBeforeSleeping = 1000;

    void lock() {
        for (int spin = 0; spin < kSpinsBeforeSleeping; ++spin) {
            int unlocked = kUnlocked;
            if (state_.load(std::memory_order_relaxed) == kUnlocked &&
                state_.compare_exchange_weak(unlocked, kLocked, std::memory_order_acquire))
                return;
            CpuPause();
        }
        while (state_.exchange(kLockedAndWaited, std::memory_order_acquire) != kUnlocked)
            state_.wait(kLockedAndWaited, std::memory_order_relaxed);
    }
    bool try_lock() {
        int unlocked = kUnlocked;
        return state_.compare_exchange_strong(unlocked, kLocked, std::memory_order_acquire);
    }
    void unlock() {
        if (state_.exchange(kUnlocked, std::memory_order_release) == kLockedAndWaited)
            state_.notify_one();
    }

  private:
    static constexpr int kUnlocked = 0;
    static constexpr int kLocked = 1;
    static constexpr int kLockedAndWaited = 2;
    std::atomic<int> state_{kUnlocked};
};

// Folder handles the walk is done with. Closing one costs about as much as a stat,
// so while the worker runs, it closes them: a single-producer (the walk),
// single-consumer (the worker, or the walk once the worker has ended) ring, and the
// walk closes a handle itself when the ring is full.
class LateCloser {
  public:
    // Twice the open ancestors the walk may drop at once; the worker drains the ring
    // between two folders.
    static constexpr std::size_t kMax = 64;

    LateCloser() = default;
    ~LateCloser() { CloseQueued(); }

    LateCloser(const LateCloser&) = delete;
    LateCloser& operator=(const LateCloser&) = delete;

    // The walk, before the worker starts.
    void Queue() { queue_ = true; }

    // The walk.
    void Close(OpenDir dir) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (!queue_ || tail - head_.load(std::memory_order_acquire) == kMax) {
            dir.Reset();
            return;
        }
        queued_[tail % kMax] = std::move(dir);
        tail_.store(tail + 1, std::memory_order_release);
    }

    // The worker, or the walk once the worker has ended.
    void CloseQueued() {
        std::size_t head = head_.load(std::memory_order_relaxed);
        const std::size_t tail = tail_.load(std::memory_order_acquire);
        if (head == tail) return;
        for (; head != tail; ++head) queued_[head % kMax].Reset();
        head_.store(head, std::memory_order_release);
    }

    // Either thread: a hint.
    bool Waiting() const {
        return head_.load(std::memory_order_relaxed) != tail_.load(std::memory_order_relaxed);
    }

  private:
    bool queue_ = false;  // the walk's
    // Entries from head_ to tail_ belong to the consumer, the others to the producer.
    OpenDir queued_[kMax];
    std::atomic<std::size_t> head_{0};  // written by the consumer
    std::atomic<std::size_t> tail_{0};  // written by the producer
};

// An entry listed and statted ahead of its turn.
struct Listed {
    EntryStat stat;
    std::error_code error;  // of the stat; the stat is unset when there is one
    std::uint32_t nameAt = 0;
    std::uint16_t nameLength = 0;
    bool early = false;  // a subfolder the handler lets the worker read before its turn
    int earlySlot = -1;  // where it was read early, while not yet pushed (PendingDirs' lock)
};

// Entries of one folder in listing order, their names end to end in one buffer;
// both buffers are allocated once and reused.
template <std::size_t MaxEntries, std::size_t NameBytes>
struct ListedNames {
    static constexpr std::size_t kMaxEntries = MaxEntries;
    static constexpr std::size_t kLongestName = 256;  // NAME_MAX and its NUL

    std::vector<Listed> entries;
    std::unique_ptr<char[]> names;
    std::size_t namesUsed = 0;

    void AllocateNames() {
        entries.reserve(MaxEntries);
        names.reset(new char[NameBytes]);
    }
    void ClearNames() {
        entries.clear();
        namesUsed = 0;
    }
    bool Full() const {
        return entries.size() == MaxEntries || namesUsed + kLongestName > NameBytes;
    }
    Listed& Add(std::string_view name) {
        Listed& listed = entries.emplace_back();
        listed.nameAt = static_cast<std::uint32_t>(namesUsed);
        listed.nameLength = static_cast<std::uint16_t>(name.size());
        std::memcpy(names.get() + namesUsed, name.data(), name.size());
        namesUsed += name.size();
        names[namesUsed++] = '\0';
        return listed;
    }
    // NUL-terminated behind the view.
    std::string_view NameOf(const Listed& listed) const {
        return {names.get() + listed.nameAt, listed.nameLength};
    }
};

// One folder listed ahead of its turn: its handle, and its first entries statted,
// in listing order. The rest of its listing, if any, goes on from `batch`.
// A folder holds at most 256 entries read ahead, so that a huge folder costs no
// more than a small one; the walk lists the rest itself.
//
// `state` and `item` are guarded by PendingDirs' lock; the rest belongs to the worker
// while the slot is Working and to the walk once it is Taken.
struct Slot : ListedNames<256, 16 * 1024> {
    enum State : std::uint8_t {
        Free,     // unused
        Working,  // the worker reads it
        Ready,    // read ahead (all or part way), waiting for its turn
        Taken,    // its turn came: the walk hands its entries over
    };

    static constexpr std::size_t kBatchBytes = 8 * 1024;

    // Where a slot's folder stands when it is not on the pending list.
    static constexpr int kTurnCame = -1;  // the walk has it, or is about to
    static constexpr int kEarly = -2;     // read early, before the walk pushed it
    static constexpr int kDropped = -3;   // read early and not pushed: freed once read

    State state = Free;
    int item = kTurnCame;            // its place on the pending list, or one of the above
    bool started = false;            // false: nothing was done, the walk does it all
    std::uint16_t earlyEntries = 0;  // of its entries, those marked early
    // The lock's: the entry before which all its early entries, and all theirs, are
    // claimed (the worker claims the last first); set once it is first Ready.
    int earlyNext = -1;
    bool earlyFrom = false;             // the lock's: earlyNext is set
    std::atomic<bool> handOver{false};  // its turn came while it was Working
    std::atomic<bool> readDone{false};  // the worker is done reading it
    std::error_code openError;
    OpenDir dir;
    ListStep last = ListStep::End;  // Entry: the listing goes on from batch
    DirBatch batch;

    // Moves the slot on; a debug build checks the move is one the protocol makes.
    void MoveTo(State next);
    void Allocate();
    // Closes what is left open and forgets what was read.
    void Reset();
    // Read ahead part way, not full and waiting for its turn: reading may go on.
    bool Resumable() const {
        return state == Ready && item >= 0 && started && !openError && last == ListStep::Entry &&
               !Full();
    }
};

// A run of entries of the folder the walk is on, listed by the walk and statted from
// both ends: the walk from the front in its order, the worker from the back, until
// they meet. Each entry is claimed once, by whichever thread comes first, through
// its state; an entry's stat belongs to the thread that claimed it.
struct SharedRun : ListedNames<1024, 32 * 1024> {
    // Unclaimed, claimed by the walk, claimed by the worker, statted by it.
    enum State : std::uint8_t { Open, Walk, Helper, Statted };

    // Fewer entries than this are not worth stopping the worker's reading ahead for;
    // while it waits awake for work, two are.
    static constexpr std::size_t kLeast = 16;
    static constexpr std::size_t kLeastWhenIdle = 2;

    std::unique_ptr<std::atomic<std::uint8_t>[]> states;
    DirHandle dir;  // the walk's folder, borrowed; set before each offer

    void Allocate();
};

// The directories found but not yet walked, as paths relative to the root, each
// ending in kPathSeparator, and the worker that reads ahead the ones whose turn comes
// soonest while the handler works, and shares the statting of a large folder's
// entries with the walk. The list is a stack: all paths live end to end in one
// buffer, so pushing and popping allocate nothing once the buffer has grown. A
// folder is pushed only after the handler answered for its own entry, so a skipped
// folder is never read ahead.
class PendingDirs {
  public:
    // At most this many folders are held read ahead, whatever the tree's shape.
    static constexpr int kSlots = 128;
    // Early reads go below the folder handed over and the next few on the list.
    static constexpr int kEarlyRoots = 4;

    // `rootPath` and `rootStat` are the walk's, `handler` answers MayReadAhead.
    PendingDirs(FileSystem& fs, DirHandle root, std::string_view rootPath,
                const EntryStat& rootStat, const WalkHandler& handler, bool readAhead);
    ~PendingDirs();

    PendingDirs(const PendingDirs&) = delete;
    PendingDirs& operator=(const PendingDirs&) = delete;

    LateCloser& Closer() { return closer_; }

    bool Empty() const { return starts_.empty(); }
    std::size_t Size() const { return starts_.size(); }

    void PushRoot();
    void Push(std::string_view parent, std::string_view name);

    // Takes the next folder off the list; the folder's slot when it was read
    // ahead, else nullptr. The slot's handle is the walk's to take.
    Slot* PopInto(std::string& path);
    // The walk hands over the entries of `slot`, the folder `relative`: from now on
    // until EndHandOver, the worker may read its subfolders early, and theirs. False
    // when it has none to read.
    bool BeginHandOver(Slot& slot, std::string_view relative);
    // The walk hands over the slot's entry `i` next (after BeginHandOver returned
    // true); a Push during its handing over takes the folder's early read.
    void HandingOver(int i) { handing_.store(i, std::memory_order_relaxed); }
    // The entries are handed over; a subfolder read early and not pushed is dropped
    // with the slot.
    void EndHandOver();
    // The walk is done with a slot it took.
    void Release(Slot& slot);

    // Whether a worker runs that can share the statting of a folder.
    bool Sharing() const { return slots_ != nullptr; }
    // Whether a run of `entries` is worth offering to the worker now: a small run only
    // while that thread waits awake for work, as an offer stops its reading ahead
    // part way.
    bool WorthOffering(std::size_t entries) const {
        return entries >= SharedRun::kLeast ||
               (entries >= SharedRun::kLeastWhenIdle && idle_.load(std::memory_order_relaxed));
    }
    // The walk's run of entries; filled while it is not offered.
    SharedRun& Run() {
        run_.Allocate();
        return run_;
    }
    // Offers the filled run of entries of `dir` to the worker.
    void Offer(DirHandle dir);
    // Whether the walk stats entry `i` of the offered run itself; if not, it waits
    // until the worker has.
    bool ClaimOwn(std::size_t i);
    // Takes the run back: the worker has left it when this returns.
    void Withdraw();

  private:
    // The worker stops within one listing call and one stat of a hand-over: these
    // pauses outlast both served from the cache several times over, and one that has
    // to wait for the disk is worth a sleep.
    static constexpr int kHandOverSpins = 4000;
    // The worker has claimed the entry the walk wants and is within one stat of it:
    // half a hand-over's wait, as no listing call comes first.
    static constexpr int kStatWaitSpins = 2000;
    // Waking a sleeping thread costs about as much as reading a small folder, so the
    // worker waits awake that long for the next folder before it sleeps, checking the
    // clock every few dozen pauses.
    static constexpr std::chrono::microseconds kAwakeForWork{50};
    static constexpr int kPausesPerClockCheck = 64;

    void StartReadingAhead();
    void WakeWorker();
    void Help();
    void ReadAhead();
    bool AwaitChange(std::uint32_t seen);
    Slot* Claim();
    bool SoonerPushed() const;
    void PathOf(int item, std::string& path) const;
    Slot* ClaimEarly(std::string& relative);
    Slot* ClaimEarlyBelow(Slot& parent, int after, std::string& relative);
    int FreeSlotFor(int item);
    void Drop(Slot& slot);
    void DropEarly(Slot& parent);
    void Read(const std::string& relative, Slot& slot);

    FileSystem& fs_;
    DirHandle root_;  // borrowed from the walk
    std::string_view rootPath_;
    const EntryStat& rootStat_;
    const WalkHandler& handler_;
    std::string earlyDirectory_;  // the worker's: the full path of the folder it reads
    bool readAhead_;              // the walk's: start the worker with the first subfolder
    LateCloser closer_;           // its own protocol
    // The stack, written by the walk under mutex_ (once the worker runs); the worker
    // reads it under mutex_ and writes slotOf_'s entries under mutex_.
    std::string paths_;
    std::vector<std::size_t> starts_;
    std::vector<int> slotOf_;  // each folder's slot, -1 for none

    std::unique_ptr<Slot[]> slots_;  // set before the worker starts; null: nothing is read ahead
    BriefMutex mutex_;
    std::condition_variable_any workToDo_;   // with mutex_: the worker sleeps on it
    std::condition_variable_any slotReady_;  // with mutex_: the walk waits for a hand-over
    std::condition_variable_any runLeft_;    // with mutex_: the walk waits for the run back
    bool workerIdle_ = false;                // mutex_: the worker sleeps on workToDo_
    bool workerInRun_ = false;               // mutex_: the worker stats the offered run
    // Pushes, releases and offers, changed under mutex_; the worker waiting awake
    // reads it without.
    std::atomic<std::uint32_t> changes_{0};
    std::atomic<bool> stop_{false};         // set under mutex_ by the walk, read anywhere
    std::atomic<bool> idle_{false};         // set by the worker while it waits awake: a hint
    SharedRun run_;                         // see SharedRun
    std::atomic<bool> runOffered_{false};   // set under mutex_ by the walk; a hint outside it
    std::atomic<std::uint32_t> offers_{0};  // counted under mutex_ by the walk
    std::uint32_t helped_ = 0;              // the worker's: the last offer it took up
    // Set by the walk, read by the worker for its guess whether a folder whose turn
    // comes sooner waits.
    std::atomic<std::uint32_t> pushes_{0};
    std::atomic<int> size_{0};  // of the list
    // The folder whose entries the walk hands over, while its subfolders may be
    // read early, and its path below the root (mutex_).
    Slot* current_ = nullptr;
    std::string currentPath_;
    bool noFreeSlot_ = false;  // the worker's, under mutex_: an early search ran out
    // The entry of current_ being handed over; the worker reads only later ones.
    std::atomic<int> handing_{-1};
    std::uint32_t claimedAt_ = 0;  // the worker's: pushes_ when the slot in hand was claimed
    int claimedItem_ = 0;          // the worker's: that slot's place on the list then
    std::thread worker_;           // the walk's
};

}  // namespace sweepkin
