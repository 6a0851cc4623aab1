#include "engine/core/Log.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the log back; echoing every line would bury the test output.
    eng::Log::setEcho(false);
    return RUN_ALL_TESTS();
}
