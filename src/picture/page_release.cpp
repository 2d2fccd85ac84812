#include "picture/page_release.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

void ReleaseWholePages(const void* data, size_t bytes)
{
    static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = reinterpret_cast<uintptr_t>(data);
    const uintptr_t first = (start + page - 1) & ~(page - 1);
    const uintptr_t last = (start + bytes) & ~(page - 1);
    if (data == nullptr || last <= first)
        return;
    (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}
