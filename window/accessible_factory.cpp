#include "accessible_factory.h"

#include <QAccessible>

#include "entry_accessible.h"
#include "entry_field.h"
#include "panel_accessible.h"
#include "result_panel.h"

namespace {

// Asked with the class name of each class of the object, the most derived
// first.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (className == QLatin1String(ResultPanel::staticMetaObject.className())) {
    return new PanelAccessible(static_cast<ResultPanel*>(object));
  }
  if (className == QLatin1String(EntryField::staticMetaObject.className())) {
    return new EntryAccessible(static_cast<EntryField*>(object));
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
  QAccessible::installFactory(Factory);
}
