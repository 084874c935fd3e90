/*
 * Feeds command lines to AppHost::Parse and checks what comes back: an optional set of options
 * together with an error text. The local Parse helper gives a list of strings the argc and argv
 * shape that a main function receives. One test walks a table of bad values and compares whole
 * messages, the other takes screen sizes on and between the limits and reads the parsed numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host/AppHost.h"

namespace {

// Parses one command line (without the program name); the error when it is refused.
std::optional<engine::AppOptions> Parse(std::vector<std::string> args, std::string& error) {
    // The program name fills slot 0, so the options under test start at index 1.
    args.insert(args.begin(), "bakery");
    std::vector<char*> argv;
    // These pointers refer into the strings of args, so they are taken after the insert, which
    // shifts the elements; args is a by-value copy that lives until Parse returns.
    for (auto& arg : args) argv.push_back(arg.data());
    return engine::AppHost::Parse(int(argv.size()), argv.data(), error);
}

TEST(CommandLineTest, BadValuesAreRefusedWithAMessageNamingOptionAndValue) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The sizes 63 and 8193 lie one pixel outside the range. 12abc and 1.5 begin with a valid
    // whole number, so a parser that stopped at the first odd character would let them through.
    const Case cases[] = {
        {{"--screen", "99999x99999"},
         "--screen takes WxH, each side 64 to 8192 pixels, e.g. 1280x720 (got 99999x99999)"},
        {{"--screen", "8193x720"},
         "--screen takes WxH, each side 64 to 8192 pixels, e.g. 1280x720 (got 8193x720)"},
        {{"--screen", "63x720"},
         "--screen takes WxH, each side 64 to 8192 pixels, e.g. 1280x720 (got 63x720)"},
        {{"--frames", "ten"}, "bad number in the options: --frames ten"},
        {{"--frames", "12abc"}, "bad number in the options: --frames 12abc"},
        {{"--frames", "-3"}, "bad number in the options: --frames -3"},
        {{"--seconds", "nan"}, "bad number in the options: --seconds nan"},
        {{"--seconds", "-1"}, "bad number in the options: --seconds -1"},
        {{"--seed", "1.5"}, "bad number in the options: --seed 1.5"},
        {{"--seed", "99999999999"}, "bad number in the options: --seed 99999999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::string error;
        EXPECT_FALSE(Parse(c.args, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(CommandLineTest, TheScreenSizeLimitsThemselvesAreAccepted) {
    for (const char* size : {"64x64", "8192x8192", "1280x720"}) {
        SCOPED_TRACE(size);
        std::string error;
        // This call differs from the next one just by --seconds, so a refusal here and success
        // there tie the refusal to the pair of options.
        auto options = Parse({"--screen", size, "--frames", "5", "--seed", "7", "--seconds", "0"}, error);
        EXPECT_FALSE(options) << "frames and seconds together stay refused";
        options = Parse({"--screen", size, "--frames", "5", "--seed", "7"}, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->frames, 5);
        EXPECT_EQ(options->seed, 7u);
    }
}

}  // namespace
