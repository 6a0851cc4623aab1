// Any bytes as a command line: the arguments are the input split at its zero bytes.
#include "engine/app/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args{"brassfield"};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    args.push_back(current);
    std::vector<const char*> argv;
    for (const auto& arg : args) {
        argv.push_back(arg.c_str());
    }
    std::string error;
    auto options = eng::CommandLine::parse(static_cast<int>(argv.size()), argv.data(), error);
    if (!options && error.empty()) {
        __builtin_trap(); // a refusal always says why
    }
    return 0;
}
