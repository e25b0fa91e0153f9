// The engine's fast and plain paths one by one: the bit packing against
// worked examples and its own inverse, and the large buffers keeping their
// contents as they grow from malloc into mapped blocks and on.
#include "engine/BitOperations.h"
#include "engine/LargeBuffer.h"
#include "engine/Processor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace BoolOperate::detail;

/// The packing on one path: the plain loops, or the BMI2 instructions
/// where the processor has them.
class Packing : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (GetParam() && !AvailablePaths().Bmi2)
            GTEST_SKIP() << "this processor has no BMI2";
    }
    uint64_t Pack(uint64_t value, uint64_t mask) const { return Compress(value, mask, GetParam()); }
    uint64_t Spread(uint64_t packed, uint64_t mask) const { return Deposit(packed, mask, GetParam()); }
};

TEST_P(Packing, WorkedExamples)
{
    struct Case {
        uint64_t value, mask, packed;
    };
    const Case cases[] = {
        {0xD6, 0xF0, 0xD},                   // the high nibble
        {0xD6, 0xAA, 0x9},                   // bits 1, 3, 5, 7 of 1101 0110: 1, 0, 0, 1
        {0xD6, 0x55, 0xE},                   // bits 0, 2, 4, 6: 0, 1, 1, 1
        {0xFFFF, 0, 0},                      // no mask bit
        {0x8000000000000001ULL, 0x8000000000000001ULL, 0x3},
        {0x123456789ABCDEF0ULL, ~uint64_t(0), 0x123456789ABCDEF0ULL},
        {0x8000000000000000ULL, 0xF000000000000000ULL, 0x8},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Pack(c.value, c.mask), c.packed) << std::hex << c.value << " under " << c.mask;
        EXPECT_EQ(Spread(c.packed, c.mask), c.value & c.mask) << std::hex << c.packed << " over " << c.mask;
    }
}

TEST_P(Packing, SpreadUndoesPackOnRandomMasks)
{
    std::mt19937_64 rng(64);
    for (int i = 0; i < 20000; ++i) {
        const uint64_t mask = rng() & rng(); // about a quarter of the bits
        const uint64_t value = rng();
        const int bits = BitCount(mask);
        const uint64_t low = bits == 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
        const uint64_t packed = Pack(value, mask);
        ASSERT_EQ(packed & ~low, 0u) << "bits above the mask's count";
        ASSERT_EQ(Spread(packed, mask), value & mask);
        ASSERT_EQ(Pack(Spread(value, mask), mask), value & low);
    }
}

INSTANTIATE_TEST_SUITE_P(BitOperations, Packing, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Bmi2" : "Plain"; });

/// The large buffers on one memory path: malloc only, mapped blocks from one
/// page on, or mapped blocks with huge pages.
class Buffers : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        EnginePaths paths = CurrentPaths();
        paths.Remap = GetParam() >= 1;
        paths.HugePages = GetParam() == 2;
        paths.MapFrom = 4096;
        if ((paths.Remap && !AvailablePaths().Remap) || (paths.HugePages && !AvailablePaths().HugePages))
            GTEST_SKIP() << "this system does not map large buffers";
        FSaved = SetPaths(paths);
        FSet = true;
    }
    void TearDown() override
    {
        if (FSet)
            SetPaths(FSaved);
    }

private:
    EnginePaths FSaved;
    bool FSet = false;
};

TEST_P(Buffers, KeepTheirContentsAsTheyGrow)
{
    LargeBuffer<uint32_t> buffer;
    std::vector<uint32_t> expected;
    std::mt19937 rng(7);
    /* from a few elements through one page and one huge page to 12 MB */
    for (size_t size : {size_t(3), size_t(1000), size_t(1025), size_t(70000), size_t(600000), size_t(3000000)}) {
        const size_t before = expected.size();
        buffer.resize(size);
        expected.resize(size);
        for (size_t i = before; i < size; ++i)
            buffer[i] = expected[i] = static_cast<uint32_t>(rng());
        ASSERT_EQ(buffer.size(), size);
        for (size_t i = 0; i < size; i += 997)
            ASSERT_EQ(buffer[i], expected[i]) << "element " << i << " at size " << size;
        ASSERT_EQ(buffer[size - 1], expected[size - 1]);
    }
    buffer.assign(5000, 42);
    EXPECT_EQ(buffer[0], 42u);
    EXPECT_EQ(buffer[4999], 42u);
}

TEST_P(Buffers, SwapExchangesBlocksOfEitherKind)
{
    LargeBuffer<uint64_t> small;
    LargeBuffer<uint64_t> large;
    small.assign(10, 1);
    large.assign(1u << 20, 2);
    small.swap(large);
    ASSERT_EQ(small.size(), size_t(1) << 20);
    ASSERT_EQ(large.size(), 10u);
    EXPECT_EQ(small[(1u << 20) - 1], 2u);
    EXPECT_EQ(large[9], 1u);
    /* both grow on from what they hold now */
    large.resize(1u << 21);
    small.resize(1u << 21);
    EXPECT_EQ(large[9], 1u);
    EXPECT_EQ(small[(1u << 20) - 1], 2u);
}

INSTANTIATE_TEST_SUITE_P(LargeBuffers, Buffers, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return info.param == 0 ? "Malloc" : info.param == 1 ? "Remap" : "HugePages";
                         });

} // namespace
