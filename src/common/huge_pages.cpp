/*
 * Passes the whole 2 MB pages of a buffer to madvise as a huge-page hint where the system has one.
 */
#include "common/huge_pages.h"

#include <sys/mman.h>

#include "common/page_advice.h"

void AdviseHugePages(const void* data, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    AdviseWholePages(data, bytes, size_t(2) << 20, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}
