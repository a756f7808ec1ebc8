#pragma once

// The one place the version is written: CMake reads it from here for the project, the package
// and the manual pages, and --version prints it.

namespace dravochk::cli {

inline constexpr const char* version = "1.0.0";

} // namespace dravochk::cli
