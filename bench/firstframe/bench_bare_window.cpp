// The yardstick of the first-frame and page-memory benchmarks: a bare Qt Quick
// window of the client's size with one line of text, nothing else.
//   bench_bare_window          shows the window until closed
//   bench_bare_window --rss    prints "rss-kib <resident KiB>" after the first frame and quits
#include "../procstatus.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlApplicationEngine>
#include <QtQuick/QQuickWindow>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick 2.15\n"
                    "import QtQuick.Window 2.15\n"
                    "Window { visible: true; width: 1000; height: 700; color: \"white\"\n"
                    "    Text { anchors.centerIn: parent; text: \"Quorvella\" } }\n");
    if (app.arguments().contains(QStringLiteral("--rss")) && !engine.rootObjects().isEmpty()) {
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        if (!window)
            return 1;
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [] {
            // Read on the GUI thread once the frame is out, then leave.
            QTimer::singleShot(0, [] {
                std::printf("rss-kib %lld\n", procStatusKiB("VmRSS:"));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }, Qt::QueuedConnection);
    }
    return app.exec();
}
