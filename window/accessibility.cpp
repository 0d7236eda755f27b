#include "accessibility.h"

#include <QLabel>
#include <QString>
#include <QWidget>
#include <string_view>

#include "layout_table.h"

namespace {

QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

template <class Widget>
Widget& Child(QWidget& client, std::string_view name) {
  return *client.findChild<Widget*>(Text(name), Qt::FindDirectChildrenOnly);
}

bool IsEntry(const QWidget& control) {
  return control.inherits("QLineEdit");
}

// A caption as it is read aloud: "R_LED_Min" -> "R LED Min" (a screen reader
// spells an underscore out).
QString SpokenCaption(const QString& caption) {
  QString spoken = caption;
  spoken.replace(QLatin1Char('_'), QLatin1Char(' '));
  return spoken;
}

// `label` names `control`, the control under it. A panel's name is the text
// it shows (PanelAccessible). An entry's is the first line of the caption
// above it; screen readers read only the first label of a control, so the
// lines below, in the rows' order (top to bottom), are its description.
void Label(QLabel& label, QWidget& control) {
  label.setBuddy(&control);
  label.setAccessibleName(SpokenCaption(label.text()));
  if (!IsEntry(control)) return;
  if (control.accessibleName().isEmpty()) {
    control.setAccessibleName(label.accessibleName());
    return;
  }
  QString description = control.accessibleDescription();
  if (!description.isEmpty()) description += QLatin1Char(' ');
  control.setAccessibleDescription(description + label.accessibleName());
}

}  // namespace

void DescribeForScreenReaders(QWidget& client) {
  for (const ControlRow& row : ControlRows()) {
    QWidget& control = Child<QWidget>(client, row.name);
    if (!row.labelFor.empty()) {
      Label(Child<QLabel>(client, row.name), Child<QWidget>(client, row.labelFor));
    }
    if (!row.description.empty()) control.setAccessibleDescription(Text(row.description));
    // A picture has no caption to read; its description doubles as name.
    if (row.kind == ControlKind::Picture)
      control.setAccessibleName(control.accessibleDescription());
  }
}
