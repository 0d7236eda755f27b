// The display probes that choose Qt's platform: a Wayland socket found as
// libwayland finds it (a name inside XDG_RUNTIME_DIR, or a path), answering
// only while a compositor listens there; an X display that is not there.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

#include "display_probes.h"
#include "support.h"

// A Unix socket listening at `path`, as a compositor's, closed at the end.
class Listener {
 public:
  explicit Listener(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
    if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd_, 4) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~Listener() {
    if (fd_ >= 0) close(fd_);
  }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;
  bool listening() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The environment a probe reads, given back as it was at the end.
class EnvironmentScope {
 public:
  explicit EnvironmentScope(std::initializer_list<const char*> names) {
    for (const char* name : names)
      saved_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
  }
  ~EnvironmentScope() {
    for (const Saved& s : saved_) {
      if (s.set) {
        qputenv(s.name, s.value);
      } else {
        qunsetenv(s.name);
      }
    }
  }
  EnvironmentScope(const EnvironmentScope&) = delete;
  EnvironmentScope& operator=(const EnvironmentScope&) = delete;

 private:
  struct Saved {
    const char* name;
    QByteArray value;
    bool set;
  };
  QList<Saved> saved_;
};

void SetOrUnset(const char* name, const QByteArray& value) {
  if (value.isNull()) {
    qunsetenv(name);
  } else {
    qputenv(name, value);
  }
}

class DisplayProbesTest : public QObject {
  Q_OBJECT

 private slots:
  // In the rows, RUNTIME stands for a private folder where "wayland-7"
  // listens; a null text leaves the variable unset.
  void waylandAnswersWhereACompositorListens_data() {
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("runtime");
    QTest::addColumn<bool>("answers");
    QTest::newRow("a name in XDG_RUNTIME_DIR")
        << QByteArray("wayland-7") << QByteArray("RUNTIME") << true;
    QTest::newRow("the socket's path") << QByteArray("RUNTIME/wayland-7") << QByteArray() << true;
    QTest::newRow("a path, XDG_RUNTIME_DIR elsewhere")
        << QByteArray("RUNTIME/wayland-7") << QByteArray("/nonexistent") << true;
    QTest::newRow("nobody listening under that name")
        << QByteArray("wayland-8") << QByteArray("RUNTIME") << false;
    QTest::newRow("a name without XDG_RUNTIME_DIR")
        << QByteArray("wayland-7") << QByteArray() << false;
    QTest::newRow("no WAYLAND_DISPLAY") << QByteArray() << QByteArray("RUNTIME") << false;
    QTest::newRow("a path longer than a socket's name can be")
        << QByteArray("/") + QByteArray(200, 'w') << QByteArray("RUNTIME") << false;
  }

  void waylandAnswersWhereACompositorListens() {
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, runtime);
    QFETCH(bool, answers);
    const QTemporaryDir folder(QDir::tempPath() + "/probe-XXXXXX");
    QVERIFY(folder.isValid());
    const QByteArray here = QFile::encodeName(folder.path());
    const Listener compositor(here + "/wayland-7");
    QVERIFY(compositor.listening());
    const EnvironmentScope scope{"WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"};
    SetOrUnset("WAYLAND_DISPLAY",
               waylandDisplay.isNull() ? waylandDisplay : waylandDisplay.replace("RUNTIME", here));
    SetOrUnset("XDG_RUNTIME_DIR", runtime.isNull() ? runtime : runtime.replace("RUNTIME", here));
    QCOMPARE(WaylandDisplayAnswers(), answers);
  }

  // A listener that has gone leaves its socket file: nobody answers there.
  void aSocketLeftBehindDoesNotAnswer() {
    const QTemporaryDir folder(QDir::tempPath() + "/probe-XXXXXX");
    const QByteArray path = QFile::encodeName(folder.path()) + "/wayland-0";
    static_cast<void>(Listener(path));  // made and gone at once
    QVERIFY(QFile::exists(QFile::decodeName(path)));
    const EnvironmentScope scope{"WAYLAND_DISPLAY"};
    qputenv("WAYLAND_DISPLAY", path);
    QVERIFY(!WaylandDisplayAnswers());
  }

  void x11AnswersOnlyWhereAServerIs_data() {
    QTest::addColumn<QByteArray>("display");
    QTest::newRow("no DISPLAY") << QByteArray();
    QTest::newRow("an empty DISPLAY") << QByteArray("");
    QTest::newRow("a display nobody serves") << QByteArray(":4097");
    QTest::newRow("not a display name") << QByteArray("nowhere");
  }

  void x11AnswersOnlyWhereAServerIs() {
    QFETCH(QByteArray, display);
    const EnvironmentScope scope{"DISPLAY"};
    SetOrUnset("DISPLAY", display);
    QVERIFY(!X11DisplayAnswers());
  }
};

WINDOW_TEST_MAIN(DisplayProbesTest)
#include "tst_display_probes.moc"
