// The file of a picture stored ready to draw: a 20-byte header, then the
// pixels exactly as QImage holds them, row after row.
//
//   "QPIX" | width | height | QImage::Format | bytes per line   (little-endian 32-bit)
//
//   Header(QImage(151, 276, QImage::Format_RGB32)) -> "QPIX" 151 276 4 604
//   View(bytes) -> a QImage drawing straight from `bytes` (no copy), or a
//                  null image when they are not such a file
#pragma once

#include <QByteArray>
#include <QImage>
#include <QtEndian>
#include <array>
#include <cstdint>
#include <cstring>

namespace picture_file {

inline constexpr char kMagic[4] = {'Q', 'P', 'I', 'X'};
inline constexpr qsizetype kHeaderSize = 20;

inline QByteArray Header(const QImage& picture) {
  QByteArray header(kMagic, 4);
  const std::array<std::uint32_t, 4> fields{static_cast<std::uint32_t>(picture.width()),
                                            static_cast<std::uint32_t>(picture.height()),
                                            static_cast<std::uint32_t>(picture.format()),
                                            static_cast<std::uint32_t>(picture.bytesPerLine())};
  for (const std::uint32_t field : fields) {
    const std::uint32_t little = qToLittleEndian(field);
    header.append(reinterpret_cast<const char*>(&little), 4);
  }
  return header;
}

// `bytes` must outlive the image (a resource compiled into the program does).
inline QImage View(const uchar* bytes, qint64 size) {
  if (bytes == nullptr || size < kHeaderSize || std::memcmp(bytes, kMagic, 4) != 0) return {};
  std::array<std::uint32_t, 4> fields{};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    fields[i] = qFromLittleEndian<std::uint32_t>(bytes + 4 + 4 * i);
  }
  const auto [width, height, format, bytesPerLine] = fields;
  if (format == 0 || format >= QImage::NImageFormats ||
      static_cast<qint64>(bytesPerLine) * height > size - kHeaderSize) {
    return {};
  }
  return QImage(bytes + kHeaderSize, static_cast<int>(width), static_cast<int>(height),
                static_cast<qsizetype>(bytesPerLine), static_cast<QImage::Format>(format));
}

}  // namespace picture_file
