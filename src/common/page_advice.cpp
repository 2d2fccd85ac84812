/*
 * Rounds a buffer inward to whole pages and hands those pages to madvise.
 */
#include "common/page_advice.h"

#include <cstdint>

#include <sys/mman.h>

void AdviseWholePages(const void* data, size_t bytes, size_t pageSize, int advice)
{
    const uintptr_t page = pageSize;
    const uintptr_t start = reinterpret_cast<uintptr_t>(data);
    // The start rounds up and the end rounds down by masking, so pageSize must be a power of two.
    // For example, a 3 MB buffer at 1 MB with 2 MB pages yields only 2 MB to 4 MB.
    const uintptr_t first = (start + page - 1) & ~(page - 1);
    const uintptr_t last = (start + bytes) & ~(page - 1);
    if (data == nullptr || last <= first)
        return;
    // The pages are the caller's own memory.
    (void)madvise(reinterpret_cast<void*>(first), last - first, advice);
}
