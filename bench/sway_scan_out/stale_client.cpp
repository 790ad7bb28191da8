// A minimal client for bench/sway_scan_out.sh: a full-screen window on every
// output. The one on HEADLESS-1 changes colour every 1.5 s and, once it has
// painted the new colour, writes "seconds colour" (steady clock) to the file
// given; the others repaint their colour every 16 ms, as a show's transitions
// keep the other outputs busy.
//
//   stale_client STATE-FILE
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>

class Solid : public QWidget {
  public:
    QColor colour = Qt::red;
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString state = QString::fromLocal8Bit(argv[1]);
    QList<Solid*> windows;
    QList<QScreen*> screens = QGuiApplication::screens();
    // The first window is the one on HEADLESS-1, whatever order the screens come in.
    std::stable_partition(screens.begin(), screens.end(),
                          [](QScreen* s) { return s->name() == QStringLiteral("HEADLESS-1"); });
    for (QScreen* screen : screens) {
        auto* w = new Solid;
        w->setScreen(screen);
        w->setGeometry(screen->geometry());
        w->showFullScreen();
        windows.append(w);
    }
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    int next = 0;
    QTimer change;
    QObject::connect(&change, &QTimer::timeout, [&] {
        next = (next + 1) % 4;
        windows[0]->colour = colours[next];
        windows[0]->repaint();
        QFile f(state);
        f.open(QIODevice::WriteOnly);
        const double now =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        f.write(QByteArray::number(now, 'f', 3) + " " + colours[next].name().toLatin1() + "\n");
    });
    change.start(1500);
    QTimer busy;
    QObject::connect(&busy, &QTimer::timeout, [&] {
        for (int i = 1; i < windows.size(); ++i) windows[i]->repaint();
    });
    busy.start(16);
    return app.exec();
}
