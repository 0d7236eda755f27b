/*
 * Loads a picture and paints it unscaled. An uncompressed resource that picture_file::View accepts
 * is returned at once; anything else goes on to QImageReader.
 */
#include "picture_box.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QResource>

#include "picture_file.h"

QImage ReadPicture(const QString& path) {
  const QResource resource(path);
  if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
    const QImage baked = picture_file::View(resource.data(), resource.size());
    if (!baked.isNull()) return baked;
  }
  QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  // This promises Qt that paintEvent covers the whole widget, so the fill there must stay: without
  // it, areas outside the picture could keep stale pixels.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::loadPicture(const QString& path) {
  setPicture(ReadPicture(path));
}

void PictureBox::setPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  if (!picture_.isNull()) painter.drawImage(QPoint(0, 0), picture_);
}
