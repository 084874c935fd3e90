/*
 * Checks the rule that decides from two body kinds and two trigger flags whether a pair reports a
 * collision, a trigger or nothing, and the key that identifies a pair whichever way round it is
 * given.
 */
#include "engine/physics/ContactRule.h"

#include <gtest/gtest.h>

namespace {

using engine::physics::BodyKind;

TEST(ContactRule, CollisionsAndTriggersFollowTheBodyKindsAndTriggerFlagsOfBothSides) {
    constexpr BodyKind None = BodyKind::None, Kin = BodyKind::Kinematic, Dyn = BodyKind::Dynamic;
    struct Row {
        BodyKind a;
        bool triggerA;
        BodyKind b;
        bool triggerB;
        bool collision;
        bool trigger;
    };
    // A collision row needs a Dynamic side and no trigger flag. A trigger row needs a flag on
    // either side and at least one Kinematic or Dynamic side, so two None triggers report nothing.
    // No row expects both.
    const Row rows[] = {
        {None, false, None, false, false, false}, {None, true, None, false, false, false},
        {None, true, None, true, false, false},   {Kin, false, None, false, false, false},
        {Kin, false, Kin, false, false, false},   {Dyn, false, None, false, true, false},
        {None, false, Dyn, false, true, false},   {Dyn, false, Kin, false, true, false},
        {Dyn, false, Dyn, false, true, false},    {Kin, true, None, false, false, true},
        {None, false, Kin, true, false, true},    {None, true, Dyn, false, false, true},
        {Dyn, true, Dyn, true, false, true},      {Kin, true, Kin, true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << int(row.a) << row.triggerA << int(row.b) << row.triggerB);
        EXPECT_EQ(engine::physics::PairReportsCollision(row.a, row.triggerA, row.b, row.triggerB),
                  row.collision);
        EXPECT_EQ(engine::physics::PairReportsTrigger(row.a, row.triggerA, row.b, row.triggerB), row.trigger);
        // The rule has no sides.
        EXPECT_EQ(engine::physics::PairReportsCollision(row.b, row.triggerB, row.a, row.triggerA),
                  row.collision);
        EXPECT_EQ(engine::physics::PairReportsTrigger(row.b, row.triggerB, row.a, row.triggerA), row.trigger);
    }
}

TEST(ContactRule, APairHasOneKeyWhicheverColliderComesFirst) {
    static_assert(engine::physics::ContactPairKeyOf(7, 3) == engine::physics::ContactPairKeyOf(3, 7));
    // Putting the smaller id first makes (7, 3) and (3, 7) the same key. The static_assert above
    // also requires the function to work at compile time.
    EXPECT_EQ(engine::physics::ContactPairKeyOf(7, 3), (engine::physics::ContactPairKey{3, 7}));
}

}  // namespace
