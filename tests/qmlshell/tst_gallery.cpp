// Every shared widget shown in real windows: each page loads without a single
// warning from the QML engine, renders a picture with content, and is saved
// as a PNG for people to look at.
#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>

#include "gifwriter.h"
#include "storages/qmlregistration.h"
#include "zrresources.h"

namespace {

// Filled by collect() and emptied at the start of each page() row, so what it holds at the end of
// a row was logged while that page was loaded and shown.
QStringList g_warnings;
// The handler that was active before collect(). It stays null until initTestCase() has installed
// collect(), which is why collect() tests it before calling.
QtMessageHandler g_previous = nullptr;

// Collects what QML code and the engine report; everything still goes to the
// previous handler so the log shows it.
void collect(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    // Qt may leave the context's file and category null, for instance when the message context is
    // compiled out, so both fall back to an empty string.
    const QString file = QString::fromLatin1(ctx.file ? ctx.file : "");
    const QString category = QString::fromLatin1(ctx.category ? ctx.category : "");
    // A message can carry its QML origin in different places, so one match is enough. A text such
    // as "qrc:/gallery/DialogPage.qml:12: ..." with no file and the category "default" still
    // counts through the last test.
    const bool fromQml = file.startsWith(QLatin1String("qrc:")) || file.startsWith(QLatin1String("file:"))
                         || category == QLatin1String("qml") || category == QLatin1String("js")
                         || msg.contains(QLatin1String("qrc:/"));
    // console.log and console.info arrive as debug and info messages and do not fail a page.
    // Warnings and worse do.
    if (type != QtDebugMsg && type != QtInfoMsg && fromQml)
        g_warnings << msg;
    if (g_previous)
        g_previous(type, ctx, msg);
}

// Encodes an 8x8 blue picture with a white diagonal as PNG in memory and returns the bare base64
// text, without a "data:" prefix.
QString pngBase64()
{
    QImage img(8, 8, QImage::Format_ARGB32);
    img.fill(QColor(0x2D, 0xA4, 0xFF));
    for (int i = 0; i < 8; ++i)
        img.setPixel(i, i, qRgb(255, 255, 255));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

// Counts the colours on every second row and column, about a quarter of the pixels. The result is
// therefore a lower bound, and an image without pixels gives 0.
int distinctColours(const QImage& img)
{
    QSet<QRgb> seen;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            seen.insert(img.pixel(x, y));
    return seen.size();
}

} // namespace

// Qt Test runs initTestCase() first, then page() once for each row of page_data(), then
// chineseFallbackFont(), and cleanupTestCase() last. The rows share the temporary folder, the
// translator and the message handler, but each builds its own view and QML engine.
class TestGallery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void page_data();
    void page();
    void chineseFallbackFont();

private:
    QTemporaryDir m_tmp;
    // A member because an installed translator has to stay alive while texts are looked up.
    // QTranslator takes itself out of the application when destroyed.
    QTranslator m_translator;
    QString m_artifacts;
};

void TestGallery::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    zrInitResources();
    registerZandorilQmlTypes();
    // This macro declares a function and calls it, so it must not be used inside a namespace. The
    // test class stands at global scope, which allows it here.
    Q_INIT_RESOURCE(gallery);
    QVERIFY(m_translator.load(QStringLiteral(":/i18n/zandoril_ui_en")));
    QCoreApplication::installTranslator(&m_translator);

    // The fallback, "artifacts" under the current directory, applies only when the variable is not
    // set at all.
    m_artifacts = qEnvironmentVariable("ZR_TEST_ARTIFACTS", QDir::current().filePath(QStringLiteral("artifacts")));
    QVERIFY(QDir().mkpath(m_artifacts));
    // Qt Test has installed its own handler by now, so g_previous is that one and forwarded
    // messages still reach the test log.
    g_previous = qInstallMessageHandler(collect);
}

void TestGallery::cleanupTestCase()
{
    // With g_previous still null, this call puts Qt's default handler back.
    qInstallMessageHandler(g_previous);
}

// The value is the base name of a QML file. page() turns "DialogPage" into
// qrc:/gallery/DialogPage.qml and into the picture gallery_dialogpage.png.
void TestGallery::page_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("feedback") << QStringLiteral("FeedbackPage");
    QTest::newRow("controls") << QStringLiteral("ControlsPage");
    QTest::newRow("pictures") << QStringLiteral("PicturesPage");
    QTest::newRow("dialog") << QStringLiteral("DialogPage");
}

void TestGallery::page()
{
    QFETCH(QString, name);
    g_warnings.clear();

    // A two-frame animation for the animated picture item.
    const QString gif = m_tmp.filePath(QStringLiteral("anim.gif"));
    QVERIFY(gifwriter::write(gif, gifwriter::make(16, 16, {QColor(45, 164, 255), QColor(255, 59, 48)},
                                                  {{0, 50}, {1, 50}}, 0)));

    QQuickView view;
    QStringList engineWarnings;
    // Errors are gathered here from the engine's signal, apart from the log text that collect()
    // sees. Both lists have to be empty at the end.
    connect(view.engine(), &QQmlEngine::warnings, this, [&engineWarnings](const QList<QQmlError>& list) {
        for (const QQmlError& e : list)
            engineWarnings << e.toString();
    });
    view.engine()->addImportPath(QStringLiteral(":/imports"));
    // Context properties are set before setSource(), because bindings that use these names are
    // evaluated while the page loads.
    view.rootContext()->setContextProperty(QStringLiteral("galleryGif"), QUrl::fromLocalFile(gif));
    view.rootContext()->setContextProperty(QStringLiteral("galleryBase64"), pngBase64());
    // The picture surface reads local files, as the viewer's downloads are.
    const QString photo = m_tmp.filePath(QStringLiteral("photo.png"));
    QVERIFY(QImage(QStringLiteral(":/compoments/base/Image/upgrade_bg@2x.png")).save(photo));
    view.rootContext()->setContextProperty(QStringLiteral("galleryPhoto"), QUrl::fromLocalFile(photo));
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    view.setSource(QUrl(QStringLiteral("qrc:/gallery/%1.qml").arg(name)));
    QVERIFY2(view.status() == QQuickView::Ready, qPrintable(engineWarnings.join('\n')));
    QQuickItem* root = view.rootObject();
    QVERIFY(root);

    // Only a page with an item of this object name takes this branch. The picture is set before
    // the window shows, so the first frame can already contain it.
    if (auto* paint = root->findChild<QQuickItem*>(QStringLiteral("paintItem"))) {
        QImage img(20, 20, QImage::Format_ARGB32);
        img.fill(QColor(0x67, 0xC2, 0x3A));
        paint->setProperty("img", img);
    }

    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // present() is optional: indexOfMethod() gives -1 when the page does not declare it. It is
    // called only once the window is exposed.
    if (root->metaObject()->indexOfMethod("present()") >= 0)
        QVERIFY(QMetaObject::invokeMethod(root, "present"));
    // The page itself says when it is ready to be pictured. Without a "settled" property the value
    // reads as false, and the row fails after ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(root->property("settled").toBool(), 10000);

    const QImage shot = view.grabWindow();
    QVERIFY(!shot.isNull());
    // The grab is measured in device pixels: a view of 400x300 at a ratio of 2 has to give
    // 800x600.
    QCOMPARE(shot.size(), view.size() * view.devicePixelRatio());
    // A page of widgets has far more than a handful of colours; a blank or
    // failed render has one or two.
    QVERIFY2(distinctColours(shot) > 50, qPrintable(QString::number(distinctColours(shot))));
    // Saved before the warnings are judged, so a page that fails on a warning still leaves its
    // picture.
    const QString file = QDir(m_artifacts).filePath(QStringLiteral("gallery_%1.png").arg(name.toLower()));
    QVERIFY(shot.save(file));
    qInfo("saved %s", qPrintable(file));

    if (auto* chinese = root->findChild<QQuickItem*>(QStringLiteral("chineseText"))) {
        const QRectF r = chinese->mapRectToScene(chinese->boundingRect());
        const QImage part = shot.copy(r.toAlignedRect());
        // Ink means pixels darker than mid-grey, so the item needs dark text on a light ground. A
        // white background has grey 255 and adds nothing.
        int ink = 0;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                if (qGray(part.pixel(x, y)) < 128)
                    ++ink;
        QVERIFY2(ink > 100, "the Chinese text left no ink");
    }

    QVERIFY2(engineWarnings.isEmpty(), qPrintable(engineWarnings.join('\n')));
    QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join('\n')));
}

void TestGallery::chineseFallbackFont()
{
    // The house font is not installed here; every glyph of a Chinese text must
    // still come from some installed font rather than the missing-glyph box.
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(12);
    QTextLayout layout(QStringLiteral("中文显示：设备管理与文件传输"), font);
    // The text is laid out without being painted. glyphRuns() has something to return only after a
    // line has been created.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const auto runs = layout.glyphRuns();
    // Without this check an empty result would skip the loop below and pass.
    QVERIFY(!runs.isEmpty());
    // A run holds glyphs from a single font, so a text that needs fallback may come in several.
    // Index 0 is a font's missing-glyph box, and the failure names the font that lacked the
    // character.
    for (const QGlyphRun& run : runs)
        for (quint32 glyph : run.glyphIndexes())
            QVERIFY2(glyph != 0, qPrintable(run.rawFont().familyName()));
}

// The application comes before the test object, so the translator member is destroyed while the
// application still exists. The result of qExec() becomes the exit code, which is not zero when a
// test fails.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestGallery t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_gallery.moc"
