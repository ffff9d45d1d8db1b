#include "engine/walk.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace sweepkin {
namespace {

// Tests run the engine once more with the read-ahead turned off, to compare.
bool ReadAheadAllowedHere() {
    const char* off = std::getenv("SWEEPKIN_NO_READAHEAD");
    return off == nullptr || *off == '\0';
}

// Tells the processor this thread waits awake for another.
inline void CpuPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// The read-ahead's lock, held for a few hundred nanoseconds at a time by each
// thread: waiting awake for it costs less than sleeping in the kernel and being
// woken, which std::mutex does at the first contention.
class BriefMutex {
  public:
    void lock() {
        for (int spin = 0; spin < 1000; ++spin) {
            int unlocked = 0;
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
// so while a second thread runs, that thread closes them: a queue of one writer (the
// walk) and one reader, and the walk closes a handle itself when the queue is full.
class LateCloser {
  public:
    static constexpr std::size_t kMax = 64;

    explicit LateCloser(FileSystem& fs) : fs_(fs) {}
    ~LateCloser() { CloseQueued(); }

    LateCloser(const LateCloser&) = delete;
    LateCloser& operator=(const LateCloser&) = delete;

    // From the walk's thread, before the second thread starts.
    void Queue() { queue_ = true; }

    // The walk's thread.
    void Close(DirHandle dir) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (!queue_ || tail - head_.load(std::memory_order_acquire) == kMax) {
            fs_.Close(dir);
            return;
        }
        queued_[tail % kMax] = dir;
        tail_.store(tail + 1, std::memory_order_release);
    }

    // The second thread, or the walk's once that has ended.
    void CloseQueued() {
        std::size_t head = head_.load(std::memory_order_relaxed);
        const std::size_t tail = tail_.load(std::memory_order_acquire);
        if (head == tail) return;
        for (; head != tail; ++head) fs_.Close(queued_[head % kMax]);
        head_.store(head, std::memory_order_release);
    }

    bool Waiting() const {
        return head_.load(std::memory_order_relaxed) != tail_.load(std::memory_order_relaxed);
    }

  private:
    FileSystem& fs_;
    bool queue_ = false;
    DirHandle queued_[kMax];
    std::atomic<std::size_t> head_{0};
    std::atomic<std::size_t> tail_{0};
};

// The open folders on the way from the root to the folder listed last, so that the
// next folder opens relative to its nearest open ancestor: one component at a time
// going down, whatever the depth, and never more than kMaxOpen descriptors.
class OpenAncestors {
  public:
    static constexpr std::size_t kMaxOpen = 32;

    OpenAncestors(FileSystem& fs, DirHandle root, LateCloser& closer)
        : fs_(fs), root_(root), closer_(closer) {
        open_.reserve(kMaxOpen + 1);
    }
    ~OpenAncestors() {
        for (const Ancestor& ancestor : open_) closer_.Close(ancestor.dir);
    }

    OpenAncestors(const OpenAncestors&) = delete;
    OpenAncestors& operator=(const OpenAncestors&) = delete;

    // Opens `relative` (a folder path below the root, ending in kPathSeparator); the ancestors
    // keep the handle, which stays open until the next Open.
    std::error_code Open(const std::string& relative, DirHandle& dir) {
        DropStrangers(relative);
        DirHandle base = root_;
        std::size_t from = 0;
        if (!open_.empty()) {
            base = open_.back().dir;
            from = open_.back().length;
        }
        if (const std::error_code error = fs_.OpenBeneath(base, relative.c_str() + from, dir))
            return error;
        Keep(relative, dir);
        return {};
    }

    // Takes over `dir`, opened elsewhere for `relative`, as if Open had opened it.
    void Adopt(const std::string& relative, DirHandle dir) {
        DropStrangers(relative);
        Keep(relative, dir);
    }

  private:
    struct Ancestor {
        std::size_t length;  // of its path, a prefix of path_
        DirHandle dir;
    };

    void DropStrangers(const std::string& relative) {
        while (!open_.empty() && !IsAncestor(open_.back().length, relative)) {
            closer_.Close(open_.back().dir);
            open_.pop_back();
        }
    }

    void Keep(const std::string& relative, DirHandle dir) {
        if (open_.size() == kMaxOpen) {
            closer_.Close(open_.front().dir);
            open_.erase(open_.begin());
        }
        open_.push_back({relative.size(), dir});
        path_.assign(relative);
    }

    bool IsAncestor(std::size_t length, const std::string& relative) const {
        return length <= relative.size() && relative.compare(0, length, path_, 0, length) == 0;
    }

    FileSystem& fs_;
    DirHandle root_;
    LateCloser& closer_;
    std::vector<Ancestor> open_;
    std::string path_;  // of the deepest open folder
};

// An entry listed and statted ahead of its turn.
struct Listed {
    EntryStat stat;
    std::error_code error;  // of the stat; the stat is unset when there is one
    std::uint32_t nameAt = 0;
    std::uint16_t nameLength = 0;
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
struct Slot : ListedNames<256, 16 * 1024> {
    // Free: unused; Working: being read ahead; Ready: read ahead, waiting for its
    // turn; Taken: its turn came, the walk hands its entries over.
    enum State : std::uint8_t { Free, Working, Ready, Taken };

    static constexpr std::size_t kBatchBytes = 8 * 1024;

    State state = Free;
    int item = -1;                      // its place on the pending list; -1 once its turn came
    bool started = false;               // false: nothing was done, the walk does it all
    std::atomic<bool> handOver{false};  // its turn came while it was Working
    std::atomic<bool> readDone{false};  // the second thread is done reading it
    std::error_code openError;
    DirHandle dir;
    ListStep last = ListStep::End;  // Entry: the listing goes on from batch
    DirBatch batch;

    void Allocate() {
        if (names) return;
        AllocateNames();
        batch.buffer.resize(kBatchBytes);
    }
    void Reset(FileSystem& fs) {
        if (dir.IsOpen()) fs.Close(dir);
        dir = {};
        started = false;
        openError.clear();
        last = ListStep::End;
        ClearNames();
        batch.filled = batch.offset = 0;
        batch.error.clear();
        handOver.store(false, std::memory_order_relaxed);
        readDone.store(false, std::memory_order_relaxed);
        item = -1;
    }
    // Read ahead part way, not full and waiting for its turn: reading may go on.
    bool Resumable() const {
        return state == Ready && item >= 0 && started && !openError && last == ListStep::Entry &&
               !Full();
    }
};

// A run of entries of the folder the walk is on, listed by the walk and statted from
// both ends: the walk from the front in its order, the second thread from the back,
// until they meet. Each entry is claimed once, by whichever thread comes first.
struct SharedRun : ListedNames<1024, 32 * 1024> {
    // Unclaimed, claimed by the walk, claimed by the second thread, statted by it.
    enum State : std::uint8_t { Open, Walk, Helper, Statted };

    // Fewer entries than this are not worth stopping the second thread's reading
    // ahead for; while it waits awake for work, two are.
    static constexpr std::size_t kLeast = 16;
    static constexpr std::size_t kLeastWhenIdle = 2;

    std::unique_ptr<std::atomic<std::uint8_t>[]> states;
    DirHandle dir;

    void Allocate() {
        if (names) return;
        AllocateNames();
        states.reset(new std::atomic<std::uint8_t>[kMaxEntries]);
    }
};

// The directories found but not yet walked, as paths relative to the root, each
// ending in kPathSeparator, and a second thread that opens, lists and stats the ones whose
// turn comes soonest while the handler works on the calling thread, and shares the
// statting of a large folder's entries with the walk. The list is a
// stack: all paths live end to end in one buffer, so pushing and popping allocate
// nothing once the buffer has grown. A folder is pushed only after the handler
// answered for its own entry, so a skipped folder is never read ahead.
class PendingDirs {
  public:
    // At most this many folders are held read ahead, whatever the tree's shape.
    static constexpr int kSlots = 128;

    PendingDirs(FileSystem& fs, DirHandle root, bool readAhead)
        : fs_(fs), root_(root), readAhead_(readAhead), closer_(fs) {
        starts_.reserve(kMaxPendingDirs + 1);
        slotOf_.reserve(kMaxPendingDirs + 1);
    }

    ~PendingDirs() {
        if (worker_.joinable()) {
            {
                const std::lock_guard<BriefMutex> lock(mutex_);
                stop_.store(true, std::memory_order_relaxed);
            }
            workToDo_.notify_one();
            worker_.join();
        }
        closer_.CloseQueued();
        if (slots_)
            for (int i = 0; i < kSlots; ++i) slots_[i].Reset(fs_);
    }

    PendingDirs(const PendingDirs&) = delete;
    PendingDirs& operator=(const PendingDirs&) = delete;

    // Starts the second thread; the walk goes on without it where it cannot start.
    void StartReadingAhead() {
        readAhead_ = false;
        try {
            slots_ = std::make_unique<Slot[]>(kSlots);
            worker_ = std::thread([this] { ReadAhead(); });
            closer_.Queue();
        } catch (...) {
            slots_.reset();
        }
    }

    LateCloser& Closer() { return closer_; }

    bool Empty() const { return starts_.empty(); }
    std::size_t Size() const { return starts_.size(); }

    void PushRoot() {
        starts_.push_back(paths_.size());
        slotOf_.push_back(-1);
    }

    void Push(std::string_view parent, std::string_view name) {
        // Started with the first subfolder: a walk of one folder needs no thread.
        if (readAhead_) StartReadingAhead();
        std::unique_lock<BriefMutex> lock(mutex_, std::defer_lock);
        if (slots_) lock.lock();
        starts_.push_back(paths_.size());
        slotOf_.push_back(-1);
        paths_.append(parent).append(name).push_back(kPathSeparator);
        pushes_.fetch_add(1, std::memory_order_relaxed);
        size_.store(static_cast<int>(slotOf_.size()), std::memory_order_relaxed);
        changes_.fetch_add(1, std::memory_order_release);
        if (workerIdle_) {
            workerIdle_ = false;
            workToDo_.notify_one();
        }
    }

    // Takes the next folder off the list; the folder's slot when it was read
    // ahead, else nullptr.
    Slot* PopInto(std::string& path) {
        std::unique_lock<BriefMutex> lock(mutex_, std::defer_lock);
        if (slots_) lock.lock();
        const std::size_t start = starts_.back();
        const int slot = slotOf_.back();
        starts_.pop_back();
        slotOf_.pop_back();
        size_.store(static_cast<int>(slotOf_.size()), std::memory_order_relaxed);
        path.assign(paths_, start);
        paths_.resize(start);
        if (slot < 0) return nullptr;
        Slot& taken = slots_[slot];
        taken.item = -1;
        if (taken.state == Slot::Working) {
            // Its turn came: the second thread stops after the entry in hand.
            taken.handOver.store(true, std::memory_order_relaxed);
            // It stops within one stat: waiting awake costs less than being woken.
            lock.unlock();
            for (int spin = 0; spin < 4000 && !taken.readDone.load(std::memory_order_acquire);
                 ++spin)
                CpuPause();
            lock.lock();
            slotReady_.wait(lock, [&taken] { return taken.state == Slot::Ready; });
        }
        taken.state = Slot::Taken;
        return &taken;
    }

    // The walk is done with a slot it took; its handle now belongs to the walk.
    void Release(Slot& slot) {
        const std::lock_guard<BriefMutex> lock(mutex_);
        slot.dir = {};
        slot.Reset(fs_);
        slot.state = Slot::Free;
        changes_.fetch_add(1, std::memory_order_release);
        if (workerIdle_) {
            workerIdle_ = false;
            workToDo_.notify_one();
        }
    }

    // Whether a second thread runs that can share the statting of a folder.
    bool Sharing() const { return slots_ != nullptr; }

    // Whether a run of `entries` is worth offering to the second thread now: a small
    // run only while that thread waits awake for work, as an offer stops its reading
    // ahead part way.
    bool WorthOffering(std::size_t entries) const {
        return entries >= SharedRun::kLeast ||
               (entries >= SharedRun::kLeastWhenIdle && idle_.load(std::memory_order_relaxed));
    }

    // The walk's run of entries; filled while it is not offered.
    SharedRun& Run() {
        run_.Allocate();
        return run_;
    }

    // Offers the filled run of entries of `dir` to the second thread.
    void Offer(DirHandle dir) {
        run_.dir = dir;
        for (std::size_t i = 0; i < run_.entries.size(); ++i)
            run_.states[i].store(SharedRun::Open, std::memory_order_relaxed);
        const std::lock_guard<BriefMutex> lock(mutex_);
        runOffered_.store(true, std::memory_order_relaxed);
        offers_.fetch_add(1, std::memory_order_relaxed);
        changes_.fetch_add(1, std::memory_order_release);
        if (workerIdle_) {
            workerIdle_ = false;
            workToDo_.notify_one();
        }
    }

    // Whether the walk stats entry `i` of the offered run itself; if not, it waits
    // until the second thread has.
    bool ClaimOwn(std::size_t i) {
        std::uint8_t open = SharedRun::Open;
        if (run_.states[i].compare_exchange_strong(open, SharedRun::Walk,
                                                   std::memory_order_acq_rel))
            return true;
        for (int spin = 0; spin < 2000; ++spin) {
            if (run_.states[i].load(std::memory_order_acquire) == SharedRun::Statted) return false;
            CpuPause();
        }
        std::uint8_t now;
        while ((now = run_.states[i].load(std::memory_order_acquire)) != SharedRun::Statted)
            run_.states[i].wait(now, std::memory_order_acquire);
        return false;
    }

    // Takes the run back: the second thread has left it when this returns.
    void Withdraw() {
        std::unique_lock<BriefMutex> lock(mutex_);
        runOffered_.store(false, std::memory_order_relaxed);
        runLeft_.wait(lock, [this] { return !workerInRun_; });
    }

  private:
    // The second thread: stats the offered run from its back until it meets the walk.
    void Help() {
        for (std::size_t i = run_.entries.size(); i-- > 0;) {
            if (!runOffered_.load(std::memory_order_relaxed)) return;
            std::uint8_t open = SharedRun::Open;
            if (!run_.states[i].compare_exchange_strong(open, SharedRun::Helper,
                                                        std::memory_order_acq_rel))
                return;
            Listed& listed = run_.entries[i];
            listed.error = fs_.Stat(run_.dir, run_.NameOf(listed).data(), listed.stat);
            run_.states[i].store(SharedRun::Statted, std::memory_order_release);
            run_.states[i].notify_one();
        }
    }

    // The second thread: reads ahead the folder nearest the top of the list not yet
    // read ahead, while a slot is free or holds a folder whose turn comes later.
    void ReadAhead() {
        std::string relative;
        Slot* slot = nullptr;
        try {
            std::unique_lock<BriefMutex> lock(mutex_);
            while (!stop_.load(std::memory_order_relaxed)) {
                // The folder in hand comes before the folders whose turn comes later.
                // Under the lock: an offer withdrawn before it was taken up is passed by.
                const std::uint32_t offers = offers_.load(std::memory_order_relaxed);
                const bool fresh = offers != helped_;
                helped_ = offers;
                if (fresh && runOffered_.load(std::memory_order_relaxed)) {
                    workerInRun_ = true;
                    lock.unlock();
                    Help();
                    lock.lock();
                    workerInRun_ = false;
                    runLeft_.notify_one();
                    continue;
                }
                if (closer_.Waiting()) {
                    lock.unlock();
                    closer_.CloseQueued();
                    lock.lock();
                    continue;
                }
                slot = Claim();
                if (slot == nullptr) {
                    // Waking a sleeping thread costs about as much as reading a small
                    // folder: wait a few microseconds awake for the next folder first.
                    const std::uint32_t seen = changes_.load(std::memory_order_relaxed);
                    lock.unlock();
                    const bool changed = AwaitChange(seen);
                    lock.lock();
                    // The stop is set under the lock: checked here, it cannot be missed.
                    if (changed || stop_.load(std::memory_order_relaxed) ||
                        changes_.load(std::memory_order_relaxed) != seen)
                        continue;
                    workerIdle_ = true;
                    workToDo_.wait(lock);
                    continue;
                }
                claimedAt_ = pushes_.load(std::memory_order_relaxed);
                claimedItem_ = slot->item;
                PathOf(slot->item, relative);
                lock.unlock();
                slot->Allocate();
                Read(relative, *slot);
                slot->readDone.store(true, std::memory_order_release);
                lock.lock();
                slot->state = Slot::Ready;
                if (slot->item < 0) slotReady_.notify_one();
                slot = nullptr;
            }
        } catch (...) {
            // Out of memory: the walk goes on alone; a claimed folder is left to it.
            const std::lock_guard<BriefMutex> lock(mutex_);
            if (slot != nullptr) {
                slot->started = false;
                if (slot->dir.IsOpen()) fs_.Close(slot->dir);
                slot->dir = {};
                slot->state = Slot::Ready;
                if (slot->item < 0) slotReady_.notify_one();
            }
        }
    }

    bool AwaitChange(std::uint32_t seen) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
        idle_.store(true, std::memory_order_relaxed);
        bool changed = true;
        while (changes_.load(std::memory_order_acquire) == seen) {
            if (stop_.load(std::memory_order_relaxed) || closer_.Waiting()) break;
            for (int i = 0; i < 64; ++i) CpuPause();
            if (std::chrono::steady_clock::now() > until) {
                changed = false;
                break;
            }
        }
        idle_.store(false, std::memory_order_relaxed);
        return changed;
    }

    // Under the lock: a slot for the topmost folder not read ahead or read ahead
    // part way, or nullptr.
    Slot* Claim() {
        int item = -1;
        // The folder on top is the walk's next: reading it would mostly end in a
        // hand-over part way, so the walk reads it itself while this thread reads
        // the one after, unless no other is left. At most kSlots folders are read
        // ahead, so one of the top kSlots + 2 is not.
        const int size = static_cast<int>(slotOf_.size());
        for (int i = size - 2; i >= 0 && i >= size - kSlots - 2; --i) {
            if (slotOf_[i] < 0) {
                item = i;
                break;
            }
            if (Slot& slot = slots_[slotOf_[i]]; slot.Resumable()) {
                slot.state = Slot::Working;
                slot.readDone.store(false, std::memory_order_relaxed);
                return &slot;
            }
        }
        if (item < 0 && size > 0 && slotOf_[size - 1] < 0) item = size - 1;
        if (item < 0) return nullptr;
        int free = -1;
        int latest = -1;  // the Ready slot whose turn comes last
        for (int s = 0; s < kSlots; ++s) {
            if (slots_[s].state == Slot::Free) {
                free = s;
                break;
            }
            if (slots_[s].state == Slot::Ready && slots_[s].item >= 0 &&
                (latest < 0 || slots_[s].item < slots_[latest].item))
                latest = s;
        }
        if (free < 0) {
            // All slots busy: give up the folder whose turn comes last for one whose
            // turn comes sooner.
            if (latest < 0 || slots_[latest].item > item) return nullptr;
            slotOf_[slots_[latest].item] = -1;
            slots_[latest].Reset(fs_);
            slots_[latest].state = Slot::Free;
            free = latest;
        }
        Slot& slot = slots_[free];
        slot.state = Slot::Working;
        slot.item = item;
        slotOf_[item] = free;
        return &slot;
    }

    // Whether a folder was pushed since the slot in hand was claimed that leaves some
    // other than the walk's next between the top and the slot's folder (a guess,
    // without the lock).
    bool SoonerPushed() const {
        return pushes_.load(std::memory_order_relaxed) != claimedAt_ &&
               size_.load(std::memory_order_relaxed) - 2 > claimedItem_;
    }

    // Under the lock: the path of the folder at `item` on the list.
    void PathOf(int item, std::string& path) const {
        const std::size_t start = starts_[item];
        const std::size_t end =
            static_cast<std::size_t>(item) + 1 < starts_.size() ? starts_[item + 1] : paths_.size();
        path.assign(paths_, start, end - start);
    }

    // Opens (unless it goes on from where it stopped), lists and stats `relative`
    // into `slot` until its turn comes, the slot is full or the listing ends, or it
    // stops part way for a shared run or a folder whose turn comes sooner.
    void Read(const std::string& relative, Slot& slot) {
        if (!slot.started) {
            slot.started = true;
            if ((slot.openError = fs_.OpenBeneath(root_, relative.c_str(), slot.dir))) return;
        }
        std::string_view name;
        while (!slot.Full()) {
            if (stop_.load(std::memory_order_relaxed) || SoonerPushed() ||
                slot.handOver.load(std::memory_order_relaxed) ||
                (runOffered_.load(std::memory_order_relaxed) &&
                 offers_.load(std::memory_order_relaxed) != helped_)) {
                slot.last = ListStep::Entry;
                return;
            }
            slot.last = fs_.NextName(slot.dir, slot.batch, name);
            if (slot.last != ListStep::Entry) return;
            if (name == "." || name == "..") continue;
            Listed& listed = slot.Add(name);
            listed.error = fs_.Stat(slot.dir, slot.NameOf(listed).data(), listed.stat);
        }
        slot.last = ListStep::Entry;
    }

    FileSystem& fs_;
    DirHandle root_;
    bool readAhead_;
    LateCloser closer_;
    std::string paths_;
    std::vector<std::size_t> starts_;
    std::vector<int> slotOf_;  // each folder's slot, -1 for none

    std::unique_ptr<Slot[]> slots_;  // null while nothing is read ahead
    BriefMutex mutex_;
    std::condition_variable_any workToDo_;
    std::condition_variable_any slotReady_;
    bool workerIdle_ = false;
    std::atomic<std::uint32_t> changes_{0};  // pushes and releases, for the waiting thread
    std::atomic<bool> stop_{false};
    std::atomic<bool> idle_{false};  // the second thread waits awake for work
    SharedRun run_;
    std::atomic<bool> runOffered_{false};
    // For the second thread's guess whether a folder whose turn comes sooner waits.
    std::atomic<std::uint32_t> pushes_{0};
    std::atomic<int> size_{0};     // of the list
    std::uint32_t claimedAt_ = 0;  // pushes_ when the slot in hand was claimed
    int claimedItem_ = 0;          // and its place on the list then
    std::atomic<std::uint32_t> offers_{0};
    std::uint32_t helped_ = 0;  // the second thread's: the last offer it took up
    bool workerInRun_ = false;
    std::condition_variable_any runLeft_;
    std::thread worker_;
};

// Hands over one entry; returns a WalkResult to end the walk with, or 1 to go on.
constexpr int kGoOn = 1;

WalkResult Walk(FileSystem& fs, DirHandle root, std::string_view rootPath, WalkHandler& handler,
                bool readAhead) {
    // A mount point is a stranger's root even where the system cannot flag it.
    EntryStat rootStat;
    if (const std::error_code error = fs.Stat(root, ".", rootStat)) {
        handler.Failed(rootPath, WalkFailure::Examine, error);
        return WalkDone;
    }

    PendingDirs pending(fs, root, readAhead);
    pending.PushRoot();
    std::string relative;
    std::string directory;
    directory.reserve(4096);
    DirBatch ownBatch;
    ownBatch.buffer.resize(64 * 1024);
    FoundEntry entry;
    OpenAncestors ancestors(fs, root, pending.Closer());

    // Hands over the entry `name` of `dir` whose stat (or its failure) is in entry.stat.
    const auto handOver = [&](std::string_view name, std::error_code statError) -> int {
        // An entry gone between the listing and the stat is nothing to hand over.
        if (statError) {
            if (!Gone(statError))
                handler.Failed(std::string(directory).append(name), WalkFailure::Examine,
                               statError);
            return kGoOn;
        }
        if (!SameMount(entry.stat, rootStat)) entry.stat.mountPoint = true;
        const bool isDirectory = entry.stat.type == EntryType::Directory;
        entry.name = name;
        entry.size = isDirectory ? 0 : entry.stat.size;
        entry.attributes = AttributesOf(entry.stat, name);

        const int answer = handler(directory, entry);
        if (answer == WalkSkipFolder) return kGoOn;
        if (answer != WalkGoOn) return WalkStopped;
        if (isDirectory && !entry.stat.mountPoint) {
            if (pending.Size() >= kMaxPendingDirs) return WalkListFull;
            pending.Push(relative, name);
        }
        return kGoOn;
    };

    while (!pending.Empty()) {
        Slot* ahead = pending.PopInto(relative);
        directory.assign(rootPath).append(relative);
        DirHandle dir;
        std::error_code openError;
        if (ahead != nullptr && ahead->started) {
            openError = ahead->openError;
            if (!openError) {
                dir = ahead->dir;
                ahead->dir = {};
                ancestors.Adopt(relative, dir);
            }
        } else {
            openError = ancestors.Open(relative, dir);
        }
        if (openError) {
            if (ahead != nullptr) pending.Release(*ahead);
            if (!Gone(openError)) handler.Failed(directory, WalkFailure::Enter, openError);
            continue;
        }
        entry.directory = dir;
        // The stat of an entry statted ahead of its turn.
        const auto statAhead = [&](const Listed& listed, std::string_view name) {
            entry.stat = listed.stat;
            // A second name of a file may have gone since: the link count is taken
            // again, as a walk without read-ahead would.
            if (!listed.error && entry.stat.links > 1 && entry.stat.type != EntryType::Directory)
                return fs.Stat(dir, name.data(), entry.stat);
            return listed.error;
        };

        DirBatch* batch = &ownBatch;
        ListStep step = ListStep::Entry;
        if (ahead != nullptr && ahead->started) {
            for (const Listed& listed : ahead->entries) {
                const std::string_view name = ahead->NameOf(listed);
                if (const int result = handOver(name, statAhead(listed, name)); result != kGoOn)
                    return static_cast<WalkResult>(result);
            }
            step = ahead->last;
            batch = &ahead->batch;
        } else {
            ownBatch.filled = ownBatch.offset = 0;
        }
        if (step == ListStep::Entry && pending.Sharing()) {
            // Listed in runs, each statted by both threads from its two ends.
            SharedRun& run = pending.Run();
            std::string_view name;
            while (step == ListStep::Entry) {
                run.ClearNames();
                while (!run.Full() && (step = fs.NextName(dir, *batch, name)) == ListStep::Entry)
                    if (name != "." && name != "..") run.Add(name);
                const bool shared = pending.WorthOffering(run.entries.size());
                if (shared) pending.Offer(dir);
                // The run is taken back however the walk leaves it.
                struct TakeBack {
                    PendingDirs* pending;
                    ~TakeBack() {
                        if (pending != nullptr) pending->Withdraw();
                    }
                } takeBack{shared ? &pending : nullptr};
                for (std::size_t i = 0; i < run.entries.size(); ++i) {
                    const std::string_view own = run.NameOf(run.entries[i]);
                    const std::error_code statError = !shared || pending.ClaimOwn(i)
                                                          ? fs.Stat(dir, own.data(), entry.stat)
                                                          : statAhead(run.entries[i], own);
                    if (const int result = handOver(own, statError); result != kGoOn)
                        return static_cast<WalkResult>(result);
                }
            }
        }
        if (step == ListStep::Entry) {
            std::string_view name;
            while ((step = fs.NextName(dir, *batch, name)) == ListStep::Entry) {
                if (name == "." || name == "..") continue;
                const std::error_code statError = fs.Stat(dir, name.data(), entry.stat);
                if (const int result = handOver(name, statError); result != kGoOn)
                    return static_cast<WalkResult>(result);
            }
        }
        if (step == ListStep::Failed) handler.Failed(directory, WalkFailure::List, batch->error);
        if (ahead != nullptr) pending.Release(*ahead);
    }
    return WalkDone;
}

}  // namespace

std::uint32_t AttributesOf(const EntryStat& stat, std::string_view name) {
    std::uint32_t attributes = 0;
    if (stat.readOnly) attributes |= kAttrReadOnly;
#ifndef _WIN32
    // Where the system keeps no hidden bit, a leading dot is what hides a name.
    if (name.front() == '.') attributes |= kAttrHidden;
#else
    (void)name;
#endif
    attributes |= stat.otherAttributes;
    if (stat.type == EntryType::Directory) attributes |= kAttrDirectory;
    return attributes;
}

WalkResult WalkTree(FileSystem& fs, DirHandle root, std::string_view rootPath, WalkHandler& handler,
                    ReadAhead readAhead) {
    const bool ahead =
        readAhead == ReadAhead::Allowed && fs.UsableFromTwoThreads() && ReadAheadAllowedHere();
    try {
        return Walk(fs, root, rootPath, handler, ahead);
    } catch (const std::bad_alloc&) {
        return WalkNoMemory;
    }
}

WalkResult WalkTree(FileSystem& fs, std::string_view rootPath, WalkHandler& handler,
                    ReadAhead readAhead) {
    DirHandle root;
    EntryStat stat;
    try {
        if (const std::error_code error = fs.OpenRoot(std::string(rootPath), root, stat)) {
            if (!Gone(error)) handler.Failed(rootPath, WalkFailure::Enter, error);
            return WalkDone;
        }
    } catch (const std::bad_alloc&) {
        return WalkNoMemory;
    }
    OpenDir closer(fs, root);
    return WalkTree(fs, root, rootPath, handler, readAhead);
}

}  // namespace sweepkin
