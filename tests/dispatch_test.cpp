// The dispatcher's register rules, on the groups' real slot tables.
#include <gtest/gtest.h>

#include "runtime_fixture.hpp"

namespace biosrt {
namespace {

using testing::RuntimeFixture;

constexpr ServiceRegisters kCaller{0x0000, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777};

ServiceRegisters with_ah(ServiceRegisters regs, uint8_t function) {
    regs.set_ah(function);
    return regs;
}

struct NoEffectCase {
    const char* group;
    uint8_t function;
};

class NoEffectTest : public ::testing::TestWithParam<NoEffectCase> {};

TEST_P(NoEffectTest, ReturnsEveryRegisterUnchanged) {
    RuntimeFixture f;
    ServiceGroup* groups[] = {&f.runtime.display_group, &f.runtime.key_group,
                              &f.runtime.system_group, &f.runtime.clock_group};
    ServiceGroup* group = nullptr;
    for (ServiceGroup* g : groups) {
        if (std::string_view(g->name) == GetParam().group) {
            group = g;
        }
    }
    ASSERT_NE(group, nullptr);
    const ServiceRegisters in = with_ah(kCaller, GetParam().function);
    EXPECT_EQ(f.call(*group, in), in);
}

INSTANTIATE_TEST_SUITE_P(OutOfRangeAndEmpty, NoEffectTest,
                         ::testing::Values(NoEffectCase{"display", 0x21},
                                           NoEffectCase{"display", 0x22},
                                           NoEffectCase{"display", 0x23},
                                           NoEffectCase{"display", 0xFF}, NoEffectCase{"key", 0x06},
                                           NoEffectCase{"system", 0x16},
                                           NoEffectCase{"clock", 0x0A}));

TEST(DispatchTest, SlotTablesHaveTheirCounts) {
    RuntimeFixture f;
    EXPECT_EQ(f.runtime.display_group.slots.size(), 35u);
    EXPECT_EQ(f.runtime.key_group.slots.size(), 6u);
    EXPECT_EQ(f.runtime.system_group.slots.size(), 22u);
    EXPECT_EQ(f.runtime.clock_group.slots.size(), 10u);
}

TEST(DispatchTest, BlockHoldsTheLatestCall) {
    RuntimeFixture f;
    const ServiceRegisters in = with_ah(kCaller, 0x30);
    f.call(f.runtime.display_group, in);
    EXPECT_EQ(f.runtime.display_group.block, in);
}

}  // namespace
}  // namespace biosrt
