// The progress bar as the run's displays keep it: the position follows the run's
// percentage, and when the percentage outgrows the bar (the used-space estimate was
// low) the bar's maximum doubles, so the bar keeps moving instead of standing full.
// The position is kept whole even where a bar shows only what fits.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

namespace sweepkin {

class ProgressBar {
  public:
    explicit ProgressBar(int position = 0, int maximum = 100)
        : position_(position), maximum_(maximum) {}

    int Position() const { return position_; }
    int Maximum() const { return maximum_; }

    // Moves to `percent`; true when that doubled the maximum.
    bool MoveTo(int percent) {
        if (percent == position_) return false;
        position_ = percent;
        if (position_ <= maximum_) return false;
        maximum_ = maximum_ > INT_MAX / 2 ? INT_MAX : maximum_ * 2;
        return true;
    }
    void Step() { position_ = position_ == INT_MAX ? INT_MAX : position_ + 1; }
    void Fill() { position_ = maximum_; }

    // How full the bar looks, 0 to 100.
    int Percent() const {
        if (maximum_ <= 0) return 0;
        const std::int64_t percent = std::int64_t{position_} * 100 / maximum_;
        return static_cast<int>(std::clamp<std::int64_t>(percent, 0, 100));
    }

  private:
    int position_;
    int maximum_;
};

}  // namespace sweepkin
