// Large buffers: growable arrays of plain elements for the truth-table pass,
// whose arrays reach many megabytes on a large truth table.
#pragma once

#include "engine/Processor.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

namespace BoolOperate {
namespace detail {

/// \brief A block of \p bytes (a multiple of the page size) from the kernel,
/// holding a copy of the first \p keep bytes at \p from; with \p hugePages
/// asked to be backed by huge pages. Throws std::bad_alloc when refused.
void *MapBlock(size_t bytes, const void *from, size_t keep, bool hugePages);
/// \brief Grows a block of MapBlock to \p bytes, in place where it can.
void *RemapBlock(void *block, size_t oldBytes, size_t bytes, bool hugePages);
/// \brief Hands a block of MapBlock back.
void UnmapBlock(void *block, size_t bytes);

/// A growable array of plain elements. With EnginePaths::Remap, blocks of at
/// least EnginePaths::MapFrom bytes come straight from the kernel (asked to
/// be backed by huge pages with EnginePaths::HugePages) and grow in place:
/// memory once touched is neither copied nor handed back while the passes
/// run. On a large truth table the page faults of fresh memory would
/// otherwise cost more than the passes. Otherwise blocks come from malloc
/// and grow by realloc. Growing leaves the new elements uninitialised.
template <class T>
class LargeBuffer {
    static_assert(std::is_trivially_copyable_v<T>, "LargeBuffer holds plain elements");

public:
    LargeBuffer() = default;
    LargeBuffer(const LargeBuffer &) = delete;
    LargeBuffer &operator=(const LargeBuffer &) = delete;
    ~LargeBuffer() { Release(); }

    void swap(LargeBuffer &other) noexcept
    {
        std::swap(FData, other.FData);
        std::swap(FSize, other.FSize);
        std::swap(FCapacity, other.FCapacity);
        std::swap(FMappedBytes, other.FMappedBytes);
    }

    size_t size() const { return FSize; }
    T *data() { return FData; }
    T &operator[](size_t i) { return FData[i]; }
    const T &operator[](size_t i) const { return FData[i]; }

    void resize(size_t n)
    {
        reserve(n);
        FSize = n;
    }
    void assign(size_t n, const T &value)
    {
        resize(n);
        std::fill_n(FData, n, value);
    }
    void reserve(size_t n)
    {
        if (n <= FCapacity)
            return;
        n = std::max(n, FCapacity + FCapacity / 4);
        if (n > (std::numeric_limits<size_t>::max() - Huge) / sizeof(T))
            throw std::bad_alloc();
        const size_t bytes = n * sizeof(T);
        const EnginePaths &paths = CurrentPaths();
        if (FMappedBytes != 0 || (paths.Remap && bytes >= paths.MapFrom)) {
            /* whole huge pages, or whole pages for smaller blocks */
            const size_t unit = bytes >= Huge ? Huge : Page;
            const size_t rounded = (bytes + unit - 1) & ~(unit - 1);
            void *block = FMappedBytes != 0 ? RemapBlock(FData, FMappedBytes, rounded, paths.HugePages)
                                            : MapBlock(rounded, FData, FSize * sizeof(T), paths.HugePages);
            if (FMappedBytes == 0)
                std::free(FData);
            FData = static_cast<T *>(block);
            FCapacity = rounded / sizeof(T);
            FMappedBytes = rounded;
            return;
        }
        void *block = std::realloc(FData, bytes);
        if (block == nullptr)
            throw std::bad_alloc();
        FData = static_cast<T *>(block);
        FCapacity = n;
    }

private:
    static constexpr size_t Huge = size_t(1) << 21;
    static constexpr size_t Page = size_t(1) << 12;

    void Release()
    {
        if (FMappedBytes != 0)
            UnmapBlock(FData, FMappedBytes);
        else
            std::free(FData);
    }

    T *FData = nullptr;
    size_t FSize = 0;
    size_t FCapacity = 0;
    size_t FMappedBytes = 0; // 0: the block is from malloc
};

} // namespace detail
} // namespace BoolOperate
