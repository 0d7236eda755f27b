// A result panel: a box with a one-pixel raised bevel that shows one line of
// text, centred, cut off at the bevel's inner edges.
//
// It never takes the focus by Tab or by a click; the arrow keys give it the
// focus (KeyboardNavigation), and it then shows no mark of it.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

// Where each part of a panel of `size` is drawn when its font's letter "W"
// is `letterHeight` high.
struct PanelParts {
  QRect inner;  // inside the bevel: the filled area
  QRect band;   // the text's band, clipped to `inner`
};
PanelParts PanelPartsFor(QSize size, int letterHeight);

// The left edge of a text `textWidth` wide centred in `inner`; a text wider
// than `inner` loses the same amount at both ends (within a pixel).
int CentredTextLeft(const QRect& inner, int textWidth);

class ResultPanel : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText)

 public:
  explicit ResultPanel(QWidget* parent = nullptr);

  QString text() const { return text_; }
  // Redraws the panel when `text` differs from what it shows, and tells
  // screen readers of its new text, which is its accessible name too; an
  // equal text leaves it untouched.
  void setText(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};
