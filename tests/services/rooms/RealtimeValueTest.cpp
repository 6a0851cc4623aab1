/*
 * Pins down how realtime values are read, compared, merged and printed. Reads are strict about
 * type: a mismatch gives the caller's fallback, or a null pointer from get<T>(), instead of a
 * converted number. Lists and tables follow the same rule and also give the fallback for an index
 * past the end or a missing key.
 */
#include "services/rooms/RealtimeValue.h"
#include "tests/services/rooms/RealtimeTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// Wide integers and pointers must be converted on purpose, never silently turned into a bool or a float.
static_assert(!std::is_constructible_v<RealtimeValue, int64_t>);
static_assert(!std::is_constructible_v<RealtimeValue, const int*>);

TEST(RealtimeValueTest, ReadsGiveTheHeldValueOrTheFallbackWithoutConverting) {
    const RealtimeValue vec = eng::Vec3{1, 2, 3};
    struct Case {
        RealtimeValue value;
        int32_t asInt;
        float asFloat;
        double asDouble;
        bool asBool;
        std::string asText;
    };
    // In each row the column of the held type shows the value and the others show the fallbacks
    // -1, false or "?". For example 8.5f reads as 8.5 through float but as -1 through double.
    const Case cases[] = {
        {int32_t{7}, 7, -1.0f, -1.0, false, "?"},
        {8.5f, -1, 8.5f, -1.0, false, "?"},
        {8.5, -1, -1.0f, 8.5, false, "?"},
        {true, -1, -1.0f, -1.0, true, "?"},
        {"Player_1234", -1, -1.0f, -1.0, false, "Player_1234"},
        {vec, -1, -1.0f, -1.0, false, "?"},
        {RealtimeList{1, 2}, -1, -1.0f, -1.0, false, "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toText(c.value));
        EXPECT_EQ(c.value.as<int32_t>(-1), c.asInt);
        EXPECT_EQ(c.value.as<float>(-1.0f), c.asFloat);
        EXPECT_EQ(c.value.as<double>(-1.0), c.asDouble);
        EXPECT_EQ(c.value.as<bool>(false), c.asBool);
        EXPECT_EQ(c.value.as<std::string>("?"), c.asText);
    }
    EXPECT_EQ(vec.as<eng::Vec3>({}), (eng::Vec3{1, 2, 3}));
    // A default-constructed value holds the integer 0 rather than nothing, so the fallback -1 is
    // not used.
    EXPECT_EQ(RealtimeValue().as<int32_t>(-1), 0);
    EXPECT_EQ(RealtimeValue(int32_t{3}).get<float>(), nullptr);
}

TEST(RealtimeValueTest, ListsReadSafelyPastTheEndAndCheckTheirShape) {
    const RealtimeList content{eng::Vec3{1, 0, 0}, eng::Vec3{0, 2, 0}, "PlayerUnit-3", 48};
    // The extra parentheses are needed because the preprocessor would otherwise split the template
    // arguments at their commas.
    EXPECT_TRUE((content.hasShape<eng::Vec3, eng::Vec3, std::string, int32_t>()));
    EXPECT_FALSE((content.hasShape<eng::Vec3, eng::Vec3, std::string>()))
        << "an extra element is another shape";
    EXPECT_FALSE((content.hasShape<eng::Vec3, eng::Vec3, std::string, int32_t, int32_t>()));
    EXPECT_FALSE((content.hasShape<eng::Vec3, eng::Vec3, std::string, float>()));
    EXPECT_TRUE(RealtimeList{}.hasShape<>());

    EXPECT_EQ(content.get<std::string>(2, ""), "PlayerUnit-3");
    EXPECT_EQ(content.get<int32_t>(3, 0), 48);
    // The list has four elements, so index 4 is the first one past the end. Index 2, read as an
    // integer further down, exists but holds text; both give the fallback.
    EXPECT_EQ(content.get<int32_t>(4, -1), -1);
    EXPECT_EQ(content.item(4), nullptr);
    EXPECT_EQ(content.get<int32_t>(2, -1), -1);
}

TEST(RealtimeValueTest, NestedListsCompareByTypeAndValue) {
    const RealtimeValue nested = RealtimeList{1, RealtimeList{"a", true}};
    EXPECT_EQ(nested, (RealtimeValue(RealtimeList{1, RealtimeList{"a", true}})));
    EXPECT_NE(nested, (RealtimeValue(RealtimeList{1, RealtimeList{"a", false}})));
    // Equal numbers of different types are different values, so 1, 1.0f and 1.0 do not match one
    // another.
    EXPECT_NE(RealtimeValue(1), RealtimeValue(1.0f));
    EXPECT_NE(RealtimeValue(1.0f), RealtimeValue(1.0));
    // item() and get() return pointers into the nested value, so inner stays valid only as long as
    // nested lives unchanged.
    const RealtimeList* inner = nested.get<RealtimeList>()->item(1)->get<RealtimeList>();
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->get<bool>(1, false));
}

TEST(RealtimeValueTest, TablesMergeAndReadByKey) {
    RealtimeTable room{{"serverFlag", 12}, {"gameTimer", 180.0f}};
    mergeInto(room, {{"gameTimer", 170.0f}, {"storeTime", 42.25}});
    // Two keys merged with two, one of them shared, leave three; gameTimer takes the incoming 170.
    EXPECT_EQ(room.size(), 3u);
    EXPECT_EQ(tableValue(room, "serverFlag", -1), 12);
    EXPECT_EQ(tableValue(room, "gameTimer", 0.0f), 170.0f);
    EXPECT_EQ(tableValue(room, "storeTime", 0.0), 42.25);
    EXPECT_EQ(tableValue(room, "clientFlag", -1), -1) << "missing key";
    // The type of the fallback selects the type that is read, so 0.0f asks for a float and misses
    // the stored double.
    EXPECT_EQ(tableValue(room, "storeTime", 0.0f), 0.0f) << "a double is not read as a float";
    EXPECT_EQ(tableValue<std::string>(room, "AvatarUrl", "none"), "none");
}

TEST(RealtimeValueTest, TextFormsShowTypeAndStructure) {
    EXPECT_EQ(toText(RealtimeValue(9)), "9");
    // The suffix f keeps a float apart from a double in text. Vector components are written
    // without it, as the next check shows.
    EXPECT_EQ(toText(RealtimeValue(8.5f)), "8.5f");
    EXPECT_EQ(toText(RealtimeValue(8.5)), "8.5");
    EXPECT_EQ(toText(RealtimeValue(false)), "False");
    EXPECT_EQ(toText(RealtimeList{"Player_2", eng::Vec3{1, -0.5f, 2}, RealtimeList{}}),
              "[\"Player_2\", (1, -0.5, 2), []]");
    // Keys come out sorted, whatever order they were added in, so text comparisons are stable.
    EXPECT_EQ(toText(RealtimeTable{{"b", 2}, {"a", true}}), "{a: True, b: 2}");
}
