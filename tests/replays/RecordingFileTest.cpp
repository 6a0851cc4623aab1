/*
 * Encodes a recording, decodes it again and expects equal values, then hands the decoder damaged,
 * foreign and newer files and expects a refusal that names the reason. The file is a header line
 * with format, body length and checksum, followed by a body of JSON lines. Since the header
 * protects the body, a test of the body's own rules has to make a matching header with signedFile,
 * or the checksum would refuse the file first.
 */
#include "engine/replay/RecordingFile.h"
#include "engine/replay/Checksum.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using eng::InputEvent;

// Holds values that are easily lost on the way through text: the largest 64-bit numbers, doubles
// with many digits and strings that are not UTF-8. Its three entries stand for 45 + 1 + 1 = 47
// frames.
eng::Recording sample() {
    eng::Recording r;
    r.program = "0.1";
    r.scene = "Game-c#";
    // The largest unsigned 64-bit value. Passed through a double it would become
    // 18446744073709551616, so it shows whether the number is kept as an integer.
    r.seed = 18446744073709551615ull;
    r.random = {1, 2, 0xFFFFFFFFFFFFFFFFull, 42};
    r.clock.realTime = 12.345678901234567;
    r.clock.scaledTime = 11.1;
    r.clock.unscaledDelta = 1.0f / 30;
    r.clock.frames = 371;
    r.fixedPending = 0.013333;
    r.screen = {1280, 720};
    r.mouse = {640.5f, 12.25f};
    // Covers an integer, a plain text, a value that is not UTF-8 and a key that is not UTF-8; JSON
    // strings cannot hold the last two as they are.
    r.prefs = {{"PlayerMoney", 250},
               {"GAME_LANGUAGE", std::string("ES")},
               {"Odd", std::string("\xff\xfe bytes")},
               {std::string("key\x80"), -7}};
    r.frames.push_back({.seconds = 1.0f / 30, .repeat = 45, .input = {}, .screen = {}});
    // Leaves the repeat at its default of one, and carries two fingers, keys and a new screen
    // size, so that each of these has to survive.
    r.frames.push_back({.seconds = 0.0171f,
                        .input = {{InputEvent::Type::PointerDown, 0, {100.125f, 200}},
                                  {InputEvent::Type::PointerMove, 1, {0.1f, 719}},
                                  {InputEvent::Type::PointerUp, 0, {101, 201}},
                                  {InputEvent::Type::KeyDown, 0, {}, eng::Key::P},
                                  {InputEvent::Type::KeyUp, 0, {}, eng::Key::Right}},
                        .screen = eng::ScreenSize{800, 600}});
    r.services = {{"room", {{"state", "InRoom"}, {"clock", {1270.898443644}}}}};
    eng::RecordedFrame heard;
    heard.seconds = 1.0f / 30;
    // Services stand on an entry of a single frame, since the decoder refuses them on a repeated
    // one.
    heard.services = {{"room", {{"arrived", {{2, "b50307"}}}, {"ping", {3, 4}}}}};
    r.frames.push_back(heard);
    r.finalState = {{"scene", "Game-c#"}, {"match", {{"gameTimer", 0.0}}}};
    return r;
}

// Compares the positions exactly, without a tolerance, because a replay has to receive the very
// same input.
bool sameEvent(const InputEvent& a, const InputEvent& b) {
    return a.type == b.type && a.finger == b.finger && a.position == b.position && a.key == b.key;
}

// A file whose header is made for the given body, so that only the body's content is wrong.
std::string signedFile(const std::string& body, int format = eng::RecordingFile::kFormat) {
    // Eight hexadecimal digits and the closing zero. The format pads with zeros, so a checksum of
    // 1a2b is written as 00001a2b.
    char checksum[9];
    std::snprintf(checksum, sizeof checksum, "%08x", eng::crc32(body));
    // The length counts the body's bytes alone. For the body {"start": with its line end that is
    // 10, so the header reads BRASSFIELD-REPLAY, the format, 10 and the checksum.
    return "BRASSFIELD-REPLAY " + std::to_string(format) + " " + std::to_string(body.size()) + " " +
           checksum + "\n" + body;
}

// The body starts after the first line end. In a text without one, find gives npos, adding 1 wraps
// to 0 and the whole text comes back.
std::string bodyOf(const std::string& file) {
    return file.substr(file.find('\n') + 1);
}

TEST(RecordingFileTest, KeepsEveryValueExactly) {
    const eng::Recording original = sample();
    std::string error;
    auto read = eng::RecordingFile::decode(eng::RecordingFile::encode(original), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->program, original.program);
    EXPECT_EQ(read->scene, original.scene);
    EXPECT_EQ(read->seed, original.seed);
    EXPECT_EQ(read->random, original.random);
    // Exact equality, so the file has to keep enough digits to restore each double bit for bit.
    EXPECT_EQ(read->clock.realTime, original.clock.realTime);
    EXPECT_EQ(read->clock.scaledTime, original.clock.scaledTime);
    EXPECT_EQ(read->clock.unscaledDelta, original.clock.unscaledDelta);
    EXPECT_EQ(read->clock.frames, original.clock.frames);
    EXPECT_EQ(read->fixedPending, original.fixedPending);
    EXPECT_EQ(read->screen, original.screen);
    EXPECT_EQ(read->mouse, original.mouse);
    EXPECT_EQ(read->prefs, original.prefs); // texts that are not UTF-8 included
    // Ends the test on a wrong count, because the entries are indexed below.
    ASSERT_EQ(read->frames.size(), original.frames.size());
    EXPECT_EQ(read->frames[0].repeat, 45);
    EXPECT_EQ(read->frames[0].seconds, 1.0f / 30);
    const auto& events = read->frames[1].input;
    ASSERT_EQ(events.size(), original.frames[1].input.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_TRUE(sameEvent(events[i], original.frames[1].input[i])) << "event " << i;
    }
    EXPECT_EQ(read->frames[1].screen, original.frames[1].screen);
    EXPECT_EQ(read->services, original.services);
    EXPECT_EQ(read->frames[2].services, original.frames[2].services);
    EXPECT_EQ(read->frameCount(), 47);
    EXPECT_EQ(read->finalState, original.finalState);
}

TEST(RecordingFileTest, RefusesDamagedForeignAndNewerFilesByName) {
    const std::string good = eng::RecordingFile::encode(sample());
    std::string tampered = good;
    // Flips one bit in the middle of the file, inside the body. The length stays right, so only
    // the checksum can notice it.
    tampered[tampered.size() / 2] ^= 0x01;
    const std::string body = bodyOf(good);
    std::string withBadFrame = body;
    withBadFrame.insert(withBadFrame.find('\n') + 1, "{\"dt\":-1}\n");
    std::string repeatedWithServices = body;
    repeatedWithServices.insert(repeatedWithServices.find('\n') + 1,
                                "{\"dt\":0.1,\"repeat\":2,\"services\":{\"room\":{}}}\n");
    std::string servicesNotAnObject = body;
    servicesNotAnObject.insert(servicesNotAnObject.find('\n') + 1, "{\"dt\":0.1,\"services\":[1]}\n");
    std::string deep = body;
    // Forty arrays inside one another: valid JSON, so the refusal has to come from the limit on
    // depth.
    deep.insert(deep.find('\n') + 1,
                "{\"dt\":0.1,\"input\":" + std::string(40, '[') + std::string(40, ']') + "}\n");
    const struct {
        const char* name;
        std::string bytes;
        // A part of the expected error, not its whole text.
        const char* message;
    } cases[] = {
        {"empty", "", "not a replay of this game"},
        {"foreign", "\x89PNG\r\n\x1a\n....", "not a replay of this game"},
        {"cut short", good.substr(0, good.size() - 10), "it is cut short"},
        {"cut in the header", good.substr(0, 25), "its header is damaged"},
        {"bytes added", good + "more", "bytes more than its header states"},
        {"a byte changed", tampered, "its checksum does not match"},
        {"newer format", signedFile(body, eng::RecordingFile::kFormat + 1),
         "made by a newer version of the game (replay format 3; this version reads format 2 and older)"},
        {"format zero", signedFile(body, 0), "its header is damaged"},
        {"bad frame, signed", signedFile(withBadFrame), "line 3: a frame's time out of range"},
        {"too deep, signed", signedFile(deep), "line 3: nested too deeply"},
        {"services on a run, signed", signedFile(repeatedWithServices),
         "line 3: a repeated frame carries no services"},
        {"services not an object, signed", signedFile(servicesNotAnObject),
         "line 3: \"services\" must be an object"},
        {"no end line, signed", signedFile(body.substr(0, body.rfind("{\"end\""))), "it has no end line"},
        {"not JSON, signed", signedFile("{\"start\":\n"), "line 2: not a JSON line"},
        {"end counts other frames, signed",
         signedFile(body.substr(0, body.rfind("{\"end\"")) + "{\"end\":{\"frames\":3,\"state\":{}}}\n"),
         "the frame count does not match"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a message from the case before cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(eng::RecordingFile::decode(c.bytes, error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

// Format 1 had no services: its files still play, and what such a file held under that name was
// never read, so it is not read now either.
TEST(RecordingFileTest, AFormatOneFileStillReadsWithoutServices) {
    const eng::Recording original = sample();
    std::string error;
    // The body still contains the sample's services; only the header says format 1, so the format
    // alone must decide that they are left out.
    auto read =
        eng::RecordingFile::decode(signedFile(bodyOf(eng::RecordingFile::encode(original)), 1), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->frameCount(), original.frameCount());
    EXPECT_EQ(read->prefs, original.prefs);
    EXPECT_TRUE(read->services.empty());
    // The sample's last entry had services, so this loop would notice them being read.
    for (const auto& frame : read->frames) {
        EXPECT_TRUE(frame.services.empty());
    }
}

} // namespace
