/*
 * Checks matrix layout, composition, inversion, decomposition and projection, mostly by sending
 * points through a matrix and comparing where they land. Near allows a small error per component,
 * and SameRotation ignores the sign of a quaternion. Singular and degenerate inputs get tests of
 * their own, because they must give defined, finite results instead of NaN. CapturedErrors
 * collects the error lines those inputs log, so a test can count them.
 */
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

using testing_math::Near;
using testing_math::SameRotation;

// Reports whether all stored elements are free of NaN and infinity.
bool AllFinite(const Matrix4x4& m) {
    for (float value : m.m)
        if (!std::isfinite(value)) return false;
    return true;
}

// Captures error lines for the duration of a test.
class CapturedErrors {
public:
    // Silences stderr and registers a sink that keeps only error lines. The lambda holds this, so
    // the sink must not outlive the object; the destructor removes it by the stored handle and
    // then turns stderr on again.
    CapturedErrors() {
        Log::SetStderrEnabled(false);
        sink_ = Log::AddSink([this](LogType type, const std::string& message) {
            if (type == LogType::Error) lines.push_back(message);
        });
    }
    ~CapturedErrors() {
        Log::RemoveSink(sink_);
        Log::SetStderrEnabled(true);
    }
    std::vector<std::string> lines;

private:
    int sink_ = 0;
};

TEST(Matrix4x4, IndexesRowThenColumnOverColumnMajorStorage) {
    Matrix4x4 t = Matrix4x4::Translate(Vector3(1, 2, 3));
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t(2, 3), 3.0f);
    // Element (row, column) is stored at column * 4 + row, so (0, 3) is m[12] and (1, 3) is m[13].
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t[13], 2.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
    EXPECT_EQ(t.transpose()(3, 0), 1.0f);
    EXPECT_EQ(Matrix4x4(), Matrix4x4::identity);
    // Row 4 of column 0 would map to flat index 4, which is inside the array, so the row has to be
    // checked by itself.
    EXPECT_THROW(t(4, 0), ArgumentOutOfRangeError);
    EXPECT_THROW(t[16], ArgumentOutOfRangeError);
}

TEST(Matrix4x4, TRSScalesThenRotatesThenTranslates) {
    Vector3 position(5, -1, 2), scale(2, 3, 0.5f);
    Quaternion rotation = Quaternion::Euler(20, 130, -45);
    Matrix4x4 m = Matrix4x4::TRS(position, rotation, scale);
    Vector3 p(1, 2, 3);
    // The expected value is built by hand in the order scale, rotate, translate: p scales to (2,
    // 6, 1.5) before it is turned and moved.
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), position + rotation * Vector3::Scale(p, scale)));
    EXPECT_TRUE(Near(m.MultiplyPoint(p), m.MultiplyPoint3x4(p)));
    // Directions ignore the translation, so position is absent here.
    EXPECT_TRUE(Near(m.MultiplyVector(p), rotation * Vector3::Scale(p, scale)));
    // The rightmost factor acts first, hence Scale stands last.
    Matrix4x4 composed =
        Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(scale);
    EXPECT_TRUE(Near(composed.MultiplyPoint(p), m.MultiplyPoint(p)));
    EXPECT_TRUE(Near(m.GetPosition(), position));
    EXPECT_TRUE(Near(m.lossyScale(), scale));
    EXPECT_TRUE(SameRotation(m.rotation(), rotation));
}

TEST(Matrix4x4, InverseUndoesTRS) {
    Matrix4x4 m = Matrix4x4::TRS(Vector3(3, 4, 5), Quaternion::Euler(10, 70, 200), Vector3(2, 0.5f, 4));
    Matrix4x4 product = m.inverse() * m;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], Matrix4x4::identity.m[i], 1e-5f) << i;
    Matrix4x4 viaTRS =
        Matrix4x4::InverseTRS(Vector3(3, 4, 5), Quaternion::Euler(10, 70, 200), Vector3(2, 0.5f, 4));
    Vector3 p(-1, 7, 2);
    EXPECT_TRUE(Near(viaTRS.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p));
    // The determinant is the product of the scales, 2 * 0.5 * 4 = 4, because rotation contributes
    // 1 and translation nothing.
    EXPECT_NEAR(m.determinant(), 4.0f, 1e-4f);
}

TEST(Matrix4x4, ZeroScaleInvertsToZeroNeverNaN) {
    Vector3 position(1, 2, 3), scale(0, 2, 1);
    Quaternion rotation = Quaternion::Euler(30, 45, 60);
    Matrix4x4 m = Matrix4x4::TRS(position, rotation, scale);
    // A zero scale makes the matrix singular. The general inverse then gives the zero matrix as a
    // whole, while InverseTRS below still recovers the axes that were not flattened.
    Matrix4x4 inverse = m.inverse();
    EXPECT_TRUE(AllFinite(inverse));
    EXPECT_EQ(inverse, Matrix4x4::zero);
    EXPECT_EQ(Matrix4x4::zero.inverse(), Matrix4x4::zero);

    Matrix4x4 local = Matrix4x4::InverseTRS(position, rotation, scale);
    EXPECT_TRUE(AllFinite(local));
    // The flattened axis reads 0; the others come back.
    Vector3 back = local.MultiplyPoint3x4(m.MultiplyPoint3x4(Vector3(9, 2, -3)));
    EXPECT_TRUE(Near(back, Vector3(0, 2, -3)));
    // The rotation survives a flattened axis.
    EXPECT_TRUE(SameRotation(m.rotation(), rotation));
    EXPECT_TRUE(SameRotation(Matrix4x4::TRS(position, rotation, Vector3(1, 1, 0)).rotation(), rotation));
}

// A matrix does not record which axis was mirrored, since a flip of another axis plus a rotation
// can look the same. The sign is reported on x, so mirroring x lets both scale and rotation be
// compared with the input.
TEST(Matrix4x4, MirroredScaleComesBackOnX) {
    Quaternion rotation = Quaternion::Euler(0, 30, 0);
    Matrix4x4 m = Matrix4x4::TRS(Vector3::zero, rotation, Vector3(-1, 2, 1));
    EXPECT_TRUE(Near(m.lossyScale(), Vector3(-1, 2, 1)));
    EXPECT_TRUE(SameRotation(m.rotation(), rotation));
}

TEST(Matrix4x4, PerspectiveMapsNearToMinusOneAndFarToPlusOne) {
    // The aspect of 2 makes the view twice as wide as it is high. At depth 0.5 the corner is at
    // (1, 0.5), which maps to (1, 1, -1).
    Matrix4x4 p = Matrix4x4::Perspective(90.0f, 2.0f, 0.5f, 100.0f);
    struct Case {
        Vector3 view, clip;
    };
    // With a 90 degree field of view the frustum edge at depth z is at |y| = z, |x| = 2z.
    const Case cases[] = {
        {{0, 0, 0.5f}, {0, 0, -1}},
        {{0, 0, 100}, {0, 0, 1}},
        {{1, 0.5f, 0.5f}, {1, 1, -1}},
        {{-200, -100, 100}, {-1, -1, 1}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(p.MultiplyPoint(c.view), c.clip, 1e-4f)) << c.view;
    // Depth grows monotonically between the planes, and clip w is the view depth.
    EXPECT_LT(p.MultiplyPoint(Vector3(0, 0, 2)).z, p.MultiplyPoint(Vector3(0, 0, 3)).z);
    EXPECT_NEAR((p * Vector4(0, 0, 7, 1)).w, 7.0f, 1e-6f);
}

TEST(Matrix4x4, OrthoMapsTheBoxOntoClipSpace) {
    Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -3, 3, 0.3f, 1000.0f);
    struct Case {
        Vector3 view, clip;
    };
    const Case cases[] = {
        {{0, 0, 0.3f}, {0, 0, -1}},
        {{4, 3, 1000}, {1, 1, 1}},
        {{-4, -3, 500.15f}, {-1, -1, 0}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(o.MultiplyPoint(c.view), c.clip, 1e-4f)) << c.view;
    // The box need not be centred: x = 640 is the middle of 0 to 1280 and maps to 0, and y = 720
    // is the top edge and maps to 1.
    Matrix4x4 offCentre = Matrix4x4::Ortho(0, 1280, 0, 720, -1, 1);
    EXPECT_TRUE(Near(offCentre.MultiplyPoint(Vector3(640, 720, 0)), Vector3(0, 1, 0)));
}

TEST(Matrix4x4, DegenerateProjectionsLogAndGiveTheIdentity) {
    // Must exist before the calls so that it catches their output. Equal planes, a zero angle, a
    // zero aspect and a zero width should log one error each, making four.
    CapturedErrors errors;
    EXPECT_EQ(Matrix4x4::Perspective(60.0f, 1.5f, 1.0f, 1.0f), Matrix4x4::identity);
    EXPECT_EQ(Matrix4x4::Perspective(0.0f, 1.5f, 0.1f, 10.0f), Matrix4x4::identity);
    EXPECT_EQ(Matrix4x4::Perspective(60.0f, 0.0f, 0.1f, 10.0f), Matrix4x4::identity);
    EXPECT_EQ(Matrix4x4::Ortho(1, 1, 0, 1, 0, 1), Matrix4x4::identity);
    EXPECT_EQ(errors.lines.size(), 4u);
}

TEST(Matrix4x4, MultiplyPointDividesByW) {
    Matrix4x4 m = Matrix4x4::identity;
    // With a w of 2 MultiplyPoint halves the result, while MultiplyPoint3x4 ignores the bottom
    // row. With a w of 0 the division must not leak infinity or NaN.
    m(3, 3) = 2.0f;
    EXPECT_TRUE(Near(m.MultiplyPoint(Vector3(2, 4, 6)), Vector3(1, 2, 3)));
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vector3(2, 4, 6)), Vector3(2, 4, 6)));
    m(3, 3) = 0.0f;
    Vector3 unchanged = m.MultiplyPoint(Vector3(2, 4, 6));
    EXPECT_TRUE(std::isfinite(unchanged.x) && std::isfinite(unchanged.y) && std::isfinite(unchanged.z));
}

}  // namespace
}  // namespace engine
