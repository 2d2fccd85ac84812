/*
 * Gives back the whole pages of a byte range, with the system's page size asked only on the first
 * call.
 */
#include "picture/page_release.h"

#include <sys/mman.h>
#include <unistd.h>

#include "common/page_advice.h"

void ReleaseWholePages(const void* data, size_t bytes)
{
    static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    AdviseWholePages(data, bytes, page, MADV_DONTNEED);
}
