#include "fenetre.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "accessibility.h"
#include "accessible_factory.h"
#include "colours.h"
#include "control_factory.h"
#include "default_font_scope.h"
#include "desktop_colours.h"
#include "error_display.h"
#include "keyboard_navigation.h"
#include "layout_table.h"
#include "placement.h"
#include "result_panel.h"
#include "scroll_into_view.h"
#include "separateur.h"

// Our controls' own accessible interfaces, known to Qt before any control
// exists: wherever the window is, the factory is installed as the application
// object is made.
Q_COREAPP_STARTUP_FUNCTION(InstallAccessibleInterfaces)

namespace {

// The scrollable extent: the largest right and bottom edges among the controls.
QSize ExtentOf(const QWidget& client) {
  QSize extent;
  for (const QWidget* control : client.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    extent =
        extent.expandedTo(QSize(control->geometry().right() + 1, control->geometry().bottom() + 1));
  }
  return extent;
}

QString Text(const std::string& utf8) {
  return QString::fromStdString(utf8);
}
std::string Bytes(const QString& text) {
  return text.toStdString();
}

void ShowIfChanged(ResultPanel* panel, const std::string& text) {
  panel->setText(Text(text));
}

void ShowIfChanged(QLineEdit* entry, const std::string& text) {
  const QString shown = Text(text);
  if (entry->text() != shown) entry->setText(shown);
}

}  // namespace

TVevudOvezodiz1UziraravorIrevadoVivoriza::TVevudOvezodiz1UziraravorIrevadoVivoriza(QWidget* parent)
    : QScrollArea(parent) {
  setObjectName(QString::fromUtf8(design::kWindowName.data(), design::kWindowName.size()));
  setWindowTitle(QString::fromUtf8(design::kCaption.data(), design::kCaption.size()));
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
  setFont(WindowFont(ScreenDotsPerInch()));
  // The client area, and every label on it, in the window's colour, set on
  // the window itself: some styles (Adwaita) paint a scroll area's client
  // area with the scroll area's own background. The scroll bars keep the
  // desktop's (DesktopColours). Set before the controls exist, which then
  // take it as they are made rather than each have it passed down.
  setPalette(colours::ClientPalette());

  // A child from the start, so the controls measure themselves in the window font.
  client_ = new QWidget(this);
  client_->setObjectName("client");
  {
    const DefaultFontScope controlsMeasureInTheWindowFont(font());
    buildControls();
  }
  new DesktopColours(*this, *client_);
  chainFocusInTabOrder();
  bindClicks();
  DescribeForScreenReaders(*client_);

  viewport()->setBackgroundRole(QPalette::Window);
  viewport()->setAutoFillBackground(true);
  client_->resize(ExtentOf(*client_));
  setWidget(client_);
  setWidgetResizable(false);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);

  // The control that takes the focus, by any means, is scrolled into view.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now != nullptr) ScrollIntoView(*this, *now);
  });

  // The first tab stop has the focus when the window first activates.
  Edit1->setFocus(Qt::OtherFocusReason);
  new DesignedPlacement(this, QRect(design::kOuterLeft, design::kOuterTop, design::kOuterWidth,
                                    design::kOuterHeight));
}

TVevudOvezodiz1UziraravorIrevadoVivoriza::~TVevudOvezodiz1UziraravorIrevadoVivoriza() = default;

void TVevudOvezodiz1UziraravorIrevadoVivoriza::buildControls() {
  // A row without its member, or a member without its row, is a mistake of ours.
  if (members_.size() != ControlRows().size()) std::abort();
  const LayoutScale scale = LayoutScale::ForFont(font());
  // In the order of the members, which is the order of the client's children.
  for (ControlRefBase* member : members_) {
    member->bind(Build(client_, RowOf(member->name()), scale));
  }
}

void TVevudOvezodiz1UziraravorIrevadoVivoriza::chainFocusInTabOrder() {
  std::vector<QWidget*> windowed;
  for (const ControlRow& row : ControlRows()) {
    if (row.tabOrder < 0) continue;
    windowed.push_back(client_->findChild<QWidget*>(
        QString::fromUtf8(row.name.data(), static_cast<qsizetype>(row.name.size()))));
  }
  std::ranges::sort(windowed, {}, [](QWidget* control) {
    return RowOf(control->objectName().toStdString()).tabOrder;
  });
  // Qt chains only controls that take the focus; a panel takes it just while
  // the chain is made, so that Tab from a panel finds the next tab stop.
  for (QWidget* control : windowed) {
    if (qobject_cast<ResultPanel*>(control)) control->setFocusPolicy(Qt::TabFocus);
  }
  for (std::size_t i = 1; i < windowed.size(); ++i) {
    QWidget::setTabOrder(windowed[i - 1], windowed[i]);
  }
  for (QWidget* control : windowed) {
    if (qobject_cast<ResultPanel*>(control)) control->setFocusPolicy(Qt::NoFocus);
  }
  new KeyboardNavigation(std::move(windowed), this);
}

void TVevudOvezodiz1UziraravorIrevadoVivoriza::bindClicks() {
  connect(Calcul, &QPushButton::clicked, this,
          &TVevudOvezodiz1UziraravorIrevadoVivoriza::CalculClick);
  connect(Calcul_I, &QPushButton::clicked, this,
          &TVevudOvezodiz1UziraravorIrevadoVivoriza::Calcul_IClick);
}

void TVevudOvezodiz1UziraravorIrevadoVivoriza::CalculClick() {
  click(Bouton::Calcul);
}

void TVevudOvezodiz1UziraravorIrevadoVivoriza::Calcul_IClick() {
  click(Bouton::Calcul_I);
}

void TVevudOvezodiz1UziraravorIrevadoVivoriza::click(Bouton button) {
  RunAtHandlerEdge(this, [this, button] {
    formulaire_.Edit1 = Bytes(Edit1->text());
    formulaire_.Edit3 = Bytes(Edit3->text());
    std::optional<std::string> error = formulaire_.Cliquer(button);
    showModel();
    return error;
  });
}

void TVevudOvezodiz1UziraravorIrevadoVivoriza::showModel() {
  for (const TexteFormulaire& texte : kTextesFormulaire) {
    const QString name = QString::fromUtf8(texte.nom.data(), std::ssize(texte.nom));
    const std::string& shown = formulaire_.*texte.membre;
    if (texte.genre == GenreTexte::Entree) {
      ShowIfChanged(client_->findChild<QLineEdit*>(name), shown);
    } else {
      ShowIfChanged(client_->findChild<ResultPanel*>(name), shown);
    }
  }
}

void TVevudOvezodiz1UziraravorIrevadoVivoriza::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::LocaleChange:
      // Qt's only notice of a new locale; the separator is read again from
      // the environment's numeric locale.
      LireSeparateurDecimal();
      break;
    case QEvent::ThemeChange:
      // The window set the application's font while it was built (see
      // DefaultFontScope): Qt no longer follows the desktop's font by itself.
      FollowDesktopFont();
      break;
    default:
      break;
  }
  QScrollArea::changeEvent(event);
}

// Tab and Shift+Tab move along the focus chain; the focus change scrolls the
// control into view (QScrollArea's own scrolling would add a margin).
bool TVevudOvezodiz1UziraravorIrevadoVivoriza::focusNextPrevChild(bool next) {
  return QWidget::focusNextPrevChild(next);
}

// Keys the controls leave alone do nothing here: the window does not scroll
// by keyboard, and Enter and Escape compute nothing.
void TVevudOvezodiz1UziraravorIrevadoVivoriza::keyPressEvent(QKeyEvent* event) {
  event->ignore();
}
