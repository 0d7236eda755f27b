#include "accessibility.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>
#include <array>
#include <initializer_list>

namespace {

struct LabelledControl {
  const char* control;
  std::initializer_list<const char*> labels;  // top to bottom
};

const std::array<LabelledControl, 11> kLabelled{{
    {"Edit1", {"NombreAccus"}},
    {"Edit3", {"Capacite_en_mA", "Pour_un_accus"}},
    {"Umin", {"TensionMini"}},
    {"Umax", {"TensionMaxi"}},
    {"TypePNP", {"Transistor"}},
    {"Rmin", {"Label3"}},
    {"Rmax", {"Label2"}},
    {"Temps_Heure", {"Temps_Charge"}},
    {"Ic", {"Ic_mA"}},
    {"Rc", {"Rc_Ohms"}},
    {"P_Rc", {"Label1"}},
}};

// The captions named in a description are written as they are read aloud.
struct Description {
  const char* control;
  const char* text;  // UTF-8
};

const std::array<Description, 4> kDescriptions{{
    {"Calcul",
     "Calcule à partir de NombreAccus la TensionMini, la TensionMaxi, R LED Min et R LED Max"},
    {"Calcul_I",
     "Calcule à partir de la capacité d'un accu Ic mA, Rc Ohms, Rc Watts, Temps Charge et le "
     "Transistor"},
    {"Doc", "Photographie d'un chargeur monté"},
    {"ChargAcc", "Schéma du chargeur et brochage des transistors BC557 et BD140"},
}};

template <class Widget>
Widget& Child(QWidget& client, const char* name) {
  return *client.findChild<Widget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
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

}  // namespace

void DescribeForScreenReaders(QWidget& client) {
  for (const LabelledControl& entry : kLabelled) {
    QWidget& control = Child<QWidget>(client, entry.control);
    QStringList captions;
    for (const char* name : entry.labels) {
      QLabel& label = Child<QLabel>(client, name);
      label.setBuddy(&control);
      label.setAccessibleName(SpokenCaption(label.text()));
      captions << label.accessibleName();
    }
    // A panel's name is the text it shows (PanelAccessible). An entry's is
    // the first line of the caption above it; screen readers read only the
    // first label of a control, so the lines below are its description.
    if (!IsEntry(control)) continue;
    control.setAccessibleName(captions.front());
    control.setAccessibleDescription(captions.mid(1).join(QLatin1Char(' ')));
  }
  for (const Description& described : kDescriptions) {
    QWidget& control = Child<QWidget>(client, described.control);
    control.setAccessibleDescription(QString::fromUtf8(described.text));
  }
  // The pictures have no caption to read; their description doubles as name.
  for (const char* picture : {"Doc", "ChargAcc"}) {
    QWidget& control = Child<QWidget>(client, picture);
    control.setAccessibleName(control.accessibleDescription());
  }
}
