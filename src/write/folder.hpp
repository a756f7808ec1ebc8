#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "kit/package.hpp"

namespace dravochk {

// Writes `files` as the folder `out`. The folder is claimed first: created (which fails when it
// is there already) and locked for the whole write, so that a second run on the same folder at
// the same time fails at once instead of mixing its files with these. A folder that is there
// already is taken only when it is empty and no other run holds it: files of an earlier run
// would mix with these. The files are written into a new folder beside `out` and moved into it
// once every one is whole, so a failure part way leaves nothing behind (a folder this call
// created is removed again) and the same command can simply be run again. The lock is a file
// inside the folder, locked with the system's own lock (flock; on Windows, opened without
// sharing), which goes with the process that held it: a run that was killed leaves no lock that
// holds, only a lock file the next run takes over and removes. The reason when it fails, empty
// when it did not.
std::string write_folder(const std::filesystem::path& out, const std::vector<PackageFile>& files);

// Why write_folder() would refuse `out` as it is now, before the work of making the files: it
// is there and holds something (a lock file left by a run that was killed does not count).
// Empty when it would not; the claim itself is taken when the folder is written.
std::string folder_refusal(const std::filesystem::path& out);

// Writes the file `out` with `bytes` the same way: a new file beside it, renamed to `out` once
// complete. A file that is there already is replaced only when `replace` is set; otherwise it is
// left as it was and the write fails, even when another program creates it meanwhile.
std::string write_whole_file(const std::filesystem::path& out, std::string_view bytes,
                             bool replace);

} // namespace dravochk
