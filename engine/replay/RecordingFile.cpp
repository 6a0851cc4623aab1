/*
 * Turns a Recording into the bytes of a replay file and back, and moves those bytes to and from
 * disk. Encoding builds the body line by line from small helpers, then puts the header in front,
 * since it states the body's size and CRC-32. Decoding lets checkedBody test the header before any
 * line is parsed, then walks the lines through the matching decode helpers. Those throw BadLine on
 * bad content, which decode turns into an error text with the line number and an empty result. An
 * encode helper and its decode partner describe the same layout, so they have to change together.
 */
#include "engine/replay/RecordingFile.h"

#include "engine/core/Hex.h"
#include "engine/core/Text.h"
#include "engine/replay/Checksum.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace eng {
namespace {

using nlohmann::json;

constexpr std::string_view kMagic = "BRASSFIELD-REPLAY ";
// The highest index at which the header's newline may stand. A file whose first line runs on past
// it is refused before its numbers are read.
constexpr std::size_t kLongestHeader = 80;
constexpr int kDeepestLine = 8;
// Bounds both a single frame's repeat and the running total in decode, so adding a repeat to a
// total within the limit stays far inside long long.
constexpr long long kMostFrames = 100'000'000; // more than a day at a window's frame rate
constexpr std::size_t kMostEventsAFrame = 1024;
// In seconds; decodeFrame takes a frame time from 0 to 10, both ends included.
constexpr float kLongestFrame = 10;
constexpr int kMostFingers = 10;

// Bad content anywhere in the body: the reader reports it with the line it is on.
struct BadLine : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Arguments are evaluated before the call, so the message is built even when ok holds and must not
// read a value the condition is still checking. Within a condition, the type and size tests have
// to stand before the index or get that relies on them.
void require(bool ok, const std::string& what) {
    if (!ok) {
        throw BadLine(what);
    }
}

// Texts that are not UTF-8 cannot be JSON strings; they are kept byte for byte in hexadecimal.
json encodeText(const std::string& text) {
    // A trial dump serves as the UTF-8 test: the JSON library's default error handler throws
    // type_error on an invalid sequence. The dumped text itself is thrown away.
    try {
        (void)json(text).dump();
        return text;
    } catch (const json::type_error&) {
        return json{{"hex", toHex(text)}};
    }
}

std::string decodeText(const json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    // contains has to come before the lookup, because operator[] on a const json must not be given
    // a missing key.
    require(value.is_object() && value.size() == 1 && value.contains("hex") && value["hex"].is_string(),
            "a text must be a string or {\"hex\": ...}");
    auto bytes = fromHex(value["hex"].get_ref<const std::string&>());
    require(bytes.has_value(), "bad hexadecimal digits");
    return *bytes;
}

// These names serve both directions: encodeEvent writes them, and decodeEvent finds a type by
// comparing against them. Renaming one makes existing recordings that hold such an event
// unreadable. A new type needs a case here and a place in decodeEvent's list.
const char* eventName(InputEvent::Type type) {
    switch (type) {
    case InputEvent::Type::PointerDown: return "down";
    case InputEvent::Type::PointerMove: return "move";
    case InputEvent::Type::PointerUp: return "up";
    case InputEvent::Type::KeyDown: return "keydown";
    case InputEvent::Type::KeyUp: return "keyup";
    }
    return "";
}

bool isKey(InputEvent::Type type) {
    return type == InputEvent::Type::KeyDown || type == InputEvent::Type::KeyUp;
}

// A key event has two elements and a pointer event four, such as ["down", 0, 120.5, 40.0] for
// finger 0 at that position. decodeEvent insists on these exact sizes.
json encodeEvent(const InputEvent& event) {
    if (isKey(event.type)) {
        return json::array({eventName(event.type), Input::keyName(event.key)});
    }
    return json::array({eventName(event.type), event.finger, event.position.x, event.position.y});
}

// Reads a double first, so that the size is tested before narrowing. The bound of 1e30 lies below
// the largest float, about 3.4e38, so the cast cannot overflow.
float finiteFloat(const json& value, const char* what) {
    require(value.is_number(), cat(what, " must be a number"));
    const double number = value.get<double>();
    require(std::isfinite(number) && std::fabs(number) < 1e30, cat(what, " must be a finite number"));
    return static_cast<float>(number);
}

InputEvent decodeEvent(const json& value) {
    require(value.is_array() && !value.empty() && value[0].is_string(),
            "an input event must be [\"kind\", ...]");
    const auto& kind = value[0].get_ref<const std::string&>();
    // The matching type returns from inside the loop, so the throw after it is reached only when
    // no name fits.
    for (auto type : {InputEvent::Type::PointerDown, InputEvent::Type::PointerMove,
                      InputEvent::Type::PointerUp, InputEvent::Type::KeyDown, InputEvent::Type::KeyUp}) {
        if (kind != eventName(type)) {
            continue;
        }
        InputEvent event{type};
        if (isKey(type)) {
            require(value.size() == 2 && value[1].is_string(), cat("\"", kind, "\" takes a key name"));
            event.key = Input::keyFromName(value[1].get<std::string>());
        } else {
            require(value.size() == 4 && value[1].is_number_integer(),
                    cat("\"", kind, "\" takes finger, x, y"));
            // The range is tested on the wide integer before the cast: 4294967296 would turn into
            // 0 as a 32-bit int, but here it is refused for not lying in 0 to 9.
            const auto finger = value[1].get<long long>();
            require(finger >= 0 && finger < kMostFingers, "finger out of range");
            event.finger = static_cast<int>(finger);
            event.position = {finiteFloat(value[2], "x"), finiteFloat(value[3], "y")};
        }
        return event;
    }
    throw BadLine(cat("unknown input event \"", kind, "\""));
}

json encodeScreen(ScreenSize size) {
    return json::array({size.width, size.height});
}

ScreenSize decodeScreen(const json& value) {
    require(value.is_array() && value.size() == 2 && value[0].is_number_integer() &&
                value[1].is_number_integer(),
            "a screen must be [width, height]");
    // Read wide for the same reason as the finger: the casts come after both sides are known to
    // lie in 1 to 16384.
    const auto w = value[0].get<long long>(), h = value[1].get<long long>();
    require(w >= 1 && h >= 1 && w <= 16384 && h <= 16384, "screen size out of range");
    return {static_cast<int>(w), static_cast<int>(h)};
}

json encodeStart(const Recording& r) {
    json prefs = json::array();
    // The value's shape carries its type: a number is written as ["level", 3] and a text as
    // ["name", {"text": "Ann"}]. Key and text both go through encodeText, so either may itself be
    // a "hex" object.
    for (const auto& [key, value] : r.prefs) {
        if (const int* number = std::get_if<int>(&value)) {
            prefs.push_back(json::array({encodeText(key), *number}));
        } else {
            prefs.push_back(
                json::array({encodeText(key), json{{"text", encodeText(std::get<std::string>(value))}}}));
        }
    }
    const Time::Snapshot& c = r.clock;
    json start{{"program", r.program},
               {"scene", r.scene},
               {"seed", r.seed},
               {"random", r.random},
               {"clock",
                {{"unscaledDelta", c.unscaledDelta},
                 {"delta", c.delta},
                 {"scaledTime", c.scaledTime},
                 {"realTime", c.realTime},
                 {"scale", c.scale},
                 {"fixedStep", c.fixedStep},
                 {"targetFps", c.targetFps},
                 {"frames", c.frames}}},
               {"fixedPending", r.fixedPending},
               {"screen", encodeScreen(r.screen)},
               {"mouse", json::array({r.mouse.x, r.mouse.y})},
               {"prefs", prefs}};
    if (!r.services.empty()) {
        start["services"] = r.services;
    }
    return start;
}

// Each service reads its own share when the recording is played; here it only has to be an object.
json decodeServices(const json& services) {
    require(services.is_object(), "\"services\" must be an object");
    return services;
}

// The result refers into the object passed in, which must outlive it; decode keeps the parsed line
// alive while decodeStart uses such references. A value that is not an object gets the same
// message as a missing key.
const json& field(const json& object, const char* name) {
    require(object.is_object() && object.contains(name), cat("\"", name, "\" is missing"));
    return object[name];
}

// Has no size limit like finiteFloat's, as the value stays a double and nothing is narrowed.
double finiteDouble(const json& value, const char* what) {
    require(value.is_number(), cat(what, " must be a number"));
    const double number = value.get<double>();
    require(std::isfinite(number), cat(what, " must be a finite number"));
    return number;
}

// Fills r field by field and throws at the first bad one, so r may be left half filled; decode
// then drops the whole recording.
void decodeStart(const json& start, int format, Recording& r) {
    const json& program = field(start, "program");
    const json& scene = field(start, "scene");
    require(program.is_string() && scene.is_string() && !scene.get_ref<const std::string&>().empty(),
            "\"program\" and \"scene\" must be texts");
    r.program = program.get<std::string>();
    r.scene = scene.get<std::string>();
    // Unsigned is demanded because a seed may use all 64 bits, and one above 2^63 - 1 would not
    // fit a signed read. The parser stores a whole number without a minus sign as unsigned, so
    // small seeds pass too.
    require(field(start, "seed").is_number_unsigned(), "\"seed\" must be a whole number");
    r.seed = start["seed"].get<std::uint64_t>();
    const json& random = field(start, "random");
    // The sizes are compared before the loop, which indexes both arrays with the same i.
    require(random.is_array() && random.size() == r.random.size(), "\"random\" must hold four words");
    for (std::size_t i = 0; i < r.random.size(); ++i) {
        require(random[i].is_number_unsigned(), "\"random\" must hold four words");
        r.random[i] = random[i].get<std::uint64_t>();
    }
    const json& clock = field(start, "clock");
    Time::Snapshot& c = r.clock;
    c.unscaledDelta = finiteFloat(field(clock, "unscaledDelta"), "unscaledDelta");
    c.delta = finiteFloat(field(clock, "delta"), "delta");
    c.scaledTime = finiteDouble(field(clock, "scaledTime"), "scaledTime");
    c.realTime = finiteDouble(field(clock, "realTime"), "realTime");
    c.scale = finiteFloat(field(clock, "scale"), "scale");
    c.fixedStep = finiteFloat(field(clock, "fixedStep"), "fixedStep");
    // A scale of 0 passes, a step of 0 does not.
    require(c.fixedStep > 0 && c.scale >= 0, "the clock's step and scale must be positive");
    require(field(clock, "targetFps").is_number_integer() && field(clock, "frames").is_number_integer(),
            "\"targetFps\" and \"frames\" must be whole numbers");
    const auto fps = clock["targetFps"].get<long long>();
    require(fps >= -1 && fps <= 1000, "\"targetFps\" out of range");
    c.targetFps = static_cast<int>(fps);
    c.frames = clock["frames"].get<long long>();
    r.fixedPending = finiteDouble(field(start, "fixedPending"), "fixedPending");
    r.screen = decodeScreen(field(start, "screen"));
    const json& mouse = field(start, "mouse");
    require(mouse.is_array() && mouse.size() == 2, "\"mouse\" must be [x, y]");
    r.mouse = {finiteFloat(mouse[0], "mouse x"), finiteFloat(mouse[1], "mouse y")};
    const json& prefs = field(start, "prefs");
    require(prefs.is_array(), "\"prefs\" must be a list");
    // A number such as 3.5 is not an integer, so it goes to the text branch and is refused for
    // having no "text". If a key is listed twice, the later entry wins.
    for (const json& entry : prefs) {
        require(entry.is_array() && entry.size() == 2, "a preference must be [key, value]");
        std::string key = decodeText(entry[0]);
        if (entry[1].is_number_integer()) {
            const auto number = entry[1].get<long long>();
            require(number >= INT32_MIN && number <= INT32_MAX, "preference value out of range");
            r.prefs[key] = static_cast<int>(number);
        } else {
            r.prefs[key] = decodeText(field(entry[1], "text"));
        }
    }
    // In a format 1 recording this key is passed over, whatever it holds.
    if (format >= 2 && start.contains("services")) {
        r.services = decodeServices(start["services"]);
    }
}

// Writes optional keys only where they say something: a frame of half a second with nothing else
// is {"dt":0.5}. When a key is missing, decodeFrame leaves the field as RecordedFrame starts it,
// and its checks count on repeat starting at 1.
json encodeFrame(const RecordedFrame& frame) {
    json line{{"dt", frame.seconds}};
    if (frame.repeat != 1) {
        line["repeat"] = frame.repeat;
    }
    if (!frame.input.empty()) {
        json input = json::array();
        for (const auto& event : frame.input) {
            input.push_back(encodeEvent(event));
        }
        line["input"] = std::move(input);
    }
    if (frame.screen) {
        line["screen"] = encodeScreen(*frame.screen);
    }
    if (!frame.services.empty()) {
        line["services"] = frame.services;
    }
    return line;
}

// The caller must have made sure that "dt" is present, as decode does, because the lookup does not
// check. "repeat" is read ahead of "input" and "services", whose rules depend on it.
RecordedFrame decodeFrame(const json& line, int format) {
    RecordedFrame frame;
    frame.seconds = finiteFloat(line["dt"], "dt");
    require(frame.seconds >= 0 && frame.seconds <= kLongestFrame, "a frame's time out of range");
    if (line.contains("repeat")) {
        require(line["repeat"].is_number_integer(), "\"repeat\" must be a whole number");
        frame.repeat = line["repeat"].get<long long>();
        require(frame.repeat >= 1 && frame.repeat <= kMostFrames, "\"repeat\" out of range");
    }
    if (line.contains("input")) {
        const json& input = line["input"];
        require(input.is_array() && input.size() <= kMostEventsAFrame, "\"input\" must be a list of events");
        // ReplayPlayer hands a run's events over on its first frame alone, so input belongs to
        // frames that are not repeated. Even an empty list is refused here, while empty services
        // pass below. A screen change may stand on a repeated frame.
        require(frame.repeat == 1, "a repeated frame carries no input");
        for (const json& event : input) {
            frame.input.push_back(decodeEvent(event));
        }
    }
    if (line.contains("screen")) {
        frame.screen = decodeScreen(line["screen"]);
    }
    if (format >= 2 && line.contains("services")) {
        frame.services = decodeServices(line["services"]);
        require(frame.repeat == 1 || frame.services.empty(), "a repeated frame carries no services");
    }
    return frame;
}

// A line nested deeper than any the writer makes is refused before it is built.
json parseLine(std::string_view text) {
    // The parser calls this with the depth of each element as it meets it, counting the outermost
    // object as 0. The hexadecimal digits of a text preference come at depth 6, inside the line,
    // "start", "prefs", the entry, "text" and "hex" levels. BadLine is no JSON exception, so it
    // passes the handler below and reaches decode.
    auto limitDepth = [](int depth, json::parse_event_t, json&) {
        if (depth > kDeepestLine) {
            throw BadLine("nested too deeply");
        }
        return true;
    };
    try {
        return json::parse(text.begin(), text.end(), limitDepth);
    } catch (const json::parse_error&) {
        // Syntax errors end here. A number too large for a double raises out_of_range instead,
        // which decode catches as json::exception.
        throw BadLine("not a JSON line");
    }
}

// Pads to eight digits, as checkedBody demands: 0x1a2b becomes "00001a2b". The ninth char holds
// the terminating zero.
std::string hex8(std::uint32_t value) {
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%08x", value);
    return buffer;
}

// Succeeds only if the whole text is one number. For "12x" from_chars stops at the x, so end falls
// short of the text's end and the result is false, although out already holds 12.
template <typename T> bool parseWhole(std::string_view text, T& out, int base = 10) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The body (after the header line) and its format, once the header's format, size and checksum check out.
std::optional<std::string_view> checkedBody(std::string_view bytes, int& formatNumber, std::string& error) {
    // The returned view points into bytes, so the caller's buffer must outlive it. The checksum is
    // tested last, as it has to read the whole body.
    if (bytes.substr(0, kMagic.size()) != kMagic) {
        error = "not a replay of this game";
        return std::nullopt;
    }
    const auto newline = bytes.find('\n');
    if (newline == std::string_view::npos || newline > kLongestHeader) {
        error = "its header is damaged";
        return std::nullopt;
    }
    // The prefix contains no newline, so once it has matched, newline is at least its length and
    // the subtraction cannot wrap.
    std::istringstream header(std::string(bytes.substr(kMagic.size(), newline - kMagic.size())));
    std::string format, size, checksum, extra;
    header >> format >> size >> checksum;
    if (!parseWhole(format, formatNumber) || formatNumber < 1) {
        error = "its header is damaged";
        return std::nullopt;
    }
    // Decided before the size and checksum are looked at, so a later format gets this message even
    // if the rest of its header is laid out differently.
    if (formatNumber > RecordingFile::kFormat) {
        error = cat("it was made by a newer version of the game (replay format ", formatNumber,
                    "; this version reads format ", RecordingFile::kFormat, " and older)");
        return std::nullopt;
    }
    std::size_t stated = 0;
    std::uint32_t statedSum = 0;
    // Reading extra succeeds only when a fourth field follows, and that counts as damage too.
    if (!parseWhole(size, stated) || checksum.size() != 8 || !parseWhole(checksum, statedSum, 16) ||
        (header >> extra)) {
        error = "its header is damaged";
        return std::nullopt;
    }
    std::string_view body = bytes.substr(newline + 1);
    // The lengths are compared before the checksum because they explain more: a header stating 500
    // with 420 bytes present reports "420 of 500 bytes".
    if (body.size() < stated) {
        error = cat("it is cut short (", body.size(), " of ", stated, " bytes)");
        return std::nullopt;
    }
    if (body.size() > stated) {
        error = cat("it has ", body.size() - stated, " bytes more than its header states");
        return std::nullopt;
    }
    if (crc32(body) != statedSum) {
        error = "it is damaged or was changed (its checksum does not match)";
        return std::nullopt;
    }
    return body;
}

} // namespace

std::string RecordingFile::encode(const Recording& recording) {
    // With this handler, bytes that are not UTF-8 are replaced instead of making dump throw. A
    // text that must survive byte for byte has to go through encodeText first, as preferences do.
    constexpr auto replace = json::error_handler_t::replace;
    // dump escapes newlines inside strings, so the one appended here is the only one in the line
    // and decode can split on it.
    std::string body = json{{"start", encodeStart(recording)}}.dump(-1, ' ', false, replace) + "\n";
    for (const auto& frame : recording.frames) {
        body += encodeFrame(frame).dump(-1, ' ', false, replace) + "\n";
    }
    json end{{"frames", recording.frameCount()}, {"state", recording.finalState}};
    body += json{{"end", end}}.dump(-1, ' ', false, replace) + "\n";
    return cat(kMagic, kFormat, " ", body.size(), " ", hex8(crc32(body)), "\n", body);
}

std::optional<Recording> RecordingFile::decode(std::string_view bytes, std::string& error) {
    int format = 0;
    auto body = checkedBody(bytes, format, error);
    if (!body) {
        return std::nullopt;
    }
    Recording recording;
    int lineNumber = 1; // the header is line 1
    bool started = false, ended = false;
    long long frames = 0;
    try {
        std::size_t at = 0;
        while (at < body->size()) {
            // Counted before anything can throw, so a message names the line being read. The start
            // line becomes 2, in step with kStartLine.
            ++lineNumber;
            const auto newline = body->find('\n', at);
            require(newline != std::string_view::npos, "the last line has no end");
            const json line = parseLine(body->substr(at, newline - at));
            at = newline + 1;
            require(line.is_object(), "a line must be an object");
            // Stands ahead of the choice between kinds of line, so a second end line is refused
            // just like a frame after the end.
            require(!ended, "lines after the end");
            if (!started) {
                decodeStart(field(line, "start"), format, recording);
                started = true;
            } else if (line.contains("end")) {
                const json& end = line["end"];
                // The count sums the repeats, not the lines: two frame lines with repeats of 3 and
                // 1 need an end line that states 4.
                require(field(end, "frames").is_number_integer() && end["frames"].get<long long>() == frames,
                        "the frame count does not match the frames");
                require(field(end, "state").is_object(), "\"state\" must be an object");
                recording.finalState = end["state"];
                ended = true;
            } else {
                require(line.contains("dt"), "a frame needs \"dt\"");
                recording.frames.push_back(decodeFrame(line, format));
                frames += recording.frames.back().repeat;
                require(frames <= kMostFrames, "too many frames");
            }
        }
        require(ended, "it has no end line");
    } catch (const BadLine& bad) {
        error = cat("line ", lineNumber, ": ", bad.what());
        return std::nullopt;
    } catch (const json::exception& bad) {
        error = cat("line ", lineNumber, ": ", bad.what());
        return std::nullopt;
    }
    return recording;
}

bool RecordingFile::write(const Recording& recording, const std::filesystem::path& file, std::string& error) {
    const std::filesystem::path temporary = file.string() + ".part";
    {
        // Binary mode keeps each newline one byte, which the size in the header counts on; text
        // mode on Windows would write two.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << encode(recording);
        // Closing flushes what is still buffered, so a full disk shows up in the test below. A
        // failed open or write sets the same flag, so one test covers them all.
        out.close();
        if (out.fail()) {
            error = cat("cannot write ", temporary.string());
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        // The message is put together before remove reuses ec and overwrites the reason.
        error = cat("cannot rename ", temporary.string(), ": ", ec.message());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

std::optional<Recording> RecordingFile::read(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = cat("cannot read ", file.string(), ": ", ec.message());
        return std::nullopt;
    }
    // Tested before the file is loaded. The limit is 67,108,864 bytes, and a file of exactly that
    // size is still read.
    if (size > kLargestFile) {
        error = cat(file.string(), ": too large for a replay (", size, " bytes)");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail flag set without the end-of-file flag, and is
    // caught here.
    if (!in.good() && !in.eof()) {
        error = cat("cannot read ", file.string());
        return std::nullopt;
    }
    auto recording = decode(bytes, error);
    if (!recording) {
        error = cat(file.string(), ": ", error);
    }
    return recording;
}

} // namespace eng
