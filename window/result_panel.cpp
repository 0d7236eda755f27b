/*
 * Draws a one-line text box with a raised edge and announces text changes to screen readers. The
 * two free functions do the geometry; paintEvent passes them the current size and font metrics at
 * each repaint, so no layout is stored. Only the text is kept between repaints, and setText
 * replaces it.
 */
#include "result_panel.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QPainter>

#include "colours.h"

PanelParts PanelPartsFor(QSize size, int letterHeight) {
  const QRect inner(1, 1, size.width() - 2, size.height() - 2);
  // Halved towards zero, as the band's top of a 25-pixel panel is row 6.
  const int bandTop = (inner.top() + inner.top() + inner.height() - letterHeight) / 2;
  const QRect band(inner.left(), bandTop, inner.width(), letterHeight);
  // A font taller than the panel is cut here: at height 11 with letters of 13, the band would
  // start at row -1, and the clipped one covers rows 1 to 9.
  return {inner, band.intersected(inner)};
}

int CentredTextLeft(const QRect& inner, int textWidth) {
  // With inner left 1 and width 98, a text of 120 starts at -10 and loses 11 pixels at each end.
  return inner.left() + (inner.width() - textWidth) / 2;
}

ResultPanel::ResultPanel(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  // Qt then skips clearing the background, so paintEvent must cover every pixel; the bevel and the
  // inner fill do so together.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ResultPanel::setText(const QString& text) {
  if (text == text_) return;
  const QString previous = text_;
  text_ = text;
  update();
  QAccessibleTextUpdateEvent changed(this, 0, previous, text_);
  QAccessible::updateAccessibility(&changed);
  // The text is the panel's accessible name too (PanelAccessible).
  QAccessibleEvent renamed(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&renamed);
}

void ResultPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& colours = palette();
  const QRect whole = rect();

  // The raised bevel: the light edges own the top-left corner, the dark ones
  // the other three corners.
  painter.setPen(Qt::NoPen);
  painter.fillRect(QRect(0, 0, whole.width() - 1, 1), colours.color(colours::kHighlight3D));
  painter.fillRect(QRect(0, 0, 1, whole.height() - 1), colours.color(colours::kHighlight3D));
  painter.fillRect(QRect(0, whole.height() - 1, whole.width(), 1),
                   colours.color(colours::kShadow3D));
  painter.fillRect(QRect(whole.width() - 1, 0, 1, whole.height()),
                   colours.color(colours::kShadow3D));

  const QFontMetrics metrics(font());
  const PanelParts parts = PanelPartsFor(whole.size(), metrics.height());
  painter.fillRect(parts.inner, colours.color(colours::kButtonFace));

  // Set after the fills, which it would otherwise cut down to the band.
  painter.setClipRect(parts.band);
  painter.setPen(colours::PanelTextColour(colours));
  const int left = CentredTextLeft(parts.inner, metrics.horizontalAdvance(text_));
  painter.drawText(QPoint(left, parts.band.top() + metrics.ascent()), text_);
}
