// Start-up and shut-down: the title rule, the text of the box for a start-up
// that fails, exit code 1 after it, and exit code 0 when the window closes.
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>

#include "default_font_scope.h"
#include "erreurs.h"
#include "platform_start.h"
#include "startup.h"
#include "support.h"
#include "title_rule.h"

// An address is written with two hexadecimal digits a byte of a pointer:
// 16 digits on 64-bit processors, 8 on 32-bit ARM.
constexpr int kAddressDigits = 2 * sizeof(void*);

// Upper-case digits only, and exactly as many as a pointer needs, so an address without its
// leading zeros does not match.
QString AddressPattern() {
  return QString("[0-9A-F]{%1}").arg(kAddressDigits);
}

// All cases share one application object, whose title, default font and default locale outlive a
// case. A case that needs a given value sets it first, and the one that empties the title puts it
// back.
class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void titleRule_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("the program") << "/work/build/chargeur-accus"
                                 << "chargeur-accus";
    // The file name is cut at its first period, then every letter but the first is lowered:
    // CALCUL.EXE becomes CALCUL, then Calcul.
    QTest::newRow("capitals lowered but the first") << "/opt/CALCUL.EXE"
                                                    << "Calcul";
    QTest::newRow("cut before the first period") << "/opt/mon.calcul.exe"
                                                 << "mon";
    QTest::newRow("no period") << "/usr/bin/ChargeurACCUS"
                               << "Chargeuraccus";
    // The first letter is left as it stands, not raised to a capital.
    QTest::newRow("first keeps its case") << "/x/aBC"
                                          << "abc";
    // The directory is removed before the period is looked for; otherwise the one in a.b would cut
    // the title.
    QTest::newRow("period in a directory") << "/home/a.b/Prog"
                                           << "Prog";
    QTest::newRow("no directory") << "Chargeur.bin"
                                  << "Chargeur";
    QTest::newRow("accented") << QString::fromUtf8("/x/ÉLÉMENT.exe")
                              << QString::fromUtf8("Élément");
    // A name that begins with its period has nothing before it, so the title is empty.
    QTest::newRow("hidden file") << "/x/.chargeur"
                                 << "";
    QTest::newRow("trailing slash") << "/x/y/"
                                    << "";
    // Only the first 255 characters of the path are taken.
    QTest::newRow("long path") << "/" + QString(240, 'd') + "/ABCDEFGHIJKLMNOPQRSTU"
                               << "Abcdefghijklm";
  }

  // In the long path, the slashes and the directory take 1 + 240 + 1 = 242 characters, which
  // leaves 255 - 242 = 13 of the name: A to M, lowered after the first.
  void titleRule() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(TitleFromPath(path), title);
  }

  void anEmptyTitleStaysEmpty() {
    SetApplicationTitle(*qApp, TitleFromPath("/x/.cache"));
    QCOMPARE(ApplicationTitle(), QString(""));
    // Qt's own name would have been the executable's.
    QCOMPARE(QCoreApplication::applicationName(), QString("tst_startup"));
    // The title belongs to the shared application, so it is put back for the cases that follow.
    SetApplicationTitle(*qApp, "tst_startup");
  }

  // Which platform the program asks for, and which displays it had to try
  // for that: none at all in an X11 session.
  void platformChoice_data() {
    QTest::addColumn<bool>("waylandNamed");
    QTest::addColumn<bool>("x11Answers");
    QTest::addColumn<bool>("waylandAnswers");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("tried");
    QTest::newRow("an X11 session") << false << true << false << "xcb"
                                    << "";
    // With no Wayland display named there is no choice to make: xcb is returned without a probe,
    // even though the server would not answer.
    QTest::newRow("an X11 session whose server is gone") << false << false << false << "xcb"
                                                         << "";
    QTest::newRow("a Wayland session with XWayland") << true << true << true << "xcb"
                                                     << "x11";
    // X11 is tried first and preferred; Wayland is tried only when X11 does not answer, hence the
    // order of the names.
    QTest::newRow("a Wayland session without XWayland") << true << false << true << "wayland"
                                                        << "x11 wayland";
    // When neither answers, the result falls back to xcb, after both have been tried.
    QTest::newRow("a Wayland display that does not answer, nor X11")
        << true << false << false << "xcb"
        << "x11 wayland";
  }

  void platformChoice() {
    QFETCH(bool, waylandNamed);
    QFETCH(bool, x11Answers);
    QFETCH(bool, waylandAnswers);
    QFETCH(QString, platform);
    QFETCH(QString, tried);
    // Each probe adds its name here before it answers, so the list records both which displays
    // were tried and in what order.
    QStringList asked;
    const DisplayProbes probes{[&] {
                                 asked << "x11";
                                 return x11Answers;
                               },
                               [&] {
                                 asked << "wayland";
                                 return waylandAnswers;
                               }};
    QCOMPARE(PlatformFor(waylandNamed, probes), platform);
    QCOMPARE(asked.join(' '), tried);
  }

  void aPlatformThatCannotStartIsNamedInFrench_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<bool>("missing");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<bool>("chosenByUser");
    QTest::addColumn<QString>("text");
    const QString end = QString::fromUtf8(" : la fenêtre ne peut pas s'ouvrir.");
    const QString noDisplay =
        QString::fromUtf8("aucun affichage X11 (la variable DISPLAY n'est pas définie)");
    const QString refuses =
        QString::fromUtf8("l'affichage « :7 » refuse la connexion ou n'existe pas");
    // An empty display stands for a DISPLAY that is not set, and gets its own wording, apart from
    // a display that is named but refuses.
    QTest::newRow("no display") << "xcb"
                                << "" << false << "" << false << noDisplay + end;
    QTest::newRow("a display that refuses") << "xcb"
                                            << ":7" << false << "" << false << refuses + end;
    // When the user chose the platform, the Wayland display is left out of the text although one
    // is named: only the chosen platform's failure is told.
    QTest::newRow("xcb chosen, a Wayland display named")
        << "xcb"
        << ":7" << false << "wayland-0" << true << refuses + end;
    // A missing platform chosen by the user is reported by name with the variable that chose it
    // and the installed ones; the display :0 plays no part.
    QTest::newRow("an unknown platform")
        << "nowhere"
        << ":0" << true << "" << true
        << QString::fromUtf8(
               "la plateforme graphique « nowhere » (QT_QPA_PLATFORM) n'est pas installée ; "
               "plateformes installées : offscreen, xcb") +
               end;
    // Installed, chosen and not xcb: no display can be blamed, so the text only says that the
    // platform did not start.
    QTest::newRow("a known platform that fails")
        << "wayland"
        << ":0" << false << "wayland-0" << true
        << QString::fromUtf8("la plateforme graphique « wayland » n'a pas pu démarrer") + end;
    // Not chosen by the user and with a Wayland display named, so both reasons are given, X11
    // first, joined by a semicolon and closed by one common ending.
    QTest::newRow("neither X11 nor Wayland answers")
        << "xcb"
        << "" << false << "wayland-9" << false
        << noDisplay +
               QString::fromUtf8(
                   " ; l'affichage Wayland « wayland-9 » refuse la connexion ou n'existe pas") +
               end;
    // The platform that failed last is wayland here and xcb in the row above, yet the sentence is
    // built alike; only the display's name and the X11 reason differ.
    QTest::newRow("X11 refuses, Wayland fails")
        << "wayland"
        << ":7" << false << "/run/w" << false
        << refuses +
               QString::fromUtf8(
                   " ; l'affichage Wayland « /run/w » refuse la connexion ou n'existe pas") +
               end;
    // `missing` without a choice by the user changes the Wayland half: it names the package to
    // install instead of saying that the display refuses.
    QTest::newRow("no X11, Qt without its Wayland platform")
        << "wayland"
        << "" << true << "wayland-0" << false
        << noDisplay +
               QString::fromUtf8(
                   " ; la plateforme graphique « wayland » n'est pas installée (paquet "
                   "qt6-wayland) pour l'affichage Wayland « wayland-0 »") +
               end;
  }

  void aPlatformThatCannotStartIsNamedInFrench() {
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(bool, missing);
    QFETCH(QString, wayland);
    QFETCH(bool, chosenByUser);
    QFETCH(QString, text);
    // The installed platforms are the same for every row; only the row of the unknown platform
    // shows them.
    const PlatformFailure failure{platform, display,     missing, {"offscreen", "xcb"},
                                  wayland,  chosenByUser};
    QCOMPARE(PlatformFailureText(failure), text);
  }

  void failureText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("tail");
    QTest::newRow("period appended") << "Débordement en virgule flottante"
                                     << "Débordement en virgule flottante.";
    QTest::newRow("period kept") << "Fin."
                                 << "Fin.";
    // Only a final period counts as an ending, so one is added even after an exclamation mark.
    QTest::newRow("after an exclamation mark") << "Non !"
                                               << "Non !.";
    // An empty message stays empty: no lone period is added, and the text ends with the line break
    // after the address.
    QTest::newRow("empty message") << ""
                                   << "";
  }

  void failureText() {
    QFETCH(QString, message);
    QFETCH(QString, tail);
    const QString text =
        StartupFailureText("EOverflow", "chargeur-accus", reinterpret_cast<const void*>(0x4A2F10),
                           message.toStdString());
    // 4A2F10 has six digits, so a 64-bit build expects ten zeros before it and a 32-bit one two.
    const QString address = QString("4A2F10").rightJustified(kAddressDigits, QLatin1Char('0'));
    QCOMPARE(text, QString::fromUtf8("Exception EOverflow dans le module chargeur-accus à ") +
                       address + ".\n" + tail);
  }

  void aFailedStartUpShowsItsBoxAndEndsWithOne_data() {
    // The number picks what the builder throws: 0 for EOverflow, 1 for std::bad_alloc, 2 for a
    // plain int.
    QTest::addColumn<int>("thrown");
    QTest::addColumn<QString>("pattern");
    // The module is matched as any run of characters without a space, and the address by its form
    // alone, since both vary from build to build.
    const QString at = QString::fromUtf8(" dans le module \\S+ à ") + AddressPattern();
    QTest::newRow("an error of the calculations")
        << 0
        << "^Exception EOverflow" + at +
               QString::fromUtf8("\\.\\nDébordement en virgule flottante\\.$");
    QTest::newRow("a library error")
        << 1 << "^Exception std::bad_alloc" + at + "\\.\\nstd::bad_alloc\\.$";
    // An int carries no message, so nothing may follow the line break after the address.
    QTest::newRow("not an exception class") << 2 << "^Exception int" + at + "\\.\\n$";
  }

  void aFailedStartUpShowsItsBoxAndEndsWithOne() {
    QFETCH(int, thrown);
    QFETCH(QString, pattern);
    // The return type has to be written out: the body only throws, so the compiler would deduce
    // void.
    const WindowBuilder failing = [thrown]() -> std::unique_ptr<QWidget> {
      if (thrown == 0) throw EOverflow();
      if (thrown == 1) throw std::bad_alloc();
      throw 7;
    };
    // Neither 0 nor 1, so a run that never returned a code cannot pass for one that did.
    int code = -1;
    // RunProgram is called inside the watch because the box exists only while it runs; what was
    // seen is checked after it has returned.
    const SeenBox box = WatchBoxDuring([&] { code = RunProgram(*qApp, failing); });
    QVERIFY(box.shown);
    QCOMPARE(box.caption, QString("Erreur d'application"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttonCount, 1);
    QCOMPARE(box.standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY2(QRegularExpression(pattern).match(box.text).hasMatch(), qPrintable(box.text));
    QCOMPARE(code, 1);
  }

  // While the platform starts, Qt's notice that it put the character set on
  // UTF-8 is dropped (Qt 6.8 gives it under LC_ALL=C); every other line, its
  // notice that it could not switch among them, is passed on.
  void theGuardDropsOnlyQtsSwitchToUtf8_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("passedOn");
    // Both kinds of notice begin with this text and end with the same advice; only the words
    // between them decide whether the notice is dropped.
    const QString detected =
        "Detected locale \"%1\" with character encoding \"%2\", which is not "
        "UTF-8.\nQt depends on a UTF-8 locale, ";
    const QString advice =
        "\nIf this causes problems, reconfigure your locale. See the locale(1) manual\nfor more "
        "information.";
    QTest::newRow("switched, under LC_ALL=C")
        << detected.arg("C", "ANSI_X3.4-1968") + "and has switched to \"C.UTF-8\" instead." + advice
        << false;
    QTest::newRow("switched, from Latin-1")
        << detected.arg("fr_FR", "ISO-8859-1") + "and has switched to \"fr_FR.UTF-8\" instead." +
               advice
        << false;
    QTest::newRow("could not switch")
        << detected.arg("C", "ANSI_X3.4-1968") + "but has failed to switch to one." + advice
        << true;
    QTest::newRow("another line") << "qt.qpa.xcb: could not connect to display :7" << true;
    // Holds the notice's key words but does not begin with them, so it must still be passed on.
    QTest::newRow("the notice quoted") << "not: Detected locale, and has switched to " << true;
  }

  void theGuardDropsOnlyQtsSwitchToUtf8() {
    QFETCH(QString, message);
    QFETCH(bool, passedOn);
    QCOMPARE(IsQtsSwitchToUtf8Notice(message), !passedOn);
    if (passedOn) {
      // QtTest fails the case if an announced message never arrives, so this checks that the guard
      // passes the line on.
      QTest::ignoreMessage(QtWarningMsg, qPrintable(message));
    } else {
      // The opposite check: the case fails if the line gets through. It is escaped because its
      // periods and parentheses would otherwise be read as a pattern.
      QTest::failOnWarning(QRegularExpression(QRegularExpression::escape(message)));
    }
    GuardPlatformStart("tst_startup");
    // Sent while the guard is in place, and through "%s" so that a percent sign in a message would
    // not be read as a format.
    qWarning("%s", qPrintable(message));
    EndPlatformGuard();
  }

  // The strings are Qt's own French translations (qtbase_fr.qm), read from
  // the installed file; the shortcut after the tab is the key's name.
  void qtsOwnTextsAreFrenchWhateverTheLocale() {
    // An English default locale is set first, so the French texts below cannot come from the
    // machine's own settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(SpeakQtInFrench(*qApp));
    Fenetre window;
    for (QLineEdit* entry :
         {static_cast<QLineEdit*>(window.Edit1), static_cast<QLineEdit*>(window.Edit3)}) {
      // createStandardContextMenu leaves the menu to its caller, hence the unique_ptr.
      const std::unique_ptr<QMenu> menu(entry->createStandardContextMenu());
      QStringList texts;
      for (const QAction* action : menu->actions()) {
        // Separators have no text to compare, and the part after the tab is the shortcut, so both
        // are left out; the ampersands mark the access keys and stay.
        if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
      }
      QCOMPARE(texts,
               QStringList({"&Annuler", QString::fromUtf8("&Rétablir"), "Co&uper", "Cop&ier",
                            "Co&ller", "Supprimer", QString::fromUtf8("Tout sélectionner")}));
    }
  }

  // The window is built with the window font as the default font (the
  // entries' first layout then loads no other face); the application's font
  // is the desktop's again once it stands, and follows the desktop's font
  // on a theme change, as an application that never set its font does.
  void buildingTheWindowLeavesTheApplicationFontAlone() {
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Gives the application font a known value, so that any change made while the window is built
    // shows up in the comparisons below.
    QGuiApplication::setFont(desktop);
    {
      Fenetre window;
      QCOMPARE(QGuiApplication::font(), desktop);
      QCOMPARE(QFont(), desktop);
      // The entries must still have the window's size although the default font is already the
      // desktop's again.
      QCOMPARE(window.Edit1->font().pixelSize(), window.font().pixelSize());
      QCOMPARE(window.Edit3->font().pixelSize(), window.font().pixelSize());

      // A font unlike the desktop's, so that finding the desktop's again below can only be the
      // work of the theme change.
      QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 31));
      QEvent themeChanged(QEvent::ThemeChange);
      // sendEvent delivers at once and does not take ownership, so the event can live on the stack
      // and its effect can be checked on the next line.
      QCoreApplication::sendEvent(&window, &themeChanged);
      QCOMPARE(QGuiApplication::font(), desktop);
    }
    // Checked again after the window is destroyed, in case its destructor touches the font.
    QCOMPARE(QGuiApplication::font(), desktop);
  }

  void aScopedDefaultFontIsGivenBack() {
    const QFont before = QGuiApplication::font();
    QFont inner(QStringLiteral("DejaVu Sans"));
    inner.setPixelSize(23);
    {
      const DefaultFontScope scope(inner);
      // A QFont built without arguments copies the application's default, as does a new entry, so
      // both show the scope at work; its end restores the former font.
      QCOMPARE(QFont().pixelSize(), 23);
      QCOMPARE(QLineEdit().font().pixelSize(), 23);
    }
    QCOMPARE(QGuiApplication::font(), before);
    QCOMPARE(QFont(), before);
  }

  void closingTheWindowEndsWithZero() {
    // A QPointer turns null when the widget is destroyed, so the timer below can test it even if
    // the window has already gone.
    QPointer<QWidget> shown;
    const WindowBuilder build = [&shown] {
      auto window = std::make_unique<Fenetre>();
      // Taken before the move on the next line, which leaves `window` empty.
      shown = window.get();
      return std::unique_ptr<QWidget>(std::move(window));
    };
    bool wasVisible = false;
    QTimer::singleShot(100, [&] {
      // Noted before closing, since the window is no longer visible once RunProgram has returned.
      wasVisible = shown != nullptr && shown->isVisible();
      if (shown != nullptr) shown->close();
    });
    // A guard, should closing not end the loop.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
    // The timers set above fire only in the event loop that this call runs. A code of 99 would
    // mean that the guard ended the loop, not the closing of the window.
    const int code = RunProgram(*qApp, build);
    QVERIFY(wasVisible);
    QCOMPARE(code, 0);
    // The title comes from this executable's own file name.
    QCOMPARE(QCoreApplication::applicationName(), QString("tst_startup"));
#ifdef CHARGEUR_IMAGES
    QVERIFY(!QApplication::windowIcon().isNull());
    // value(0) gives an invalid size when the icon has none, so the comparison fails instead of
    // reading past the end of the list.
    QCOMPARE(QApplication::windowIcon().availableSizes().value(0), QSize(32, 32));
#endif
  }
};

WINDOW_TEST_MAIN(StartupTest)
#include "tst_startup.moc"
