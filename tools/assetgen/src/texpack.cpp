// quintaro-texpack: the game's large pictures as ETC2 textures in KTX files, made at build
// time beside the PNG files they come from. Each picture gets its whole mip chain, filtered
// as the game filters the PNG's, so both files draw alike; a picture without a see-through
// texel is stored as RGB, the others as RGBA with EAC alpha.
//
//   quintaro-texpack ASSETS_DIR OUT_DIR PATH...
//
// reads ASSETS_DIR/PATH.png and writes OUT_DIR/PATH.ktx for each PATH.

#include "engine/backend/sdl/Mipmaps.h"
#include "etc2.h"
#include "ktx.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

std::optional<Picture> readPng(const std::filesystem::path& file, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        error = image.message;
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    Picture p;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    return p;
}

// Peak signal to noise of `got` against `want` over the colour of texels that show and
// over alpha, in dB.
double psnr(const std::vector<std::uint8_t>& want, const std::vector<std::uint8_t>& got) {
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < want.size(); i += 4)
        for (std::size_t c = 0; c < 4; ++c) {
            if (c < 3 && want[i + 3] == 0) continue;
            const double d = static_cast<double>(want[i + c]) - got[i + c];
            sum += d * d;
            ++count;
        }
    if (sum == 0 || count == 0) return 99.0;
    return 10.0 * std::log10(255.0 * 255.0 / (sum / static_cast<double>(count)));
}

// The part of the decoded level that is not fully see-through, as the game's loader finds it
// in a PNG: x0 y0 x1 y1, or nothing written when all of it is see-through.
std::string opaqueBounds(const std::vector<std::uint8_t>& rgba, int width, int height) {
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] != 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return "0 0 0 0";
    return std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1 + 1) + " " + std::to_string(y1 + 1);
}

bool writeAtomically(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    const std::filesystem::path partial = file.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + partial.string();
            return false;
        }
    }
    std::filesystem::rename(partial, file, ec);
    if (ec) error = ec.message();
    return !ec;
}

bool pack(const std::filesystem::path& assets, const std::filesystem::path& outDir, const std::string& path,
          int threads) {
    const std::filesystem::path source = assets / (path + ".png");
    const std::filesystem::path target = outDir / (path + ".ktx");
    std::string error;
    const std::optional<Picture> picture = readPng(source, error);
    if (!picture) {
        std::fprintf(stderr, "%s: %s\n", source.c_str(), error.c_str());
        return false;
    }
    bool seeThrough = false;
    for (std::size_t i = 3; i < picture->rgba.size() && !seeThrough; i += 4) seeThrough = picture->rgba[i] != 255;
    const etc2::Format format = seeThrough ? etc2::Format::Rgba8 : etc2::Format::Rgb8;

    std::vector<ktx::Level> levels;
    const engine::MipLevel base{picture->rgba.data(), picture->width, picture->height, picture->width * 4};
    auto encode = [&](const engine::MipLevel& level) {
        levels.push_back({level.width, level.height,
                          etc2::encodeImage(level.pixels, level.width, level.height, level.pitch, format, threads)});
    };
    encode(base);
    engine::forEachSmallerLevel(base, 1000, encode);

    const ktx::Level& first = levels.front();
    const std::vector<std::uint8_t> decoded =
        etc2::decodeImage(first.blocks.data(), first.blocks.size(), first.width, first.height, format);
    const std::vector<std::uint8_t> bytes = ktx::write(
        format, levels, {{"KTXorientation", "S=r,T=d"}, {"opaque", opaqueBounds(decoded, first.width, first.height)}});
    if (!writeAtomically(target, bytes, error)) {
        std::fprintf(stderr, "%s: %s\n", target.c_str(), error.c_str());
        return false;
    }
    std::printf("%s: %dx%d %s, %zu levels, %zu bytes, level 0 at %.1f dB\n", target.c_str(), first.width, first.height,
                seeThrough ? "RGBA8 ETC2 EAC" : "RGB8 ETC2", levels.size(), bytes.size(), psnr(picture->rgba, decoded));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ASSETS_DIR OUT_DIR PATH...\n", argv[0]);
        return 2;
    }
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    bool ok = true;
    for (int i = 3; i < argc; ++i) ok = pack(argv[1], argv[2], argv[i], threads) && ok;
    return ok ? 0 : 1;
}
