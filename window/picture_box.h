// A picture box: shows its picture at the picture's own pixel size with the
// top-left corners together, cut off at the box's edges; whatever the picture
// does not cover shows the window's colour. No stretching, no centring.
#pragma once

#include <QImage>
#include <QWidget>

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
