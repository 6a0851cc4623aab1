/*
 * Checks the static lookups of FormationManager against a fixed table of left-hand places, then
 * checks how ids and unit indexes outside the known range are answered. The mirrored lookup reuses
 * the same table with x negated, so a changed place has to be edited in one spot only. The first
 * group of cases needs no engine and no stored data, while the ownership cases at the end write
 * purchase keys to PlayerPrefs and read them back through isFormationAvailable. The fallback cases
 * also look for the logged message.
 */
#include "game/pitch/FormationManager.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progression/PrefKeys.h"
#include "tests/support/TempPrefs.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct PlaceCase {
    int formation;
    int unit;
    eng::Vec3 place;
};

// Left-hand places with the lateral offsets already shifted by yFixer.
const PlaceCase leftPlaces[] = {
    {0, 0, {-15, -0.75f, -0.5f}},   {0, 1, {-11.5f, 4.25f, -0.5f}}, {0, 2, {-11.5f, -5.75f, -0.5f}},
    {0, 3, {-4.5f, 0.75f, -0.5f}},  {0, 4, {-4.5f, -2.25f, -0.5f}}, {1, 0, {-14, -0.75f, -0.5f}},
    {1, 1, {-9.5f, -0.75f, -0.5f}}, {1, 2, {-7, 2.75f, -0.5f}},     {1, 3, {-7, -4.25f, -0.5f}},
    {1, 4, {-3, -0.75f, -0.5f}},    {2, 0, {-15, -0.75f, -0.5f}},   {2, 1, {-11, 2.75f, -0.5f}},
    {2, 2, {-11, -4.25f, -0.5f}},   {2, 3, {-6, -0.75f, -0.5f}},    {2, 4, {-3, -0.75f, -0.5f}},
    {3, 0, {-14, -0.75f, -0.5f}},   {3, 1, {-11, 4.75f, -0.5f}},    {3, 2, {-11, 1.25f, -0.5f}},
    {3, 3, {-11, -2.75f, -0.5f}},   {3, 4, {-11, -6.25f, -0.5f}},   {4, 0, {-15, -0.75f, -0.5f}},
    {4, 1, {-12.5f, 1.75f, -0.5f}}, {4, 2, {-9, 3.75f, -0.5f}},     {4, 3, {-5, 4.75f, -0.5f}},
    {4, 4, {-1.5f, 4.75f, -0.5f}},
};

// Compares each coordinate with float tolerance, because the places are sums with an offset and
// need not be bit-equal to the literals in the table.
void expectNear(eng::Vec3 actual, eng::Vec3 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

} // namespace

TEST(FormationManager, PlacesOfTheLeftHandSide) {
    for (const PlaceCase& c : leftPlaces) {
        SCOPED_TRACE(testing::Message() << "formation " << c.formation << " unit " << c.unit);
        expectNear(FormationManager::getPositionInFormation(c.formation, c.unit), c.place);
    }
}

TEST(FormationManager, RightHandSideNegatesOnlyX) {
    for (const PlaceCase& c : leftPlaces) {
        SCOPED_TRACE(testing::Message() << "formation " << c.formation << " unit " << c.unit);
        expectNear(FormationManager::getMirroredPositionInFormation(c.formation, c.unit),
                   {-c.place.x, c.place.y, c.place.z});
    }
    // One literal result keeps this case from relying on the table alone: the left-hand place
    // (-11, -6.25) becomes (11, -6.25).
    expectNear(FormationManager::getMirroredPositionInFormation(3, 4), {11, -6.25f, -0.5f});
}

TEST(FormationManager, UnknownFormationStandsAsFormationZero) {
    // The ids sit just outside the range 0 to 4 on both sides and at the limits of int, where
    // arithmetic on the id before the range check could overflow.
    for (int id : {-1, 5, 7, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(id);
        eng::Log::clear();
        for (int unit = 0; unit < FormationManager::unitsPerFormation; ++unit) {
            EXPECT_EQ(FormationManager::getPositionInFormation(id, unit),
                      FormationManager::getPositionInFormation(0, unit));
        }
        EXPECT_TRUE(eng::Log::contains(eng::cat("Unknown formation id ", id, "; using formation 0")));
    }
}

TEST(FormationManager, UnknownUnitIndexGivesTheOrigin) {
    // Index 5 is the first past the last unit, since indexes run from 0 to 4. Formations 0 and 2
    // are both valid here, so the origin can only come from the unit index.
    for (int unit : {-1, 5, INT_MAX}) {
        SCOPED_TRACE(unit);
        eng::Log::clear();
        EXPECT_EQ(FormationManager::getPositionInFormation(0, unit), eng::Vec3::zero());
        EXPECT_EQ(FormationManager::getMirroredPositionInFormation(2, unit), eng::Vec3::zero());
        EXPECT_TRUE(eng::Log::contains(eng::cat("Unknown unit index ", unit)));
    }
}

TEST(FormationManager, InfoAndLabels) {
    struct Case {
        int id;
        eng::Vec4 info;
        const char* label;
    };
    // The two lookups fall back differently for an unknown id. Id 5 gets the info {300, 0, 0, 0},
    // which equals that of formation 4, but the label "1-2-2" of formation 0.
    const Case cases[] = {
        {0, {100, 1, 0, 0}, "1-2-2"}, {1, {100, 0, 0, 0}, "1-3-1"},     {2, {100, 0, 0, 0}, "1-2-1-1"},
        {3, {200, 0, 0, 0}, "1-4-0"}, {4, {300, 0, 0, 0}, "1-1-1-1-1"}, {5, {300, 0, 0, 0}, "1-2-2"},
        {7, {300, 0, 0, 0}, "1-2-2"}, {-1, {300, 0, 0, 0}, "1-2-2"},    {100, {300, 0, 0, 0}, "1-2-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(FormationManager::getFormationInfo(c.id), c.info);
        EXPECT_EQ(FormationManager::getFormationString(c.id), c.label);
    }
}

class FormationAvailability : public TempPrefs {};

TEST_F(FormationAvailability, OnlyTheFirstFormationIsOwnedWithoutPurchase) {
    EXPECT_TRUE(FormationManager::isFormationAvailable(0));
    for (int id = 1; id < FormationManager::formations; ++id) {
        EXPECT_FALSE(FormationManager::isFormationAvailable(id)) << id;
    }
}

TEST_F(FormationAvailability, BoughtFormationIsAvailable) {
    // A stored 2 does not count as bought, though it is not zero; the same key set to 1 does.
    eng::PlayerPrefs::setInt(prefkeys::shopFormation(3), 2);
    EXPECT_FALSE(FormationManager::isFormationAvailable(3));
    eng::PlayerPrefs::setInt(prefkeys::shopFormation(3), 1);
    EXPECT_TRUE(FormationManager::isFormationAvailable(3));
    EXPECT_FALSE(FormationManager::isFormationAvailable(4));
}

TEST_F(FormationAvailability, UnknownFormationIsNeverAvailable) {
    // The purchase key is set on purpose, so the refusal must come from the range of the id and
    // not from an unset key.
    eng::PlayerPrefs::setInt(prefkeys::shopFormation(7), 1);
    eng::Log::clear();
    EXPECT_FALSE(FormationManager::isFormationAvailable(7));
    EXPECT_TRUE(eng::Log::contains("Unknown formation id 7; not available"));
}
