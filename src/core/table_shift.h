// The scrambling of embedded tables: stored = real + Offset + (n mod ModulusN) + (i mod ModulusI),
// modulo 65536, with n the number of code units after the byte-order mark and i a unit's 1-based
// position after it. Shared by the build-time packer and LoadResourceText.
#pragma once

namespace kv::table_shift {
inline constexpr unsigned Offset = 0x2E1;
inline constexpr unsigned ModulusN = 97;
inline constexpr unsigned ModulusI = 13;
} // namespace kv::table_shift
