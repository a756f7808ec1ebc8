#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/package.hpp"

namespace dravochk {

// A zip archive of the files, stored without compression, modes kept.
std::string zip_archive(const std::vector<PackageFile>& files);

struct ZipEntry {
    std::string name; // as the archive names it, '/' between folders
    std::string bytes;
    bool executable = false; // a Unix mode with an execute bit, where the archive keeps modes
};

// The files of a zip archive whose entries are stored (not compressed), as zip_archive writes
// them; folders' own entries are left out. Each entry's name is checked to stay inside the folder
// it is unpacked into (no absolute name, no "..", no backslash) and its bytes against its CRC-32.
// Empty, with `error` set, for anything else.
std::vector<ZipEntry> read_stored_zip(std::string_view archive, std::string& error);

} // namespace dravochk
