// Giving the memory of bytes that will not be read again back to the system before the
// buffer holding them is freed: a decoder that reads its input once, from start to end,
// then holds the compressed picture and the decoded one whole at the same time no longer.
#pragma once

#include <cstddef>

// The whole pages within [data, data + bytes) are given back; they read as zeros
// afterwards. Only a hint where the system does not support it.
void ReleaseWholePages(const void* data, size_t bytes);
