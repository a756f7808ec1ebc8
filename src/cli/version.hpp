#pragma once

// The one place the version is written: CMake reads it from here for the project, the package
// and the manual pages, and --version prints it.

namespace dravochk::cli {

inline constexpr const char* version = "1.0.0";
// The date of this version, as the manual pages give it.
inline constexpr const char* date = "2026-12-25";

// As LICENSE has them.
inline constexpr const char* copyright = "Copyright (c) 2026 The dravochk authors";
inline constexpr const char* licence = "License MIT: <https://opensource.org/licenses/MIT>.";

} // namespace dravochk::cli
