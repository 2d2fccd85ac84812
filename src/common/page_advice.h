// Advice to the system on the whole pages of a buffer (madvise), for the memory helpers.
#pragma once

#include <cstddef>

// Gives `advice` (an MADV_ value) for the whole pages of `pageSize` bytes that lie within
// [data, data + bytes); pages only partly inside are left alone. Only a hint: a refusal
// leaves the pages as they were.
void AdviseWholePages(const void* data, size_t bytes, size_t pageSize, int advice);
