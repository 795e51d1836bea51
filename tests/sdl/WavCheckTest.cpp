// A WAV header that claims more than its file holds is refused before SDL's loader would
// allocate what it claims; whole sounds and other kinds of file pass.

#include "engine/backend/sdl/WavCheck.h"
#include "engine/FileUtil.h"

#include <SDL2/SDL_rwops.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

namespace {

std::optional<std::string> problemOf(const std::string& bytes) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_NE(source, nullptr);
    auto problem = engine::wavHeaderProblem(source);
    EXPECT_EQ(SDL_RWtell(source), 0) << "sought back to where it stood";
    SDL_RWclose(source);
    return problem;
}

void putLength(std::string& bytes, std::size_t at, std::uint32_t length) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xff);
}

TEST(WavCheck, AHeaderClaimingMoreThanTheFileIsRefused) {
    const auto shipped = engine::readWholeFile(std::string(QUINTARO_ASSETS_DIR) + "/sounds/click.wav");
    ASSERT_TRUE(shipped);
    EXPECT_FALSE(problemOf(*shipped)) << "the shipped sound is whole";
    EXPECT_FALSE(problemOf("OggS and a stream")) << "an Ogg sound is the decoder's";
    EXPECT_TRUE(problemOf("\x89PNG a picture")) << "neither kind";

    std::string huge = *shipped;
    const std::size_t data = huge.find("data");
    ASSERT_NE(data, std::string::npos);
    putLength(huge, data + 4, 0xfffffff0u);
    const auto problem = problemOf(huge);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("\"data\" chunk claims 4294967280 bytes"), std::string::npos) << *problem;

    std::string format = *shipped;
    putLength(format, 16, 0x7fffffffu);
    EXPECT_TRUE(problemOf(format)) << "any chunk, not only the data";

    // A wave without its RIFF header, which SDL reads all the same.
    std::string headless = huge.substr(8);
    EXPECT_TRUE(problemOf(headless)) << "the chunks after a bare WAVE are checked too";
    EXPECT_FALSE(problemOf(shipped->substr(8)));
}

} // namespace
