// Sizes in the units people read: the summary and the report log count in KBytes,
// which tools rely on, and the pages add "(252 GiB)" beside them. Binary units with
// their IEC names, as the KBytes are 1024 bytes, and the decimal mark of the
// user's language.
#pragma once

#include <cstdint>
#include <string>

namespace sweepkin {

// `bytes` in the largest unit that keeps the number at 1 or more: "0 bytes",
// "512 bytes", "1.5 KiB", "12 MiB", "252 GiB"; one decimal below 10, none from 10 on,
// rounded to the nearest. A negative size is shown as 0 bytes.
std::string HumanSize(std::int64_t bytes);

// The same for a count of KBytes, as the drive's space and the run's notes give it;
// a count beyond what bytes can hold shows as the largest size, a negative one as 0.
std::string HumanSizeOfKBytes(std::int64_t kbytes);

}  // namespace sweepkin
