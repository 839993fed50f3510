#pragma once

// A window of test QML standing in for what surrounds the client's pages (a
// device tab's session, the main page's dialogs and toast), for tests that
// show pages against the test device server, and what those tests look at:
//   prepare + create   the window; its QML reads the context properties
//                      "device" (the file service) and "thumbs", or only
//                      those the test sets itself
//   openPage           the same for a host QML that loads one page: a Loader
//                      aliased `page` whose source is the context's "pageUrl"
//   items, shownIds    the window's items; visible texts that are message ids
//   shoot              a screenshot to the test artefacts
// The item walk and the screenshot also serve tests of other windows (the
// client's main window): itemsUnder, itemsNamed, shootWindow.
// Header-only: the test links zandoril_core.

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

#include <memory>

struct PageHost {
    ~PageHost() { close(); }

    // A fresh engine (the window before is gone) whose context holds device
    // and thumbs; the caller adds what else its QML reads, then create().
    QQmlContext* prepare(QObject* device, QObject* thumbs)
    {
        QQmlContext* context = prepare();
        context->setContextProperty("device", device);
        context->setContextProperty("thumbs", thumbs);
        return context;
    }
    // The same with nothing in the context: the caller sets what its QML reads.
    QQmlContext* prepare()
    {
        close();
        engine.reset(new QQmlEngine());
        engine->addImportPath(QStringLiteral(":/imports"));
        return engine->rootContext();
    }
    // Makes the window; false (with the QML errors logged) when it cannot.
    // url names the QML: its folder's types and its translation context.
    bool create(const char* qml, const QUrl& url = QUrl(QStringLiteral("qrc:/tests/host.qml")))
    {
        QQmlComponent component(engine.get());
        component.setData(qml, url);
        window.reset(component.create());
        if (!window) {
            qWarning() << component.errorString();
            return false;
        }
        return true;
    }
    bool exposed() { return QTest::qWaitForWindowExposed(quickWindow()); }
    bool openPage(const char* qml, QObject* device, QObject* thumbs, const QUrl& pageUrl)
    {
        prepare(device, thumbs)->setContextProperty("pageUrl", pageUrl);
        if (!create(qml))
            return false;
        if (!page()) {
            qWarning() << "page did not load";
            return false;
        }
        return exposed();
    }
    void close()
    {
        window.reset();
        engine.reset();
    }

    QQuickWindow* quickWindow() const { return qobject_cast<QQuickWindow*>(window.get()); }
    // The item the host's `page` Loader made, or null.
    QObject* page() const
    {
        QObject* loader = window ? window->property("page").value<QObject*>() : nullptr;
        return loader ? loader->property("item").value<QObject*>() : nullptr;
    }
    // The window's items, through the visual tree.
    QList<QQuickItem*> items() const { return itemsUnder(quickWindow()->contentItem()); }
    static QList<QQuickItem*> itemsUnder(QQuickItem* item)
    {
        QList<QQuickItem*> out;
        collect(item, out);
        return out;
    }
    // The items under item (itself included) named name, shown or not, in
    // the walk's order.
    static QList<QQuickItem*> itemsNamed(QQuickItem* item, const QString& name)
    {
        QList<QQuickItem*> out;
        for (QQuickItem* each : itemsUnder(item)) {
            if (each->objectName() == name)
                out << each;
        }
        return out;
    }
    // Visible texts that are message ids ("hp_all", "file_name"), not words;
    // with opaqueOnly, of items that are not fully transparent either.
    QStringList shownIds(bool opaqueOnly = false) const
    {
        static const QRegularExpression id(QStringLiteral("^([a-z]+|[A-Z][a-z]+)(_[A-Za-z0-9]+)+$"));
        QStringList out;
        for (QQuickItem* item : items()) {
            const QString text = item->property("text").toString();
            if (item->isVisible() && (!opaqueOnly || item->opacity() > 0) && id.match(text).hasMatch())
                out << text;
        }
        return out;
    }
    // settleMs lets pictures loaded asynchronously arrive first.
    void shoot(const QString& name, int settleMs = 200) const { shootWindow(quickWindow(), name, settleMs); }
    static void shootWindow(QQuickWindow* window, const QString& name, int settleMs = 0)
    {
        if (settleMs > 0)
            QTest::qWait(settleMs);
        const QImage image = window->grabWindow();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(artefacts() + "/" + name + ".png"));
    }
    static QString artefacts()
    {
        const QString dir = qEnvironmentVariable("ZR_TEST_ARTIFACTS", QDir::tempPath());
        QDir().mkpath(dir);
        return dir;
    }

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QObject> window;

private:
    static void collect(QQuickItem* item, QList<QQuickItem*>& out)
    {
        out << item;
        for (QQuickItem* child : item->childItems())
            collect(child, out);
    }
};
