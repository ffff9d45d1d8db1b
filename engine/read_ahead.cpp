// The pending folders and the worker that reads them ahead (see read_ahead.h). The
// walk pushes and pops folders and takes the slots the worker filled; the worker
// claims the folder nearest the top of the stack that is not read ahead yet, reads
// it into a slot until its turn comes, and in between stats the back of a run the
// walk offers and closes the handles the walk is done with. Before all of these it
// reads early the subfolders of the folder the walk hands over, as their turns come
// before any folder's on the stack.
#include "engine/read_ahead.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <mutex>

namespace sweepkin {

void Slot::MoveTo([[maybe_unused]] State next) {
    // Free -> Working -> Ready -> Taken -> Free; a Ready slot may also be read on
    // (Working) or given up for a folder whose turn comes sooner (Free).
    assert((next == Working && (state == Free || state == Ready)) ||
           (next == Ready && state == Working) || (next == Taken && state == Ready) ||
           (next == Free && (state == Taken || state == Ready)));
    state = next;
}

void Slot::Allocate() {
    if (names) return;
    AllocateNames();
    batch.buffer.resize(kBatchBytes);
}

void Slot::Reset() {
    dir.Reset();
    started = false;
    earlyEntries = 0;
    earlyNext = -1;
    earlyFrom = false;
    openError.clear();
    last = ListStep::End;
    ClearNames();
    batch.filled = batch.offset = 0;
    batch.error.clear();
    handOver.store(false, std::memory_order_relaxed);
    readDone.store(false, std::memory_order_relaxed);
    item = kTurnCame;
}

void SharedRun::Allocate() {
    if (names) return;
    AllocateNames();
    states.reset(new std::atomic<std::uint8_t>[kMaxEntries]);
}

PendingDirs::PendingDirs(FileSystem& fs, DirHandle root, std::string_view rootPath,
                         const EntryStat& rootStat, const WalkHandler& handler, bool readAhead)
    : fs_(fs),
      root_(root),
      rootPath_(rootPath),
      rootStat_(rootStat),
      handler_(handler),
      readAhead_(readAhead) {
    starts_.reserve(kMaxPendingDirs + 1);
    slotOf_.reserve(kMaxPendingDirs + 1);
}

PendingDirs::~PendingDirs() {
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
        for (int i = 0; i < kSlots; ++i) slots_[i].Reset();
}

// Starts the worker; the walk goes on without it where it cannot start.
void PendingDirs::StartReadingAhead() {
    readAhead_ = false;
    try {
        slots_ = std::make_unique<Slot[]>(kSlots);
        worker_ = std::thread([this] { ReadAhead(); });
        closer_.Queue();
    } catch (...) {
        slots_.reset();
    }
}

// Under the lock, after a change the worker may wait for.
void PendingDirs::WakeWorker() {
    changes_.fetch_add(1, std::memory_order_release);
    if (workerIdle_) {
        workerIdle_ = false;
        workToDo_.notify_one();
    }
}

void PendingDirs::PushRoot() {
    starts_.push_back(paths_.size());
    slotOf_.push_back(-1);
}

void PendingDirs::Push(std::string_view parent, std::string_view name) {
    // Started with the first subfolder: a walk of one folder needs no thread.
    if (readAhead_) StartReadingAhead();
    std::unique_lock<BriefMutex> lock(mutex_, std::defer_lock);
    if (slots_) lock.lock();
    starts_.push_back(paths_.size());
    slotOf_.push_back(-1);
    paths_.append(parent).append(name).push_back(kPathSeparator);
    if (current_ != nullptr) {
        // The folder handed over now may have been read early.
        Listed& listed = current_->entries[handing_.load(std::memory_order_relaxed)];
        assert(current_->NameOf(listed) == name);
        if (const int early = listed.earlySlot; early >= 0) {
            listed.earlySlot = -1;
            slotOf_.back() = early;
            slots_[early].item = static_cast<int>(slotOf_.size()) - 1;
        }
    }
    pushes_.fetch_add(1, std::memory_order_relaxed);
    size_.store(static_cast<int>(slotOf_.size()), std::memory_order_relaxed);
    WakeWorker();
}

Slot* PendingDirs::PopInto(std::string& path) {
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
    assert(taken.state == Slot::Working || taken.state == Slot::Ready);
    taken.item = Slot::kTurnCame;
    if (taken.state == Slot::Working) {
        // Its turn came: the worker stops after the entry in hand.
        taken.handOver.store(true, std::memory_order_relaxed);
        lock.unlock();
        for (int spin = 0; spin < kHandOverSpins && !taken.readDone.load(std::memory_order_acquire);
             ++spin)
            CpuPause();
        lock.lock();
        slotReady_.wait(lock, [&taken] { return taken.state == Slot::Ready; });
    }
    taken.MoveTo(Slot::Taken);
    return &taken;
}

bool PendingDirs::BeginHandOver(Slot& slot, std::string_view relative) {
    if (slot.earlyEntries == 0) return false;
    const std::lock_guard<BriefMutex> lock(mutex_);
    current_ = &slot;
    currentPath_.assign(relative);
    handing_.store(-1, std::memory_order_relaxed);
    WakeWorker();
    return true;
}

void PendingDirs::EndHandOver() {
    const std::lock_guard<BriefMutex> lock(mutex_);
    current_ = nullptr;
}

// Under the lock: frees a slot read early for a folder that was not pushed, with
// what was read early below it, or has the worker free it once it has stopped
// reading it.
void PendingDirs::Drop(Slot& slot) {
    if (slot.state == Slot::Working) {
        slot.item = Slot::kDropped;
        slot.handOver.store(true, std::memory_order_relaxed);
        return;
    }
    DropEarly(slot);
    slot.Reset();
    slot.MoveTo(Slot::Free);
}

// Under the lock: drops the subfolders of `parent` read early and not pushed.
void PendingDirs::DropEarly(Slot& parent) {
    if (!parent.earlyFrom) return;
    for (Listed& listed : parent.entries)
        if (listed.earlySlot >= 0) {
            Drop(slots_[listed.earlySlot]);
            listed.earlySlot = -1;
        }
}

void PendingDirs::Release(Slot& slot) {
    const std::lock_guard<BriefMutex> lock(mutex_);
    DropEarly(slot);
    slot.Reset();
    slot.MoveTo(Slot::Free);
    WakeWorker();
}

void PendingDirs::Offer(DirHandle dir) {
    run_.dir = dir;
    for (std::size_t i = 0; i < run_.entries.size(); ++i)
        run_.states[i].store(SharedRun::Open, std::memory_order_relaxed);
    const std::lock_guard<BriefMutex> lock(mutex_);
    runOffered_.store(true, std::memory_order_relaxed);
    offers_.fetch_add(1, std::memory_order_relaxed);
    WakeWorker();
}

bool PendingDirs::ClaimOwn(std::size_t i) {
    std::uint8_t open = SharedRun::Open;
    if (run_.states[i].compare_exchange_strong(open, SharedRun::Walk, std::memory_order_acq_rel))
        return true;
    for (int spin = 0; spin < kStatWaitSpins; ++spin) {
        if (run_.states[i].load(std::memory_order_acquire) == SharedRun::Statted) return false;
        CpuPause();
    }
    std::uint8_t now;
    while ((now = run_.states[i].load(std::memory_order_acquire)) != SharedRun::Statted)
        run_.states[i].wait(now, std::memory_order_acquire);
    return false;
}

void PendingDirs::Withdraw() {
    std::unique_lock<BriefMutex> lock(mutex_);
    runOffered_.store(false, std::memory_order_relaxed);
    runLeft_.wait(lock, [this] { return !workerInRun_; });
}

// The worker: stats the offered run from its back until it meets the walk.
void PendingDirs::Help() {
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

// The worker: reads ahead the folder nearest the top of the list not yet read
// ahead, while a slot is free or holds a folder whose turn comes later.
void PendingDirs::ReadAhead() {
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
            slot = ClaimEarly(relative);
            if (slot == nullptr) slot = Claim();
            if (slot == nullptr) {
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
            // A folder read early comes before any on the list: no push stops it.
            claimedItem_ =
                slot->item == Slot::kEarly ? std::numeric_limits<int>::max() : slot->item;
            if (slot->item != Slot::kEarly) PathOf(slot->item, relative);
            lock.unlock();
            slot->Allocate();
            Read(relative, *slot);
            slot->readDone.store(true, std::memory_order_release);
            lock.lock();
            slot->MoveTo(Slot::Ready);
            if (!slot->earlyFrom) {
                slot->earlyFrom = true;
                slot->earlyNext = static_cast<int>(slot->entries.size()) - 1;
            }
            if (slot->item == Slot::kDropped) Drop(*slot);
            if (slot->item == Slot::kTurnCame) slotReady_.notify_one();
            slot = nullptr;
        }
    } catch (...) {
        // Out of memory: the walk goes on alone; a claimed folder is left to it.
        const std::lock_guard<BriefMutex> lock(mutex_);
        if (slot != nullptr) {
            slot->started = false;
            slot->dir.Reset();
            slot->MoveTo(Slot::Ready);
            if (slot->item == Slot::kDropped) Drop(*slot);
            if (slot->item == Slot::kTurnCame) slotReady_.notify_one();
        }
    }
}

// The worker, without the lock: waits awake a while for a change after `seen`;
// false when none came.
bool PendingDirs::AwaitChange(std::uint32_t seen) {
    const auto until = std::chrono::steady_clock::now() + kAwakeForWork;
    idle_.store(true, std::memory_order_relaxed);
    bool changed = true;
    while (changes_.load(std::memory_order_acquire) == seen) {
        if (stop_.load(std::memory_order_relaxed) || closer_.Waiting()) break;
        for (int i = 0; i < kPausesPerClockCheck; ++i) CpuPause();
        if (std::chrono::steady_clock::now() > until) {
            changed = false;
            break;
        }
    }
    idle_.store(false, std::memory_order_relaxed);
    return changed;
}

// The worker, under the lock: a slot for the topmost folder not read ahead or read
// ahead part way, or nullptr.
Slot* PendingDirs::Claim() {
    int item = -1;
    // The folder on top is the walk's next: reading it would mostly end in a
    // hand-over part way, so the walk reads it itself while the worker reads the one
    // after, unless no other is left. At most kSlots folders are read ahead, so one
    // of the top kSlots + 2 is not.
    const int size = static_cast<int>(slotOf_.size());
    for (int i = size - 2; i >= 0 && i >= size - kSlots - 2; --i) {
        if (slotOf_[i] < 0) {
            item = i;
            break;
        }
        if (Slot& slot = slots_[slotOf_[i]]; slot.Resumable()) {
            slot.MoveTo(Slot::Working);
            slot.readDone.store(false, std::memory_order_relaxed);
            return &slot;
        }
    }
    if (item < 0 && size > 0 && slotOf_[size - 1] < 0) item = size - 1;
    if (item < 0) return nullptr;
    const int free = FreeSlotFor(item);
    if (free < 0) return nullptr;
    Slot& slot = slots_[free];
    slot.MoveTo(Slot::Working);
    slot.item = item;
    slotOf_[item] = free;
    return &slot;
}

// The worker, under the lock: a slot for the next folder in the walk's order below
// the folder it hands over that the handler lets the worker read early, and its
// path in `relative`; or nullptr.
Slot* PendingDirs::ClaimEarly(std::string& relative) {
    noFreeSlot_ = false;
    if (current_ != nullptr) {
        relative.assign(currentPath_);
        if (Slot* found =
                ClaimEarlyBelow(*current_, handing_.load(std::memory_order_relaxed), relative))
            return found;
        if (noFreeSlot_) return nullptr;
    }
    // Then below the folders whose turn comes next, read ahead.
    const int size = static_cast<int>(slotOf_.size());
    for (int i = size - 1; i >= 0 && i >= size - kEarlyRoots; --i) {
        if (slotOf_[i] < 0) return nullptr;
        Slot& slot = slots_[slotOf_[i]];
        if (slot.state != Slot::Ready) return nullptr;
        PathOf(i, relative);
        if (Slot* found = ClaimEarlyBelow(slot, -1, relative)) return found;
        if (noFreeSlot_) return nullptr;
    }
    return nullptr;
}

// The worker, under the lock: the first folder in the walk's order among the
// subfolders of `parent` after its entry `after`, and below them, not read yet.
// Depth first, the last subfolder first, as the walk will go.
Slot* PendingDirs::ClaimEarlyBelow(Slot& parent, int after, std::string& relative) {
    const std::size_t length = relative.size();
    for (int i = parent.earlyNext; i > after; --i) {
        Listed& listed = parent.entries[i];
        if (listed.early) {
            relative.append(parent.NameOf(listed)).push_back(kPathSeparator);
            if (listed.earlySlot < 0) {
                // A free slot only: giving one up could drop the folders searched.
                const int free = FreeSlotFor(-1);
                if (free < 0) {
                    noFreeSlot_ = true;
                    return nullptr;
                }
                Slot& slot = slots_[free];
                slot.MoveTo(Slot::Working);
                slot.item = Slot::kEarly;
                listed.earlySlot = free;
                return &slot;
            }
            Slot& child = slots_[listed.earlySlot];
            if (Slot* found = ClaimEarlyBelow(child, -1, relative)) return found;
            if (noFreeSlot_) return nullptr;
            relative.resize(length);
        }
        // Everything from here on is claimed.
        if (i == parent.earlyNext) parent.earlyNext = i - 1;
    }
    return nullptr;
}

// The worker, under the lock: a free slot for the folder at `item` on the list,
// giving up the folder read ahead whose turn comes last where that comes after
// (never for an `item` of -1); -1 for none.
int PendingDirs::FreeSlotFor(int item) {
    int latest = -1;  // the Ready slot whose turn comes last
    for (int s = 0; s < kSlots; ++s) {
        if (slots_[s].state == Slot::Free) return s;
        if (slots_[s].state == Slot::Ready && slots_[s].item >= 0 &&
            (latest < 0 || slots_[s].item < slots_[latest].item))
            latest = s;
    }
    if (latest < 0 || slots_[latest].item > item) return -1;
    slotOf_[slots_[latest].item] = -1;
    DropEarly(slots_[latest]);
    slots_[latest].Reset();
    slots_[latest].MoveTo(Slot::Free);
    return latest;
}

// The worker: whether a folder was pushed since the slot in hand was claimed that
// leaves some other than the walk's next between the top and the slot's folder (a
// guess, without the lock).
bool PendingDirs::SoonerPushed() const {
    return pushes_.load(std::memory_order_relaxed) != claimedAt_ &&
           size_.load(std::memory_order_relaxed) - 2 > claimedItem_;
}

// Under the lock: the path of the folder at `item` on the list.
void PendingDirs::PathOf(int item, std::string& path) const {
    const std::size_t start = starts_[item];
    const std::size_t end =
        static_cast<std::size_t>(item) + 1 < starts_.size() ? starts_[item + 1] : paths_.size();
    path.assign(paths_, start, end - start);
}

// The worker: opens (unless it goes on from where it stopped), lists and stats
// `relative` into `slot` until its turn comes, the slot is full or the listing ends,
// or it stops part way for a shared run or a folder whose turn comes sooner.
void PendingDirs::Read(const std::string& relative, Slot& slot) {
    if (!slot.started) {
        slot.started = true;
        DirHandle opened;
        if ((slot.openError = fs_.OpenBeneath(root_, relative.c_str(), opened))) return;
        slot.dir = OpenDir(fs_, opened);
    }
    earlyDirectory_.assign(rootPath_).append(relative);
    const DirHandle dir = slot.dir.Get();
    std::string_view name;
    while (!slot.Full()) {
        if (stop_.load(std::memory_order_relaxed) || SoonerPushed() ||
            slot.handOver.load(std::memory_order_relaxed) ||
            (runOffered_.load(std::memory_order_relaxed) &&
             offers_.load(std::memory_order_relaxed) != helped_)) {
            slot.last = ListStep::Entry;
            return;
        }
        slot.last = fs_.NextName(dir, slot.batch, name);
        if (slot.last != ListStep::Entry) return;
        if (name == "." || name == "..") continue;
        Listed& listed = slot.Add(name);
        listed.error = fs_.Stat(dir, slot.NameOf(listed).data(), listed.stat);
        // A folder the walk would enter, unless the handler skips it for what it is.
        listed.early = !listed.error && listed.stat.type == EntryType::Directory &&
                       !listed.stat.mountPoint && SameMount(listed.stat, rootStat_) &&
                       handler_.MayReadAhead(earlyDirectory_, name, listed.stat);
        slot.earlyEntries += listed.early;
    }
    slot.last = ListStep::Entry;
}

}  // namespace sweepkin
