// Decodes a picture once, at build time, into the pixels the window draws,
// so that the program neither probes image formats nor decodes at start-up.
//
//   bake-picture Doc.jpg Doc.pixels
//
// The output: the header of picture_file.h (magic "QPIX", width, height,
// QImage format, bytes per line, each a little-endian 32-bit word), then the
// image's bytes as QImage holds them.
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <cstdio>

#include "picture_file.h"

namespace {

// In the window's own pixel format, so that drawing is a copy: the icon and
// the photograph have no transparent pixel, and a grey picture too is stored
// as RGB (drawn from grey, Qt would convert the whole picture at every paint,
// on four threads it starts for that).
QImage ReadyToDraw(const QImage& decoded) {
  return decoded.convertToFormat(decoded.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                           : QImage::Format_RGB32);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bake-picture PICTURE OUTPUT\n");
    return 2;
  }
  QImageReader reader(QString::fromLocal8Bit(argv[1]));
  const QImage picture = ReadyToDraw(reader.read());
  if (picture.isNull()) {
    std::fprintf(stderr, "bake-picture: %s: %s\n", argv[1], qPrintable(reader.errorString()));
    return 1;
  }
  QFile out(QString::fromLocal8Bit(argv[2]));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "bake-picture: cannot write %s\n", argv[2]);
    return 1;
  }
  const QByteArray header = picture_file::Header(picture);
  out.write(header);
  out.write(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
  return out.error() == QFileDevice::NoError ? 0 : 1;
}
