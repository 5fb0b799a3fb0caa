#pragma once
// The program's title and version as the about box shows them.

namespace pixwright {

inline constexpr const char* kProgramTitle = "Pixwright";
inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 6;
inline constexpr int kVersionRevision = 0;

}  // namespace pixwright
