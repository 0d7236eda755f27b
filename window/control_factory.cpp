#include "control_factory.h"

#include <QFontMetrics>
#include <cstdlib>

#include "colours.h"
#include "layout_table.h"

namespace {

QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A font a control has of its own follows the text height, not the window font.
void ApplyOwnFont(QWidget& control, const ControlRow& row, const LayoutScale& scale) {
  if (row.font != ControlFont::Bold && row.font != ControlFont::Black) return;
  QFont font = control.font();
  font.setPixelSize(scale.ownFontPixels());
  font.setBold(row.font == ControlFont::Bold);
  control.setFont(font);
}

void Place(QWidget& control, const ControlRow& row, const LayoutScale& scale) {
  control.setObjectName(Text(row.name));
  ApplyOwnFont(control, row, scale);
  control.setGeometry(scale.box(row.left, row.top, row.width, row.height));
}

}  // namespace

int EntryHeight(const QFont& font) {
  return QFontMetrics(font).height() + 8;
}

void Configure(QLabel& label, const ControlRow& row, const LayoutScale& scale) {
  Place(label, row, scale);
  label.setTextFormat(Qt::PlainText);
  label.setText(Text(row.text));
  label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label.setMargin(0);
  label.setIndent(0);
  label.setWordWrap(false);
  // Not transparent: the box is filled with the window's colour.
  label.setAutoFillBackground(true);
  const QFontMetrics metrics(label.font());
  label.resize(metrics.horizontalAdvance(label.text()), metrics.height());
}

void Configure(EntryField& entry, const ControlRow& row, const LayoutScale& scale) {
  Place(entry, row, scale);
  entry.setText(Text(row.text));
  // The start of the text shows when the field is too narrow for it (a style
  // with wide margins): setText leaves the caret, and the view, at the end.
  entry.setCursorPosition(0);
  entry.resize(entry.width(), EntryHeight(entry.font()));
}

void Configure(QPushButton& button, const ControlRow& row, const LayoutScale& scale) {
  Place(button, row, scale);
  button.setText(Text(row.text));
  // Neither the default nor the cancel button; Enter on a focused button is
  // KeyboardNavigation's.
  button.setAutoDefault(false);
  button.setDefault(false);
}

void Configure(ResultPanel& panel, const ControlRow& row, const LayoutScale& scale) {
  Place(panel, row, scale);
  panel.setText(Text(row.text));
}

void Configure(PictureBox& picture, const ControlRow& row, const LayoutScale& scale) {
  Place(picture, row, scale);
  picture.loadPicture(Text(row.text));
}

namespace {

template <class Control>
QWidget* Made(QWidget* client, const ControlRow& row, const LayoutScale& scale) {
  auto* control = new Control(client);
  Configure(*control, row, scale);
  return control;
}

}  // namespace

QWidget* Build(QWidget* client, const ControlRow& row, const LayoutScale& scale) {
  switch (row.kind) {
    case ControlKind::Label:
      return Made<QLabel>(client, row, scale);
    case ControlKind::Entry:
      return Made<EntryField>(client, row, scale);
    case ControlKind::Button:
      return Made<QPushButton>(client, row, scale);
    case ControlKind::Panel:
      return Made<ResultPanel>(client, row, scale);
    case ControlKind::Picture:
      return Made<PictureBox>(client, row, scale);
  }
  std::abort();  // not a kind of ours
}
