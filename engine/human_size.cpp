#include "engine/human_size.h"

#include <array>
#include <limits>

#include "engine/translate.h"

namespace sweepkin {

std::string HumanSize(std::int64_t bytes) {
    if (bytes < 1024) {
        const std::int64_t shown = bytes < 0 ? 0 : bytes;
        return FormatText(shown == 1 ? Translated("Units", "%1 byte")
                                     : Translated("Units", "%1 bytes"),
                          {std::to_string(shown)});
    }
    const std::array units = {Translated("Units", "%1 KiB"), Translated("Units", "%1 MiB"),
                              Translated("Units", "%1 GiB"), Translated("Units", "%1 TiB"),
                              Translated("Units", "%1 PiB"), Translated("Units", "%1 EiB")};
    // Integers throughout: a double would round 9.95 either way.
    const auto value = static_cast<std::uint64_t>(bytes);
    std::size_t unit = 0;
    std::uint64_t scale = 1024;
    while (unit + 1 < units.size() && value / scale >= 1024) {
        scale *= 1024;
        ++unit;
    }
    // Tenths below 10 units, whole units from 10 on; rounding may carry into the next
    // unit ("1.0 MiB", not "1024 KiB").
    const std::uint64_t tenths = value / scale * 10 + (value % scale * 10 + scale / 2) / scale;
    const std::uint64_t whole = value / scale + (value % scale >= scale / 2 ? 1 : 0);
    std::string number;
    if (tenths < 100) {
        number = std::to_string(tenths / 10);
        number += Translated("Units", ".");
        number += static_cast<char>('0' + tenths % 10);
    } else if (whole >= 1024 && unit + 1 < units.size()) {
        ++unit;
        number = std::string("1") + std::string(Translated("Units", ".")) + "0";
    } else {
        number = std::to_string(whole);
    }
    return FormatText(units[unit], {number});
}

std::string HumanSizeOfKBytes(std::int64_t kbytes) {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    if (kbytes < 0) return HumanSize(0);
    return HumanSize(kbytes > kMost / 1024 ? kMost : kbytes * 1024);
}

}  // namespace sweepkin
