#pragma once

namespace kv::version {
// Filled from the CMake project version.
inline constexpr int Major = KAVIREL_VERSION_MAJOR;
inline constexpr int Minor = KAVIREL_VERSION_MINOR;
inline constexpr int Revision = KAVIREL_VERSION_PATCH;
} // namespace kv::version
