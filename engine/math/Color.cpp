/*
 * Converts colours between gamma and linear space and between RGB and HSV, and prints them. Both
 * HSV directions divide the hue circle into six sectors, so their sector numbering has to agree.
 */
#include "engine/math/Color.h"

#include <cmath>
#include <ostream>

namespace engine {

Color Color::gamma() const {
    return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b), a};
}

Color Color::linear() const {
    return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b), a};
}

void Color::RGBToHSV(Color rgbColor, float& h, float& s, float& v) {
    float maxChannel = rgbColor.maxColorComponent();
    float minChannel = Mathf::Min(Mathf::Min(rgbColor.r, rgbColor.g), rgbColor.b);
    float range = maxChannel - minChannel;
    v = maxChannel;
    s = maxChannel > 0.0f ? range / maxChannel : 0.0f;
    // Greys have no hue; returning here also avoids dividing by a zero range.
    if (range <= 0.0f) {
        h = 0.0f;
        return;
    }
    // The largest channel picks the base (0 red, 2 green, 4 blue) and the other two shift it by up
    // to 1. (1, 0.5, 0) gives sector 0.5 and hue 1/12; (1, 0, 0.5) gives -0.5, wrapped to 5.5.
    float sector;
    if (maxChannel == rgbColor.r) {
        sector = (rgbColor.g - rgbColor.b) / range;
        if (sector < 0.0f) sector += 6.0f;
    } else if (maxChannel == rgbColor.g) {
        sector = 2.0f + (rgbColor.b - rgbColor.r) / range;
    } else {
        sector = 4.0f + (rgbColor.r - rgbColor.g) / range;
    }
    h = sector / 6.0f;
    // A tiny negative sector plus 6 can round to exactly 6, which is hue 0 again.
    if (h >= 1.0f) h -= 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    h = Mathf::Repeat(h, 1.0f);
    s = Mathf::Clamp01(s);
    float sector = h * 6.0f;
    int index = static_cast<int>(std::floor(sector));
    float fraction = sector - static_cast<float>(index);
    // p is the lowest channel, q falls and t rises across the sector. Hue 1/12 with s = v = 1
    // gives fraction 0.5, p = 0, t = 0.5 and so (1, 0.5, 0).
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * fraction);
    float t = v * (1.0f - s * (1.0f - fraction));
    Color result;
    switch (index % 6) {
        case 0:
            result = {v, t, p};
            break;
        case 1:
            result = {q, v, p};
            break;
        case 2:
            result = {p, v, t};
            break;
        case 3:
            result = {p, q, v};
            break;
        case 4:
            result = {t, p, v};
            break;
        default:
            result = {v, p, q};
            break;
    }
    if (!hdr) {
        result.r = Mathf::Clamp01(result.r);
        result.g = Mathf::Clamp01(result.g);
        result.b = Mathf::Clamp01(result.b);
    }
    return result;
}

std::ostream& operator<<(std::ostream& out, Color c) {
    return out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace engine
