// Any bytes as an input script: parsed, then played out with no scene loaded.
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::Log::setEcho(false);
    std::string error;
    auto script = eng::ScriptedInput::parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (script) {
        for (double t = 0; t < 8 && !script->finished(); t += 1.0 / 30.0) {
            script->eventsUntil(t);
        }
        script->eventsUntil(1e9);
    }
    eng::Log::clear();
    return 0;
}
