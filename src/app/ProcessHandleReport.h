#pragma once

// The resource-count report for memory diagnosis: "PROCESS_HANDLE_LOG<n>.txt"
// in a folder with the process's window-system object counts and its open
// handles (file descriptors). The report goes where the heap report goes
// (ProcessHeapReport.h): a new file, never one followed through a link.

#include <cstdint>
#include <string>

namespace orvia {

// The process's open file descriptors now; -1 when they cannot be counted.
int32_t OpenDescriptorCount();

// Writes the report as a new file "<folder>/PROCESS_HANDLE_LOG<counter>.txt"
// (never over one that is there) and answers its name, also when the file
// could not be made. The window system keeps no per-process object counts
// here, so both of those lines give 0; the handle line is left out when
// `handles` is below 0.
std::string WriteProcessHandleReport(const std::string& folder, int32_t counter, int32_t handles);

} // namespace orvia
