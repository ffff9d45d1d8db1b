// What the drive list offers alike on every system; the list itself is
// drive_list.cpp's (the mount table) or drive_list_win32.cpp's (the drive letters).
#include <array>

#include "config/drive_list.h"
#include "engine/human_size.h"
#include "engine/text.h"
#include "engine/translate.h"

namespace sweepkin {

std::string_view DriveTypeName(int type) {
    static constexpr std::array<const char*, 7> kNames = {
        SWEEPKIN_TEXT("DriveList", "(Unknown)"),   SWEEPKIN_TEXT("DriveList", "(Unexistent)"),
        SWEEPKIN_TEXT("DriveList", "(Removeble)"), SWEEPKIN_TEXT("DriveList", "(Fixed)"),
        SWEEPKIN_TEXT("DriveList", "(Network)"),   SWEEPKIN_TEXT("DriveList", "(CD-ROM)"),
        SWEEPKIN_TEXT("DriveList", "(RAM-Disk)")};
    return TranslatedText("DriveList", type >= 0 && type < static_cast<int>(kNames.size())
                                           ? kNames[type]
                                           : kNames[0]);
}

// Empty brackets say nothing, so a drive without a label shows its name alone.
std::string DriveEntryText(std::string_view name, int type, std::string_view source,
                           const std::function<std::string()>& label) {
    std::string text = Escaped(name);
    if (type == kDriveRemovable) return text;
    if (type == kDriveNetwork && !source.empty()) {
        text += ' ';
        AppendEscaped(text, source);
        return text;
    }
    const std::string shown = label();
    if (shown.empty()) return text;
    text += " [";
    AppendEscaped(text, shown);
    text += ']';
    return text;
}

std::optional<DriveSpace> QueryDriveSpace(const std::string& drive, FileSystem& fileSystem) {
    DriveSpace space;
    if (fileSystem.QuerySpace(drive, space)) return std::nullopt;
    return space;
}

std::string DriveInfoText(std::string_view entryText, int type,
                          const std::optional<DriveSpace>& space) {
    std::string text =
        FormatText(Translated("DriveList", "Drive %1 %2"), {entryText, DriveTypeName(type)});
    text += '\n';
    if (space) {
        // The exact KBytes first, as the summary counts them; the size people read
        // after them, inside the text so that a language can place it.
        const auto line = [&text](std::string_view pattern, std::int64_t kbytes) {
            text += FormatText(pattern, {std::to_string(kbytes), HumanSizeOfKBytes(kbytes)});
            text += '\n';
        };
        line(Translated("DriveList", "Total: %1 KBytes (%2)"), space->totalKBytes);
        line(Translated("DriveList", "Used: %1 KBytes (%2)"), space->usedKBytes);
        line(Translated("DriveList", "Free: %1 KBytes (%2)"), space->freeKBytes);
    }
    return text;
}

std::string EncodeMountPoint(std::string_view mountPoint) {
    std::string encoded;
    for (const char c : mountPoint) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte >= 0x7F || c == '\\' || c == '"' || c == '\'') {
            encoded += '\\';
            encoded += static_cast<char>('0' + (byte >> 6));
            encoded += static_cast<char>('0' + ((byte >> 3) & 7));
            encoded += static_cast<char>('0' + (byte & 7));
        } else {
            encoded += c;
        }
    }
    return encoded;
}

std::optional<std::string> DecodeMountPoint(std::string_view encoded) {
    std::string decoded;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '\\') {
            decoded += encoded[i];
            continue;
        }
        const auto octal = [](char c) { return c >= '0' && c <= '7'; };
        if (i + 3 >= encoded.size() || !octal(encoded[i + 1]) || encoded[i + 1] > '3' ||
            !octal(encoded[i + 2]) || !octal(encoded[i + 3])) {
            return std::nullopt;
        }
        decoded += static_cast<char>((encoded[i + 1] - '0') << 6 | (encoded[i + 2] - '0') << 3 |
                                     (encoded[i + 3] - '0'));
        i += 3;
    }
    return decoded;
}

}  // namespace sweepkin
