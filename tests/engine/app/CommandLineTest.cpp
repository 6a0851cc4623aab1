/*
 * Feeds short argument lists to the command line parser and checks which are accepted, what the
 * error text says and which seed comes out. A helper turns plain strings into the argc and argv
 * pair that a program's main receives.
 */
#include "engine/app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::optional<eng::CommandLine> parse(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "brassfield");
    std::vector<const char*> argv;
    // The pointers are taken after the insert, since inserting may move the strings they point
    // into; `args` then stays alive until the parse returns.
    for (const auto& arg : args) {
        argv.push_back(arg.c_str());
    }
    return eng::CommandLine::parse(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(CommandLineTest, SecondsMustBeAFiniteLengthOfRun) {
    struct Case {
        const char* value;
        bool accepted;
    };
    // 31536000 is the largest value accepted here and 31536001 is refused, so the upper limit
    // itself is allowed.
    for (const Case& c : {Case{"0", true}, Case{"2.5", true}, Case{"31536000", true}, Case{"nan", false},
                          Case{"-nan", false}, Case{"inf", false}, Case{"infinity", false},
                          Case{"1e308", false}, Case{"31536001", false}, Case{"-1", false},
                          Case{"-0.001", false}, Case{"", false}, Case{"3s", false}, Case{"0x10", false}}) {
        std::string error;
        auto options = parse({"--headless", "--seconds", c.value}, error);
        EXPECT_EQ(options.has_value(), c.accepted) << "--seconds '" << c.value << "'";
        if (!c.accepted) {
            EXPECT_EQ(error, std::string("bad value '") + c.value + "' for option '--seconds'");
        }
    }
}

TEST(CommandLineTest, VerboseIsASwitch) {
    std::string error;
    auto options = parse({"--verbose"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->verbose);
    EXPECT_FALSE(parse({}, error)->verbose);
}

// Headless runs repeat from seed 0; a window left to itself must not start every run on the same
// sequence (every player's first guest name would be the same).
TEST(CommandLineTest, OnlyAWindowWithoutSeedDrawsAFreshOne) {
    std::string error;
    EXPECT_EQ(parse({"--headless"}, error)->seed, 0u);
    EXPECT_EQ(parse({"--headless", "--seed", "7"}, error)->seed, 7u);
    EXPECT_EQ(parse({"--seed", "7"}, error)->seed, 7u);
    // A seed of 0 that was asked for must stay 0 and not count as a missing one.
    EXPECT_EQ(parse({"--seed", "0"}, error)->seed, 0u);
    EXPECT_NE(parse({}, error)->seed, parse({}, error)->seed);
}

} // namespace
