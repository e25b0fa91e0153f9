// The kernel's side of the large buffers: mapping, growing in place and
// handing back blocks. Only called where EnginePaths::Remap is on, which
// AvailablePaths() offers on Linux only.
#include "engine/LargeBuffer.h"

#include <cstring>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace BoolOperate {
namespace detail {

#if defined(__linux__) && defined(MREMAP_MAYMOVE)

namespace {

void *Advised(void *block, size_t bytes, bool hugePages)
{
    if (block == MAP_FAILED)
        throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    if (hugePages)
        madvise(block, bytes, MADV_HUGEPAGE);
#else
    (void)bytes;
    (void)hugePages;
#endif
    return block;
}

} // namespace

void *MapBlock(size_t bytes, const void *from, size_t keep, bool hugePages)
{
    void *block = Advised(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0), bytes,
                          hugePages);
    if (keep != 0)
        std::memcpy(block, from, keep);
    return block;
}

void *RemapBlock(void *block, size_t oldBytes, size_t bytes, bool hugePages)
{
    return Advised(mremap(block, oldBytes, bytes, MREMAP_MAYMOVE), bytes, hugePages);
}

void UnmapBlock(void *block, size_t bytes)
{
    munmap(block, bytes);
}

#else

void *MapBlock(size_t, const void *, size_t, bool)
{
    throw std::bad_alloc();
}

void *RemapBlock(void *, size_t, size_t, bool)
{
    throw std::bad_alloc();
}

void UnmapBlock(void *, size_t) {}

#endif

} // namespace detail
} // namespace BoolOperate
