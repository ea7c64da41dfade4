#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Tovu::Engine::Testing {

// Writes a picture of `w` x `h` whose pixel (x, y) (rows from the top) is (x, y, 128, alpha) with SDL2_image
// and returns the file's bytes.
inline std::string EncodePictureFile(int w, int h, bool jpeg, Uint8 alpha = 255) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = static_cast<Uint8>(x * 255 / std::max(1, w - 1));
            p[1] = static_cast<Uint8>(y * 255 / std::max(1, h - 1));
            p[2] = 128;
            p[3] = alpha;
        }
    }
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("tovu_decoder_" + std::to_string(::getpid()) + (jpeg ? ".jpg" : ".png"));
    const int rc = jpeg ? IMG_SaveJPG(s, path.c_str(), 95) : IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    EXPECT_EQ(rc, 0) << IMG_GetError();
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(path);
    return bytes.str();
}

// Overwrites the big-endian 32-bit number at `at` (a PNG header's width at 16, its height at 20).
inline void PutBigEndian32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    }
}

}  // namespace Tovu::Engine::Testing
