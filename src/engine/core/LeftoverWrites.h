#pragma once
// A file rewritten whole goes through a temporary file beside it, named
// for the writing process, that is renamed into place once complete. A run
// killed mid-write leaves that temporary file behind, and no later run
// would ever rename or reuse it (another run has another process id).
#include <filesystem>
#include <string_view>

namespace cs {

// Whether the entry is such a left-over: its name holds `marker` (".bin.part")
// and it was last written long enough ago that no run still writes it; a
// younger one may be another run's, being written now.
bool isLeftoverWrite(const std::filesystem::directory_entry& entry, std::string_view marker);

// Removes the left-overs in the folder whose names hold `marker`. A folder
// that is missing or cannot be read is left as it is.
void removeLeftoverWrites(const std::filesystem::path& folder, std::string_view marker);

}  // namespace cs
