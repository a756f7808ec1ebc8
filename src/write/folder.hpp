#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "kit/package.hpp"

namespace dravochk {

// Writes `files` as the folder `out`, which must be absent or empty (files of an earlier run
// would mix with these). They are written into a new folder beside `out` and that is renamed
// into place once every file is whole, so a failure part way leaves nothing behind and the same
// command can simply be run again. The reason when it fails, empty when it did not.
std::string write_folder(const std::filesystem::path& out, const std::vector<PackageFile>& files);

// Replaces the file `out` with `bytes` the same way: a new file beside it, renamed over it once
// complete.
std::string write_whole_file(const std::filesystem::path& out, std::string_view bytes);

} // namespace dravochk
