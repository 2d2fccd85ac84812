// Advice reaches exactly the whole pages inside the range: released pages read as zeros,
// pages the range covers only in part keep their bytes.
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/page_advice.h"

TEST(AdviseWholePages, ReleasesOnlyThePagesWhollyInside)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t size = 4 * page;
    void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    unsigned char* bytes = static_cast<unsigned char*>(mapped);
    std::memset(bytes, 0xAA, size);

    // From the middle of the first page to the middle of the last one.
    AdviseWholePages(bytes + page / 2, 3 * page, page, MADV_DONTNEED);
    EXPECT_EQ(bytes[0], 0xAA);
    EXPECT_EQ(bytes[page - 1], 0xAA);
    EXPECT_EQ(bytes[page], 0);
    EXPECT_EQ(bytes[3 * page - 1], 0);
    EXPECT_EQ(bytes[3 * page], 0xAA);
    EXPECT_EQ(bytes[size - 1], 0xAA);

    // A range inside one page releases nothing.
    std::memset(bytes, 0xAA, size);
    AdviseWholePages(bytes + 1, page - 2, page, MADV_DONTNEED);
    EXPECT_EQ(bytes[1], 0xAA);
    EXPECT_EQ(bytes[page / 2], 0xAA);
    munmap(mapped, size);
}
