/*
 * Rasterises one brush stamp straight into an RGBA32 image. Draw first narrows the work to the box
 * shared by the stamp, the layer and the clip bounds, then walks it row by row. Pixels go through
 * the paint lambda, which multiplies shape or disc coverage by mask alpha, applies the tints and
 * blends by mode, while the interior of a plain full-pressure disc is written directly.
 * OpaqueBounds finds the clip box for a mask with the same layer-to-mask rounding as Draw, so the
 * two must change together.
 */
#include "libs/paint/BrushStamp.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace libs::paint {

namespace {

struct Rgba {
    float r, g, b, a;
};

Rgba Sample(const engine::Image& image, int x, int y) {
    const engine::Color32 c = image.GetPixelUnchecked(x, y);
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// Clamps before scaling, so blends slightly outside 0..1 cannot wrap around in the byte. Rounds to
// nearest: 0.5 gives 127.5, stored as 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The % operator keeps the sign of v, so negatives are shifted up: Wrap(-1, 4) is 3.
int Wrap(int v, int n) {
    const int m = v % n;
    return m < 0 ? m + n : m;
}

bool Same(engine::Color32 a, engine::Color32 b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

bool BrushStamp::Draw(engine::Image& layer, const engine::Image* mask, PaintMode mode, float centreX,
                      float centreY, const Source& source) {
    const int width = layer.Width(), height = layer.Height();
    if (width == 0 || height == 0 || layer.Format() != engine::ImageFormat::RGBA32) return false;
    const float radius = source.radiusPixels;
    // Written as a negated comparison so that a NaN radius is rejected along with zero and
    // negative ones.
    if (!(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(centreX) || !std::isfinite(centreY)) {
        return false;
    }
    const float pressure = std::clamp(source.pressure, 0.0f, 1.0f);
    const float reach = radius + 1.0f;
    // The limits are clamped while still floats, because converting a float outside the int range
    // is undefined. The extra pixel in reach covers the soft edge, which ends at radius + 0.5.
    const int x0 =
        std::max({0, source.clipMinX, static_cast<int>(std::floor(std::max(centreX - reach, -1.0f)))});
    const int x1 =
        std::min({width - 1, source.clipMaxX,
                  static_cast<int>(std::ceil(std::min(centreX + reach, static_cast<float>(width))))});
    const int y0 =
        std::max({0, source.clipMinY, static_cast<int>(std::floor(std::max(centreY - reach, -1.0f)))});
    const int y1 =
        std::min({height - 1, source.clipMaxY,
                  static_cast<int>(std::ceil(std::min(centreY + reach, static_cast<float>(height))))});
    // Ends stamps wholly off the layer, and also the empty box of a clear mask (min 1, max 0).
    if (x0 > x1 || y0 > y1) return false;

    const bool useMask = mask && !mask->Empty();
    const bool sameSizeMask = useMask && mask->Format() == engine::ImageFormat::RGBA32 &&
                              mask->Width() == width && mask->Height() == height;
    // Mask columns and rows per layer column and row, so a mask of another size stretches.
    std::vector<int> maskX, maskY;
    if (useMask && !sameSizeMask) {
        maskX.resize(static_cast<size_t>(x1 - x0 + 1));
        maskY.resize(static_cast<size_t>(y1 - y0 + 1));
        // The tables are indexed from x0 and y0. With a mask 4 wide on a layer 8 wide, layer
        // column 5 reads mask column 5 * 4 / 8 = 2.
        for (int x = x0; x <= x1; ++x) maskX[x - x0] = std::min(mask->Width() - 1, x * mask->Width() / width);
        for (int y = y0; y <= y1; ++y)
            maskY[y - y0] = std::min(mask->Height() - 1, y * mask->Height() / height);
    }
    const std::span<const engine::Color32> maskPixels =
        sameSizeMask ? mask->Pixels32() : std::span<const engine::Color32>();
    auto maskAlphaAt = [&](int x, int y) -> uint8_t {
        if (!useMask) return 255;
        if (sameSizeMask) return maskPixels[static_cast<size_t>(x) + static_cast<size_t>(y) * width].a;
        return mask->GetPixelUnchecked(maskX[x - x0], maskY[y - y0]).a;
    };

    const engine::Image* shape = source.shape && !source.shape->Empty() ? source.shape : nullptr;
    // The shape fits its longer side into the stamp's diameter.
    float shapeScale = 0.0f, cosA = 1.0f, sinA = 0.0f;
    if (shape) {
        // Shape pixels per layer pixel: a 64x32 shape at radius 16 gives 64 / 32 = 2, so it covers
        // 32x16 layer pixels.
        shapeScale = std::max(shape->Width(), shape->Height()) / (2.0f * radius);
        const float angle = source.angleDegrees * 3.14159265358979f / 180.0f;
        cosA = std::cos(angle);
        sinA = std::sin(angle);
    }
    const engine::Image* pattern = source.pattern && !source.pattern->Empty() ? source.pattern : nullptr;
    // A scale of 2 makes each pattern pixel span two layer pixels; a zero scale counts as 1 to
    // avoid dividing by zero.
    const float patternSx = source.patternScale.x != 0.0f ? 1.0f / source.patternScale.x : 1.0f;
    const float patternSy = source.patternScale.y != 0.0f ? 1.0f / source.patternScale.y : 1.0f;
    std::span<engine::Color32> pixels = layer.Pixels32();

    // One pixel by the general rule; returns whether it changed.
    auto paint = [&](int x, int y, float dy) {
        const uint8_t maskAlpha = maskAlphaAt(x, y);
        if (maskAlpha == 0) return false;
        // Distances are measured from the pixel's centre, half a pixel in from its lower corner.
        const float dx = x + 0.5f - centreX;
        float coverage;
        Rgba tint{1.0f, 1.0f, 1.0f, 1.0f};
        if (shape) {
            // Rotate the pixel back into the shape's frame.
            const float u = (cosA * dx + sinA * dy) * shapeScale + shape->Width() * 0.5f;
            const float v = (-sinA * dx + cosA * dy) * shapeScale + shape->Height() * 0.5f;
            const int sx = static_cast<int>(std::floor(u)), sy = static_cast<int>(std::floor(v));
            if (sx < 0 || sy < 0 || sx >= shape->Width() || sy >= shape->Height()) return false;
            tint = Sample(*shape, sx, sy);
            coverage = tint.a;
            // The shape's alpha already went into coverage; leaving it in the tint would count it
            // twice.
            tint.a = 1.0f;
        } else {
            const float distance = std::sqrt(dx * dx + dy * dy);
            // With radius 10, coverage is 1 up to distance 9.5, 0.5 at 10 and 0 from 10.5 on.
            coverage = std::clamp(radius + 0.5f - distance, 0.0f, 1.0f);
            // A disc smaller than a pixel covers the fraction of the pixel it fills.
            if (radius < 0.5f) coverage = std::min(coverage, radius * radius * 3.14159265f);
        }
        coverage *= maskAlpha / 255.0f;
        if (coverage <= 0.0f) return false;
        if (pattern) {
            // The pattern is looked up by layer position, not by offset from the stamp, so
            // overlapping stamps continue the same tiling.
            const int px = Wrap(static_cast<int>(std::floor(x * patternSx)), pattern->Width());
            const int py = Wrap(static_cast<int>(std::floor(y * patternSy)), pattern->Height());
            const Rgba p = Sample(*pattern, px, py);
            tint = {tint.r * p.r, tint.g * p.g, tint.b * p.b, tint.a * p.a};
        }
        const Rgba src{source.color.r * tint.r, source.color.g * tint.g, source.color.b * tint.b,
                       source.color.a * tint.a};
        engine::Color32& out = pixels[static_cast<size_t>(x) + static_cast<size_t>(y) * width];
        const engine::Color32 before = out;
        const Rgba dst{out.r / 255.0f, out.g / 255.0f, out.b / 255.0f, out.a / 255.0f};
        const float k = coverage * pressure;
        switch (mode) {
            case PaintMode::Default:
                // Moves all four channels towards the source, alpha included, so a transparent
                // colour lowers the layer's alpha instead of leaving it alone.
                out = {ToByte(dst.r + (src.r - dst.r) * k), ToByte(dst.g + (src.g - dst.g) * k),
                       ToByte(dst.b + (src.b - dst.b) * k), ToByte(dst.a + (src.a - dst.a) * k)};
                break;
            case PaintMode::Additive: {
                // Source-over blending with colours not premultiplied by alpha, hence the division
                // by the result. Source and layer alpha of 0.5 at k = 1 give 0.5 + 0.5 * 0.5 =
                // 0.75.
                const float sa = src.a * k;
                const float a = sa + dst.a * (1.0f - sa);
                // Both sides are fully transparent here, and dividing by a would fail.
                if (a <= 0.0f) break;
                out = {ToByte((src.r * sa + dst.r * dst.a * (1.0f - sa)) / a),
                       ToByte((src.g * sa + dst.g * dst.a * (1.0f - sa)) / a),
                       ToByte((src.b * sa + dst.b * dst.a * (1.0f - sa)) / a), ToByte(a)};
                break;
            }
            case PaintMode::Erase:
                // Only alpha drops and the colour stays. A brush alpha of 0.5 at k = 1 leaves half
                // of the old alpha.
                out.a = ToByte(dst.a * (1.0f - k * src.a));
                break;
        }
        // Compared after rounding to bytes, so a stamp too faint to alter a byte counts as no
        // change.
        return !Same(out, before);
    };

    // A flat disc at full strength writes one colour on every fully covered, fully unmasked pixel.
    const bool flat = !shape && !pattern && pressure >= 1.0f && mode == PaintMode::Default;
    const engine::Color32 flatColour(source.color);
    const float inner = radius - 0.5f, outer = radius + 0.5f;
    std::vector<int> partial;
    bool changed = false;
    for (int y = y0; y <= y1; ++y) {
        const float dy = y + 0.5f - centreY;
        // flatFrom above flatTo means the row has no flat run.
        int xa = x0, xb = x1, flatFrom = 1, flatTo = 0;
        if (!shape) {
            // Only the columns the disc reaches.
            if (std::abs(dy) >= outer) continue;
            // The check above keeps the root's argument positive. Floor and ceil round outwards
            // here, since paint itself rejects columns with no coverage.
            const float outerHalf = std::sqrt(outer * outer - dy * dy);
            xa = std::max(x0, static_cast<int>(std::floor(centreX - outerHalf - 0.5f)));
            xb = std::min(x1, static_cast<int>(std::ceil(centreX + outerHalf - 0.5f)));
            if (flat && inner > std::abs(dy)) {
                const float innerHalf = std::sqrt(inner * inner - dy * dy);
                // Rounds inwards so that only fully covered pixels are in the run: centreX 10 and
                // innerHalf 4 give columns 6 to 13.
                flatFrom = std::max(xa, static_cast<int>(std::ceil(centreX - innerHalf - 0.5f)));
                flatTo = std::min(xb, static_cast<int>(std::floor(centreX + innerHalf - 0.5f)));
            }
        }
        const size_t row = static_cast<size_t>(y) * width;
        for (int x = flatFrom; x <= flatTo; ++x) {
            const uint8_t a = maskAlphaAt(x, y);
            if (a == 0) continue;
            if (a != 255) {
                // Partly masked pixels need blending, and the loop below jumps over the flat run,
                // so they are kept for a pass of their own.
                partial.push_back(x);
                continue;
            }
            engine::Color32& out = pixels[row + static_cast<size_t>(x)];
            if (!Same(out, flatColour)) {
                out = flatColour;
                changed = true;
            }
        }
        for (int x = xa; x <= xb; ++x) {
            if (x == flatFrom && flatFrom <= flatTo) {
                // Jumps to the run's end; the loop's increment then resumes at flatTo + 1.
                x = flatTo;
                continue;
            }
            // paint stands on the left of || so that it still runs once changed is true.
            changed = paint(x, y, dy) || changed;
        }
        for (int x : partial) changed = paint(x, y, dy) || changed;
        partial.clear();
    }
    return changed;
}

void BrushStamp::OpaqueBounds(const engine::Image& mask, int layerWidth, int layerHeight, int& minX,
                              int& minY, int& maxX, int& maxY) {
    minX = minY = 0;
    maxX = layerWidth - 1;
    maxY = layerHeight - 1;
    if (mask.Empty() || layerWidth <= 0 || layerHeight <= 0) return;
    // Starts with an inverted box, so the first opaque pixel sets all four sides and highX stays
    // -1 if there is none.
    int lowX = mask.Width(), lowY = mask.Height(), highX = -1, highY = -1;
    for (int y = 0; y < mask.Height(); ++y) {
        for (int x = 0; x < mask.Width(); ++x) {
            if (mask.GetPixelUnchecked(x, y).a == 0) continue;
            lowX = std::min(lowX, x);
            highX = std::max(highX, x);
            lowY = std::min(lowY, y);
            highY = std::max(highY, y);
        }
    }
    if (highX < 0) {
        minX = minY = 1;
        maxX = maxY = 0;
        return;
    }
    // Layer pixels whose mask sample (x * maskWidth / layerWidth) falls inside the box.
    minX = (lowX * layerWidth + mask.Width() - 1) / mask.Width();
    // Minimums round up and maximums down. Mask columns 1 to 2 of 4 on a layer 8 wide give (8 + 3)
    // / 4 = 2 and (24 - 1) / 4 = 5. On a layer smaller than the mask, opaque columns that no layer
    // pixel samples can give an empty box.
    maxX = std::min(layerWidth - 1, ((highX + 1) * layerWidth - 1) / mask.Width());
    minY = (lowY * layerHeight + mask.Height() - 1) / mask.Height();
    maxY = std::min(layerHeight - 1, ((highY + 1) * layerHeight - 1) / mask.Height());
}

}  // namespace libs::paint
