// The yardstick of the first-frame benchmark: a bare Qt Quick window of the
// client's size with one line of text, nothing else.
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlApplicationEngine>

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick 2.15\n"
                    "import QtQuick.Window 2.15\n"
                    "Window { visible: true; width: 1000; height: 700; color: \"white\"\n"
                    "    Text { anchors.centerIn: parent; text: \"Quorvella\" } }\n");
    return app.exec();
}
