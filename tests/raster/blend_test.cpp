// Cells are blended by the drawing layer itself; the result must be the raster engine's own
// source-over, pixel for pixel, whether the cell is placed whole-pixel or turned and scaled.
#include <QPainter>
#include <QTransform>

#include "gtest/gtest.h"
#include "raster/draw_qt.h"
#include "tests/support/surface.h"

namespace {
// 16 x 16 texels covering every alpha value, with colours that vary independently.
TImageStrip EveryAlphaStrip() {
  return StripOf({CellOf(16, 16, [](int32_t u, int32_t v) {
    int alpha = v * 16 + u;
    return TRgba{(u * 37) % 256, (v * 53) % 256, (u * v * 7) % 256, alpha};
  })});
}

// The surface under test, drawn over a background whose pixels also vary.
void FillBackground(QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgb((x * 7) % 256, (y * 11) % 256, (x + y) % 256));
}

QImage CellAsDrawn(const TImageStrip& strip, uint8_t r, uint8_t g, uint8_t b) {
  QImage straight(16, 16, QImage::Format_RGBA8888);
  const auto& texels = strip.cells[0].pixels;
  for (int v = 0; v < 16; ++v) {
    for (int u = 0; u < 16; ++u) {
      const uint8_t* p = &texels[size_t(v * 16 + u) * 4];
      straight.setPixelColor(
          u, v,
          QColor((p[0] * r + 127) / 255, (p[1] * g + 127) / 255, (p[2] * b + 127) / 255, p[3]));
    }
  }
  return straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
}  // namespace

TEST(Blend, MatchesTheRasterEngineForEveryAlphaPlacedOrTurned) {
  const TImageStrip strip = EveryAlphaStrip();
  struct TCase {
    float x, y, scale, rotation;
    uint8_t r, g, b;
  };
  for (const TCase& c :
       {TCase{10, 20, 1, 0, 255, 255, 255}, TCase{10, 20, 1, 0, 200, 90, 30},
        TCase{30.25f, 40.5f, 2.5f, 33, 255, 255, 255}, TCase{50, 50, 3, -120, 120, 250, 10},
        // Across the left, right and bottom edges, and cells only a few pixels wide.
        TCase{3.5f, 60, 2.5f, 75, 255, 255, 255}, TCase{97, 90.75f, 2, 200, 90, 200, 160},
        TCase{1.25f, 30, 0.4f, 10, 255, 255, 255}, TCase{60, 5, 0.35f, 250, 30, 60, 90}}) {
    TTestSurface test(100, 100);
    FillBackground(SurfaceImage(*test.surface));
    QImage expected = SurfaceImage(*test.surface).copy();
    {
      // Reference: each pixel centre mapped back to its nearest texel, the covered picture
      // then laid over the surface by QPainter's source-over.
      QTransform transform;
      transform.translate(c.x, c.y);
      transform.rotate(c.rotation);
      transform.scale(c.scale, c.scale);
      const QTransform inverse = transform.inverted();
      const QImage cell = CellAsDrawn(strip, c.r, c.g, c.b);
      QImage covered(100, 100, QImage::Format_ARGB32_Premultiplied);
      covered.fill(0);
      for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
          const double cx = x + 0.5, cy = y + 0.5;
          const double u = inverse.m11() * cx + (inverse.m21() * cy + inverse.dx());
          const double v = inverse.m12() * cx + (inverse.m22() * cy + inverse.dy());
          if (u >= 0 && u < 16 && v >= 0 && v < 16)
            covered.setPixel(x, y, cell.pixel(int(u), int(v)));
        }
      }
      QPainter painter(&expected);
      painter.drawImage(0, 0, covered);
    }
    test.painter.red = c.r, test.painter.green = c.g, test.painter.blue = c.b;
    test.painter.scaleX = c.scale, test.painter.scaleY = c.scale;
    test.painter.rotation = c.rotation;
    DrawImage(test.painter, strip, c.x, c.y, 0, 0, 0);
    const QImage& drawn = SurfaceImage(*test.surface);
    int mismatches = 0;
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) {
        if (drawn.pixel(x, y) != expected.pixel(x, y) && mismatches++ < 5) {
          ADD_FAILURE() << "pixel " << x << ", " << y << " is " << std::hex << drawn.pixel(x, y)
                        << " not " << expected.pixel(x, y) << " (rotation " << std::dec
                        << c.rotation << ")";
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}
