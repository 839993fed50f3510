// Every picture the sources name is among the client's resources: the literal
// "qrc:/...png" names of the QML, scripts and C++ sources, and the file-type
// pictures the pages put together from a media type's name. The login page's
// pictures are decoded at the size they are shown at times the screen's scale:
// on a screen of scale 1 not from their twice-as-large form, on one of scale 2
// from it.
#include "utils/utils.h"
#include "zrresources.h"
#include "qtestrunner.h"

#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <memory>

class TestPictures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { zrInitResources(); }
    void namedPicturesExist_data();
    void namedPicturesExist();
    void fileTypePicturesExist();
    void loginPicturesDecodeAtShownSize();
    void loginPicturesOnAScaleTwoScreen();
};

void TestPictures::namedPicturesExist_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("source");
    static const QRegularExpression named(QStringLiteral("qrc:(/[A-Za-z0-9_./@-]+\\.png)"));
    QSet<QString> seen;
    for (const char* dir : {"qml", "src"}) {
        QDirIterator it(QStringLiteral(ZR_SOURCE_ROOT "/") + QLatin1String(dir),
                        {QStringLiteral("*.qml"), QStringLiteral("*.js"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (auto m = named.globalMatch(text); m.hasNext();) {
                const QString picture = m.next().captured(1);
                if (seen.contains(picture))
                    continue;
                seen.insert(picture);
                const QString source = QString(path).remove(QStringLiteral(ZR_SOURCE_ROOT "/"));
                QTest::newRow(qPrintable(picture)) << picture << source;
            }
        }
    }
    QVERIFY(seen.size() > 50);
}

void TestPictures::namedPicturesExist()
{
    QFETCH(QString, picture);
    QFETCH(QString, source);
    QVERIFY2(QFile::exists(QLatin1Char(':') + picture), qPrintable(source + " names " + picture));
}

// The list cells, transfer rows and rename dialog show "type_<name>@2x.png"
// for the media type's name, unknown types included.
void TestPictures::fileTypePicturesExist()
{
    for (int type = -1; type <= 64; ++type) {
        const QString picture = QStringLiteral(":/compoments/base/Image/fileType/type_")
                                + Utils::getMediaTypeName(type) + QStringLiteral("@2x.png");
        QVERIFY2(QFile::exists(picture), qPrintable(picture));
    }
}

// The slides of the login page: the picture decoded (its source size, in
// pixels) is the size the page shows it at, times the screen's scale.
// ZR_EXPECT_SCALE, when set, is the scale this run must have.
void TestPictures::loginPicturesDecodeAtShownSize()
{
    const qreal scale = qApp->devicePixelRatio();
    if (qEnvironmentVariableIsSet("ZR_EXPECT_SCALE"))
        QCOMPARE(scale, qEnvironmentVariable("ZR_EXPECT_SCALE").toDouble());
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(":/imports"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/compoments/login/PlayPicture.qml")));
    std::unique_ptr<QObject> page(component.create());
    QVERIFY2(page, qPrintable(component.errorString()));
    QQuickItem* picture = nullptr;
    for (QQuickItem* item : page->findChildren<QQuickItem*>())
        if (QByteArray(item->metaObject()->className()).startsWith("QQuickImage"))
            picture = item;
    QVERIFY(picture);
    for (int slide = 0; slide < 3; ++slide) {
        page->setProperty("current", slide);
        QTRY_COMPARE(picture->property("status").toInt(), 1);   // Image.Ready
        QCOMPARE(picture->property("sourceSize").toSize(),
                 QSize(qRound(picture->width() * scale), qRound(picture->height() * scale)));
    }
}

// The same on a screen of scale 2, in a process of its own (the scale is
// fixed when the application starts).
void TestPictures::loginPicturesOnAScaleTwoScreen()
{
    if (qEnvironmentVariableIsSet("ZR_EXPECT_SCALE"))
        QSKIP("the run on a screen of scale 2 itself");
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    env.insert(QStringLiteral("ZR_EXPECT_SCALE"), QStringLiteral("2"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QString::fromUtf8(zrCurrentTest()), QStringLiteral("loginPicturesDecodeAtShownSize")});
    QVERIFY(run.waitForFinished(60000));
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, run.readAll().constData());
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
