// Random access to the bytes of a picture: a file read into memory, a pasted picture, the
// fuzz target's input. Format recognition, header reading and the decoders read through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t Size() const = 0;
    // Copies `count` bytes starting at `offset` into `out`. False when they are not all
    // there or cannot be read; `out` is then left in an unspecified state.
    virtual bool ReadAt(uint64_t offset, void* out, size_t count) = 0;
};

// The bytes of a buffer that the caller keeps alive.
class MemoryByteSource : public ByteSource {
public:
    MemoryByteSource(const void* data, size_t size) : m_data(static_cast<const unsigned char*>(data)), m_size(size) {}
    uint64_t Size() const override { return m_size; }
    bool ReadAt(uint64_t offset, void* out, size_t count) override;

private:
    const unsigned char* m_data;
    size_t m_size;
};

// All the bytes of `source`, for the decoders that need them in memory. False when they
// cannot be read or there are more than `maxBytes`; throws std::bad_alloc.
bool ReadWholeSource(ByteSource& source, uint64_t maxBytes, std::vector<unsigned char>& bytes);
