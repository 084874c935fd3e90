// Checks pixels of a PNG a journey produced: check_pixels FILE X Y RRGGBBAA [X Y RRGGBBAA ...].
// Coordinates have row 0 at the bottom, as screen and texture pixels do; each channel may differ
// by at most 8. Exits 1 with one line per mismatch.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/ImageCodec.h"

int main(int argc, char** argv) {
    if (argc < 5 || (argc - 2) % 3 != 0) {
        std::fprintf(stderr, "usage: check_pixels FILE X Y RRGGBBAA [X Y RRGGBBAA ...]\n");
        return 2;
    }
    std::string error;
    const auto image = engine::ImageCodec::ReadImageFile(argv[1], &error);
    if (!image) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    int failures = 0;
    for (int i = 2; i + 2 < argc; i += 3) {
        const int x = std::atoi(argv[i]), y = std::atoi(argv[i + 1]);
        const unsigned long want = std::strtoul(argv[i + 2], nullptr, 16);
        const engine::Color32 got = image->GetPixel(x, y);
        const int expected[4] = {int(want >> 24 & 255), int(want >> 16 & 255), int(want >> 8 & 255),
                                 int(want & 255)};
        const int actual[4] = {got.r, got.g, got.b, got.a};
        for (int k = 0; k < 4; ++k) {
            if (std::abs(expected[k] - actual[k]) > 8) {
                std::fprintf(stderr, "%s (%d, %d): expected %s, got %02X%02X%02X%02X\n", argv[1], x, y,
                             argv[i + 2], got.r, got.g, got.b, got.a);
                ++failures;
                break;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
