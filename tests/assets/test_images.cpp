// The pictures and the icon built into the program: they decode from the
// resources the window asks for, at the sizes its picture boxes are laid out
// for, in the encodings the window's decoders handle, and the icon keeps to
// the sixteen-colour palette the desktop shows it with.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QString>
#include <cctype>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "picture_file.h"

namespace {

QImage load(const QString& path) {
  QImageReader reader(path);
  return reader.read();
}

// ---------------------------------------------------------------- pictures

struct Picture {
  const char* path;
  const char* format;  // what QImageReader recognises the bytes as
  int width;
  int height;
};

void PrintTo(const Picture& p, std::ostream* os) {
  *os << p.path;
}

class EmbeddedPicture : public ::testing::TestWithParam<Picture> {};

TEST_P(EmbeddedPicture, DecodesAtItsOwnSize) {
  const Picture& p = GetParam();
  QImageReader reader(QString::fromLatin1(p.path));
  ASSERT_TRUE(reader.canRead()) << p.path << ": " << reader.errorString().toStdString();
  EXPECT_EQ(reader.format().toStdString(), p.format);
  const QImage image = reader.read();
  ASSERT_FALSE(image.isNull()) << p.path << ": " << reader.errorString().toStdString();
  EXPECT_EQ(image.width(), p.width) << p.path;
  EXPECT_EQ(image.height(), p.height) << p.path;
  EXPECT_FALSE(image.hasAlphaChannel()) << p.path << " must be opaque";
}

INSTANTIATE_TEST_SUITE_P(Resources, EmbeddedPicture,
                         ::testing::Values(Picture{":/images/Doc.jpg", "jpeg", 151, 276},
                                           Picture{":/images/ChargAcc.png", "png", 216, 270},
                                           Picture{":/images/MAINICON.png", "png", 32, 32}),
                         [](const auto& info) {
                           std::string name = info.param.path;
                           name = name.substr(name.rfind('/') + 1);
                           return name.substr(0, name.find('.'));
                         });

// The JPEG markers of the photograph, read straight from its bytes.
struct JpegLayout {
  bool jfif = false;         // APP0 "JFIF" right after SOI
  std::optional<int> frame;  // the SOFn marker's n
  int precision = 0;         // bits per sample
  int components = 0;
};

JpegLayout parseJpeg(const QByteArray& bytes) {
  JpegLayout layout;
  const auto at = [&](qsizetype i) { return static_cast<std::uint8_t>(bytes.at(i)); };
  if (bytes.size() < 4 || at(0) != 0xFF || at(1) != 0xD8) return layout;
  qsizetype i = 2;
  bool first = true;
  while (i + 4 <= bytes.size() && at(i) == 0xFF) {
    const std::uint8_t marker = at(i + 1);
    const int length = at(i + 2) << 8 | at(i + 3);
    if (first && marker == 0xE0 && i + 9 <= bytes.size()) {
      layout.jfif = bytes.mid(i + 4, 5) == QByteArray("JFIF\0", 5);
    }
    first = false;
    const bool sof =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof && i + 10 <= bytes.size()) {
      layout.frame = marker - 0xC0;
      layout.precision = at(i + 4);
      layout.components = at(i + 9);
      break;
    }
    if (marker == 0xDA) break;  // scan data before any frame header
    i += 2 + length;
  }
  return layout;
}

TEST(Photograph, IsBaselineJfifWithThreeEightBitComponents) {
  QFile file(QStringLiteral(":/images/Doc.jpg"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const JpegLayout layout = parseJpeg(file.readAll());
  EXPECT_TRUE(layout.jfif) << "APP0 JFIF segment must follow the start of image";
  ASSERT_TRUE(layout.frame.has_value()) << "no frame header found";
  EXPECT_EQ(*layout.frame, 0) << "frame must be baseline (SOF0)";
  EXPECT_EQ(layout.precision, 8);
  EXPECT_EQ(layout.components, 3);
}

TEST(JpegParser, TellsBaselineFromProgressiveAndFindsJfif) {
  // SOI, APP0 JFIF, then a frame header of the given kind.
  const auto make = [](std::uint8_t sof, bool jfif) {
    QByteArray b("\xFF\xD8", 2);
    if (jfif) b += QByteArray("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    b += QByteArray("\xFF", 1) + char(sof) +
         QByteArray("\x00\x11\x08\x01\x14\x00\x97\x03\x01\x11\x00\x02\x11\x01\x03\x11\x01", 17);
    return b;
  };
  const JpegLayout baseline = parseJpeg(make(0xC0, true));
  EXPECT_TRUE(baseline.jfif);
  EXPECT_EQ(baseline.frame, 0);
  EXPECT_EQ(baseline.precision, 8);
  EXPECT_EQ(baseline.components, 3);
  EXPECT_EQ(parseJpeg(make(0xC2, true)).frame, 2);
  EXPECT_FALSE(parseJpeg(make(0xC0, false)).jfif);
  EXPECT_FALSE(parseJpeg(QByteArray("\x89PNG\r\n", 6)).frame.has_value());
}

TEST(Photograph, IsInColour) {
  const QImage image =
      load(QStringLiteral(":/images/Doc.jpg")).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(image.isNull());
  // A grey-scale encoding, or a picture washed out to grey, has no pixel far
  // from the grey axis. The board and the LED are strongly coloured.
  int coloured = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.hsvSaturation() > 100 && c.value() > 60) ++coloured;
    }
  }
  EXPECT_GT(coloured, image.width() * image.height() / 20);
}

TEST(Diagram, IsABlackDrawingOnWhite) {
  const QImage image =
      load(QStringLiteral(":/images/ChargAcc.png")).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(image.isNull());
  int white = 0, black = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      ASSERT_TRUE(c.red() == c.green() && c.green() == c.blue()) << "colour at " << x << "," << y;
      if (c.red() == 255) ++white;
      if (c.red() < 64) ++black;
    }
  }
  const int all = image.width() * image.height();
  EXPECT_GT(white, all * 3 / 4) << "background must be white";
  EXPECT_GT(black, all / 50) << "the drawing must be black lines, not grey";
  // Every edge of the picture is white margin: nothing of the drawing is cut.
  for (int x = 0; x < image.width(); ++x) {
    EXPECT_EQ(image.pixelColor(x, 0), QColor(Qt::white)) << "top, x=" << x;
    EXPECT_EQ(image.pixelColor(x, image.height() - 1), QColor(Qt::white)) << "bottom, x=" << x;
  }
  for (int y = 0; y < image.height(); ++y) {
    EXPECT_EQ(image.pixelColor(0, y), QColor(Qt::white)) << "left, y=" << y;
    EXPECT_EQ(image.pixelColor(image.width() - 1, y), QColor(Qt::white)) << "right, y=" << y;
  }
}

TEST(Diagram, CircuitInTheUpperTwoThirdsPinOutsBelow) {
  const QImage image =
      load(QStringLiteral(":/images/ChargAcc.png")).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(image.isNull());
  // The bottom rail is a long black line across the upper band; between it
  // and the pin-outs there is a blank band of rows.
  const auto blackInRow = [&](int y) {
    int n = 0;
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y).red() < 64;
    return n;
  };
  int rail = -1;
  for (int y = image.height() / 2; y < image.height() * 3 / 4; ++y) {
    if (blackInRow(y) > image.width() / 2) rail = y;
  }
  ASSERT_GE(rail, 0) << "no bottom rail found";
  EXPECT_NEAR(rail, image.height() * 2 / 3, image.height() / 12);
  int blank = 0;
  for (int y = rail + 8; y < image.height(); ++y) {
    if (blackInRow(y) == 0) {
      ++blank;
    } else {
      break;
    }
  }
  EXPECT_GE(blank, 1) << "pin-outs must stand apart from the circuit";
  int below = 0;
  for (int y = rail + 8 + blank; y < image.height(); ++y) below += blackInRow(y);
  EXPECT_GT(below, 500) << "the pin-outs band is empty";
}

// -------------------------------------------------------------------- icon

// The standard sixteen colours of the VGA palette.
const QSet<QRgb>& vgaPalette() {
  static const QSet<QRgb> palette = {
      qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
      qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
      qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
      qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
  return palette;
}

constexpr QRgb kSilver = qRgb(192, 192, 192);
constexpr QRgb kBlack = qRgb(0, 0, 0);

QImage icon() {
  return load(QStringLiteral(":/images/MAINICON.png")).convertToFormat(QImage::Format_ARGB32);
}

TEST(Icon, OpaqueSixteenColourVgaPalette) {
  const QImage image = icon();
  ASSERT_EQ(image.size(), QSize(32, 32));
  QSet<QRgb> used;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const QRgb p = image.pixel(x, y);
      ASSERT_EQ(qAlpha(p), 255) << "transparent pixel at " << x << "," << y;
      EXPECT_TRUE(vgaPalette().contains(p | 0xFF000000u))
          << "colour " << std::hex << p << " at " << std::dec << x << "," << y;
      used.insert(p);
    }
  }
  EXPECT_LE(used.size(), 16);
}

TEST(Icon, RightTwelveColumnsBlackCellOnSilver) {
  const QImage image = icon();
  ASSERT_EQ(image.size(), QSize(32, 32));
  for (int y = 0; y < 32; ++y) {
    for (int x = 20; x < 32; ++x) {
      ASSERT_EQ(image.pixel(x, y), kBlack) << "at " << x << "," << y;
    }
  }
  // The cell stands on silver: the left 20 columns are framed by it.
  for (int x = 0; x < 20; ++x) {
    EXPECT_EQ(image.pixel(x, 0), kSilver) << "top row, x=" << x;
    EXPECT_EQ(image.pixel(x, 31), kSilver) << "bottom row, x=" << x;
  }
  for (int y = 0; y < 32; ++y) {
    EXPECT_EQ(image.pixel(0, y), kSilver) << "left column, y=" << y;
    EXPECT_EQ(image.pixel(19, y), kSilver) << "column 19, y=" << y;
  }
}

// Where each colour of the cell is found: the yellow upper part with its red
// plus sign, the blue lower part with its red minus bar, the metal cap.
struct Region {
  const char* what;
  QRgb colour;
  int top, bottom;  // rows, inclusive
  int minPixels;
};

void PrintTo(const Region& r, std::ostream* os) {
  *os << r.what;
}

class IconRegion : public ::testing::TestWithParam<Region> {};

TEST_P(IconRegion, HoldsItsColour) {
  const Region& r = GetParam();
  const QImage image = icon();
  ASSERT_EQ(image.size(), QSize(32, 32));
  int n = 0;
  for (int y = r.top; y <= r.bottom; ++y) {
    for (int x = 0; x < 20; ++x) n += image.pixel(x, y) == r.colour;
  }
  EXPECT_GE(n, r.minPixels) << r.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cell, IconRegion,
    ::testing::Values(Region{"metal cap white", qRgb(255, 255, 255), 0, 4, 6},
                      Region{"metal cap grey", qRgb(128, 128, 128), 0, 4, 6},
                      Region{"yellow upper body", qRgb(255, 255, 0), 5, 16, 60},
                      Region{"red plus sign", qRgb(255, 0, 0), 5, 16, 12},
                      Region{"dark blue lower body", qRgb(0, 0, 128), 17, 30, 30},
                      Region{"bright blue lower body", qRgb(0, 0, 255), 17, 30, 30},
                      Region{"red minus bar", qRgb(255, 0, 0), 20, 29, 4}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

// The sizes installed for the desktop are the 32 x 32 icon blown up without
// smoothing: each pixel is the source pixel under its centre.
class DesktopIconSize : public ::testing::TestWithParam<int> {};

TEST_P(DesktopIconSize, IsNearestNeighbourCopyOfTheIcon) {
  const int n = GetParam();
  const QString path = QStringLiteral(ASSETS_DIR "/icons/MAINICON-%1.png").arg(n);
  const QImage big = load(path).convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(big.isNull()) << path.toStdString();
  ASSERT_EQ(big.size(), QSize(n, n));
  const QImage small = icon();
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const int sx = (2 * x + 1) * 32 / (2 * n);
      const int sy = (2 * y + 1) * 32 / (2 * n);
      ASSERT_EQ(big.pixel(x, y), small.pixel(sx, sy)) << n << "px at " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesktopIconSize, ::testing::Values(48, 64, 128, 256));

}  // namespace

int main(int argc, char** argv) {
  // The image decoders are plug-ins of the GUI library, loaded as in the
  // program; no display is needed to decode.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// ---------------------------------------------------------------- ready to draw

// The pictures the window draws, baked at build time, hold exactly the pixels
// Qt decodes from the files.
class BakedPicture : public ::testing::TestWithParam<const char*> {};

TEST_P(BakedPicture, HoldsTheDecodedPixels) {
  const QString stem = QString::fromLatin1(GetParam());
  const QString original = QStringLiteral(":/images/") + stem;
  QFile baked(QStringLiteral(":/pictures/") + stem.section(QLatin1Char('.'), 0, 0) +
              QStringLiteral(".pixels"));
  ASSERT_TRUE(baked.open(QIODevice::ReadOnly)) << baked.fileName().toStdString();
  const QByteArray bytes = baked.readAll();
  const QImage drawn =
      picture_file::View(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
  ASSERT_FALSE(drawn.isNull());
  const QImage decoded = load(original);
  ASSERT_EQ(drawn.size(), decoded.size());
  EXPECT_EQ(drawn.convertToFormat(QImage::Format_RGB32),
            decoded.convertToFormat(QImage::Format_RGB32));
  // Drawn on the window by a plain copy, never converted at paint time.
  EXPECT_TRUE(drawn.format() == QImage::Format_RGB32 ||
              drawn.format() == QImage::Format_ARGB32_Premultiplied)
      << drawn.format();
}

INSTANTIATE_TEST_SUITE_P(Resources, BakedPicture,
                         ::testing::Values("Doc.jpg", "ChargAcc.png", "MAINICON.png"),
                         [](const auto& info) {
                           const std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

TEST(PictureFile, AnythingElseIsNoPicture) {
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QByteArray good = picture_file::Header(picture);
  good.append(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
  const auto view = [](const QByteArray& bytes) {
    return picture_file::View(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
  };
  EXPECT_EQ(view(good), picture);
  QByteArray wrongMagic = good;
  wrongMagic[0] = 'X';
  EXPECT_TRUE(view(wrongMagic).isNull());
  EXPECT_TRUE(view(good.left(good.size() - 1)).isNull()) << "one byte short";
  EXPECT_TRUE(view(good.left(10)).isNull()) << "a header cut short";
  QByteArray noFormat = good;
  noFormat[12] = 0;  // QImage::Format_Invalid
  EXPECT_TRUE(view(noFormat).isNull());
  EXPECT_TRUE(view(QByteArray()).isNull());
}
