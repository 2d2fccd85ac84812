// Asking the system to back a large buffer with huge pages where it can: one page fault
// then maps 2 MB instead of 4 KB, which matters for buffers of tens of megabytes that are
// written once from start to end. Only a hint; nothing changes where it is not supported.
#pragma once

#include <cstddef>

void AdviseHugePages(const void* data, size_t bytes);
