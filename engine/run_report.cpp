#include "engine/run_report.h"

#include <limits>

namespace sweepkin {

void RunFailures::Add(FailureKind kind, std::string path, std::error_code cause) {
    switch (kind) {
        case FailureKind::Examine:
            unexamined += 1;
            break;
        case FailureKind::Enter:
            notEntered += 1;
            break;
        case FailureKind::Remove:
            notRemoved += 1;
            break;
    }
    if (first.size() < kSamplesKept) first.push_back({kind, std::move(path), cause});
}

std::int64_t SaturatingAdd(std::int64_t total, std::int64_t amount) {
    std::int64_t sum;
    if (__builtin_add_overflow(total, amount, &sum))
        return amount > 0 ? std::numeric_limits<std::int64_t>::max()
                          : std::numeric_limits<std::int64_t>::min();
    return sum;
}

std::optional<std::int64_t> MeasuredSpace::FreedKBytes() const {
    if (usedKBytesBefore < 0 || usedKBytesAfter < 0) return std::nullopt;
    const std::int64_t freed = usedKBytesBefore - usedKBytesAfter;
    return freed <= 0 || freed < noiseKBytes ? 0 : freed;
}

}  // namespace sweepkin
