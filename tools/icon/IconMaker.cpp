// icon: draws the game's application icon, the owl of the home screen on the game's purple tile,
// at the sizes of the desktop icon theme.
//
//   icon --out DIR [--sizes 48,64,128,256,512]     writes DIR/<size>/mindloom.png
#include "engine/core/Log.h"
#include "engine/platform/ImagePixels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Places one emoji bitmap on a rounded, vertically shaded tile and saves the result as a PNG once
// for each requested size. main checks the arguments, has the emoji rasterised a single time and
// hands the same pixels to Draw for each size. Draw averages 16 subsamples per output pixel for
// the tile and its moon, with RoundedSquare deciding coverage, then lays one Sample of the owl on
// top through Over. Colours stay straight-alpha floats in 0..1 until Draw converts them to bytes.
struct Rgba {
    float r, g, b, a;
};

// Straight-alpha "over".
Rgba Over(Rgba top, Rgba under) {
    // Combined coverage: a 0.22 layer over an opaque one gives 0.22 + 1 * 0.78 = 1.
    float a = top.a + under.a * (1 - top.a);
    // With both layers fully transparent the division in mix would be by zero.
    if (a <= 0)
        return {0, 0, 0, 0};
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

// Signed distance to a rounded square of half-size `h` and corner radius `r`, centred at 0.
float RoundedSquare(float x, float y, float h, float r) {
    // Offsets from the inner square of half-size h - r, whose corners are the centres of the
    // rounding arcs. With h = 46 and r = 20, the point (46, 0) gives qx = 20 and qy = -26, so the
    // result is 20 + 0 - 20 = 0, exactly on the edge.
    float qx = std::fabs(x) - h + r, qy = std::fabs(y) - h + r;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    // The min term only acts when both offsets are negative, deep inside: the centre gives -26 -
    // 20 = -46.
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// Bilinear sample of straight-alpha pixels at (u, v) in 0..1, transparent outside.
Rgba Sample(const eng::ImagePixels& p, float u, float v) {
    // Pixel centres lie at half coordinates, so the centre of the first column, u = 0.5 / width,
    // has to map to x = 0.
    float x = u * p.width - 0.5f, y = v * p.height - 0.5f;
    // floor, not a plain cast, because x can be negative: -0.3 must give -1, while a cast would
    // give 0 and a negative fx.
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - x0, fy = y - y0;
    Rgba sum{0, 0, 0, 0};
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            int px = x0 + dx, py = y0 + dy;
            // A neighbour outside the image adds neither colour nor alpha, so the border fades
            // out: at u = 0 half of the weight is lost and the alpha is halved.
            if (px < 0 || py < 0 || px >= p.width || py >= p.height)
                continue;
            float w = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
            const uint8_t* c = &p.rgba[(size_t(py) * p.width + px) * 4];
            float a = c[3] / 255.0f * w; // premultiplied while summing, so edges do not darken
            sum.r += c[0] / 255.0f * a;
            sum.g += c[1] / 255.0f * a;
            sum.b += c[2] / 255.0f * a;
            sum.a += a;
        }
    // Back to straight alpha; a fully transparent sum stays all zero.
    if (sum.a > 0) {
        sum.r /= sum.a;
        sum.g /= sum.a;
        sum.b /= sum.a;
    }
    return sum;
}

eng::ImagePixels Draw(int size, const eng::ImagePixels& owl) {
    eng::ImagePixels out;
    out.width = out.height = size;
    out.rgba.assign(size_t(size) * size * 4, 0);
    const Rgba top{0.49f, 0.36f, 0.86f, 1}, bottom{0.24f, 0.15f, 0.52f, 1};
    const float half = size * 0.46f, radius = size * 0.2f;
    const int ss = 4; // samples per side for smooth edges
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgba acc{0, 0, 0, 0};
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx) {
                    // Subsample positions relative to the icon's centre, at 0.125, 0.375, 0.625
                    // and 0.875 within the pixel.
                    float px = x + (sx + 0.5f) / ss - size * 0.5f, py = y + (sy + 0.5f) / ss - size * 0.5f;
                    if (RoundedSquare(px, py, half, radius) > 0)
                        continue;
                    // Runs from 0 at the tile's top edge (py = -half) to 1 at its bottom edge, so
                    // the gradient spans the tile and not the whole image.
                    float t = (py + half) / (2 * half);
                    Rgba tile{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                              top.b + (bottom.b - top.b) * t, 1};
                    // A soft moon behind the owl.
                    float moon = std::hypot(px, py + size * 0.02f) / (size * 0.33f);
                    // The moon's alpha falls from 0.22 at its centre to 0 at its rim, so no
                    // outline shows. The tile below is opaque, so the result is opaque too.
                    if (moon < 1)
                        tile = Over({1, 0.95f, 0.75f, 0.22f * (1 - moon * moon)}, tile);
                    acc.r += tile.r;
                    acc.g += tile.g;
                    acc.b += tile.b;
                    acc.a += 1;
                }
            float n = float(ss * ss);
            // The colour is averaged over the covered samples only, and coverage goes into alpha:
            // 4 hits of 16 give the full tile colour at alpha 0.25, with no dark fringe.
            Rgba tile = acc.a > 0 ? Rgba{acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, acc.a / n} : acc;
            // The owl fills most of the tile, keeping the emoji's own proportions.
            float box = size * 0.66f, scale = box / std::max(owl.width, owl.height);
            // The owl's longer side becomes 0.66 of the icon: a 100x50 owl at size 100 is drawn 66
            // wide and 33 high.
            float w = owl.width * scale, h = owl.height * scale;
            // Maps the pixel centre into the owl's box, which sits 1% of the size below the
            // middle. Pixels outside the box get values beyond 0..1, for which Sample returns
            // transparent or a fading edge.
            float u = (x + 0.5f - (size - w) / 2) / w, v = (y + 0.5f - (size - h) / 2 - size * 0.01f) / h;
            Rgba c = Over(Sample(owl, u, v), tile);
            uint8_t* o = &out.rgba[(size_t(y) * size + x) * 4];
            o[0] = uint8_t(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
            o[1] = uint8_t(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
            o[2] = uint8_t(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
            o[3] = uint8_t(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
        }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    std::string outDir;
    std::vector<int> sizes = {48, 64, 128, 256, 512};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (a == "--sizes" && i + 1 < argc) {
            sizes.clear();
            std::stringstream ss(argv[++i]);
            std::string item;
            // Text without a leading number becomes 0, which the range check below rejects.
            while (std::getline(ss, item, ','))
                sizes.push_back(std::atoi(item.c_str()));
        } else {
            // An unknown option, or one lacking its value, clears the directory so that the check
            // below prints the usage.
            outDir.clear();
            break;
        }
    }
    if (outDir.empty() || sizes.empty() ||
        std::any_of(sizes.begin(), sizes.end(), [](int s) { return s < 16 || s > 1024; })) {
        std::fprintf(stderr, "usage: icon --out DIR [--sizes 48,64,128,256,512]\n");
        return 2;
    }
    // The final 0 keeps a driver that the caller has already set.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    auto owl = eng::ImagePixels::FromEmoji("🦉");
    if (!owl) {
        std::fprintf(stderr, "icon: the emoji font cannot draw the owl\n");
        return 1;
    }
    for (int size : sizes) {
        std::filesystem::path dir = std::filesystem::path(outDir) / std::to_string(size);
        std::filesystem::create_directories(dir);
        // The first failed save ends the run; sizes written before it stay on disk.
        if (!Draw(size, *owl).SavePng((dir / "mindloom.png").string()))
            return 1;
    }
    return 0;
}
