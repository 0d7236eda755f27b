// A picture box: shows its picture at the picture's own pixel size with the
// top-left corners together, cut off at the box's edges; whatever the picture
// does not cover shows the window's colour. No stretching, no centring.
#pragma once

#include <QImage>
#include <QWidget>

// A picture from a resource: one stored ready to draw (picture_file.h) is
// drawn straight from the program's own bytes; any other file is decoded by
// the format its suffix names, without probing the others. An image that
// cannot be read is null.
//   ReadPicture(":/pictures/Doc.pixels") -> 151 x 276, RGB32
//   ReadPicture(":/images/absent.png")   -> null
QImage ReadPicture(const QString& path);

class PictureBox : public QWidget {
  Q_OBJECT

 public:
  explicit PictureBox(QWidget* parent = nullptr);

  // An image that cannot be read leaves the box empty.
  void loadPicture(const QString& path);
  void setPicture(const QImage& picture);
  const QImage& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};
