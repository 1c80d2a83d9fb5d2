#pragma once
// Process ids in the names of the files and folders a process leaves, so
// that a later run can tell which ones belong to processes that have ended.

namespace pictavo {

[[nodiscard]] long long ThisProcess();

// True unless the system says no process has this id (on Windows, where that
// is not asked, always true: nothing is taken for a dead process's).
[[nodiscard]] bool ProcessRuns(long long pid);

} // namespace pictavo
