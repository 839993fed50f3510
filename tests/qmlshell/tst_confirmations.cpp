// Every confirmation the pages ask, in both languages, in a window of the main
// window's smallest size (1000 by 650): its whole text shows inside its
// dialog, above the buttons, and the dialog is centred on the window. The
// questions are read from the QML sources (the alert's show calls, the file
// pages' confirm() and the delete-dialog texts, counted ones too), so a new
// one is checked too.
// Placeholders are filled with a long file name.

#include "pagehost.h"

#include "storages/qmlregistration.h"
#include "zrresources.h"

#include <QtCore/QDirIterator>
#include <QtCore/QRegularExpression>
#include <QtCore/QTranslator>
#include <QtQml/QQmlComponent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

namespace {

// The alias makes the alert a property of the window, which is how textShowsWhole() gets hold of
// it from C++.
const char kHost[] = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
import "qrc:/compoments/base"
Window {
    width: 1000; height: 650; visible: true
    property alias alert: alert
    SKAlertView { id: alert }
}
)";

const char kDeleteDialog[] = R"(
import QtQuick 2.15
import "qrc:/compoments/file/Page"
DeleteDialog {}
)";

struct Question {
    QString context; // the file's name: qsTr's context
    // The text between the quotes of qsTr(), which is also the key for looking it up in the
    // catalogue.
    QString source;
    bool deleteDialog = false;
};

// The first text of each question the QML sources ask.
QList<Question> questions()
{
    // Finds a qsTr() literal as the first argument of sg_alert.show, showInfo, showCheck,
    // showCheck2 or confirm. A condition may stand before it and a count inside it: confirm(n > 1
    // ? qsTr("Delete %n files", "", n) : qsTr("Delete it")) gives "Delete %n files", the first
    // branch only. A text handed over in a variable is not found.
    static const QRegularExpression alert(QStringLiteral(
        R"re((?:sg_alert\.show(?:Info|Check|Check2)?|\bconfirm)\(\s*(?:[^,;()]*\?\s*)?qsTr\("((?:[^"\\]|\\.)+)"(?:\s*,[^()]*)?\))re"));
    // Takes the first text after the dialog's file name. The search does not cross a closing
    // brace, so a text from a later block is not paired with this dialog.
    static const QRegularExpression deleteDialog(
        QStringLiteral(R"re("DeleteDialog\.qml"[^}]*?text:\s*qsTr\("((?:[^"\\]|\\.)+)"\))re"),
        QRegularExpression::DotMatchesEverythingOption);
    QList<Question> out;
    // Walks the source tree on disk, at a path fixed when the test is built, and not the
    // resources.
    QDirIterator it(QStringLiteral(ZR_SOURCE_ROOT "/qml"), {"*.qml", "*.js"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        const QString context = it.fileInfo().completeBaseName();
        for (auto m = alert.globalMatch(text); m.hasNext();)
            out << Question{context, m.next().captured(1), false};
        for (auto m = deleteDialog.globalMatch(text); m.hasNext();)
            out << Question{context, m.next().captured(1), true};
    }
    return out;
}

// A text without placeholders comes back unchanged, and so does a %n, which is not among them.
QString filled(QString text)
{
    static const QString name = QStringLiteral("Holiday pictures from the summer by the sea in 2024.jpg");
    for (const char* placeholder : {"%1", "%2", "%3"})
        text.replace(QLatin1String(placeholder), name);
    return text;
}

// Compares the text property, which holds the whole string even when less of it is painted; the
// measuring in textShowsWhole() finds out what fits. Gives nullptr when no item has the text.
QQuickItem* textItem(QQuickItem* under, const QString& text)
{
    for (QQuickItem* i : PageHost::itemsUnder(under)) {
        if (i->inherits("QQuickText") && i->property("text").toString() == text)
            return i;
    }
    return nullptr;
}

// Items under different parents can be compared only in one coordinate system, here the scene's,
// which is also the window's.
QRectF sceneRect(QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

} // namespace

class TestConfirmations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void textShowsWhole_data();
    void textShowsWhole();

private:
    PageHost m_host;
    // A member because an installed translator must stay alive; each row loads its own catalogue
    // into it.
    QTranslator m_translator;
};

void TestConfirmations::initTestCase()
{
    zrInitResources();
    registerZandorilQmlTypes();
}

// Runs after every row, also one that failed halfway, so neither the language nor the window
// reaches the next row.
void TestConfirmations::cleanup()
{
    QCoreApplication::removeTranslator(&m_translator);
    m_host.close();
}

void TestConfirmations::textShowsWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("deleteDialog");
    const QList<Question> asked = questions();
    // Guards the patterns themselves: if the QML were rewritten so that they no longer matched,
    // the test would otherwise pass with few rows or none.
    QVERIFY(asked.size() >= 30);
    for (const char* language : {"en", "zh_CN"}) {
        for (const Question& q : asked) {
            QTest::addRow("%s %s %s", language, qPrintable(q.context), qPrintable(q.source.left(40)))
                << QString::fromLatin1(language) << q.context << q.source << q.deleteDialog;
        }
    }
}

void TestConfirmations::textShowsWhole()
{
    QFETCH(QString, language);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(bool, deleteDialog);

    QVERIFY(m_translator.load(QStringLiteral(":/i18n/zandoril_ui_") + language));
    QCoreApplication::installTranslator(&m_translator);
    // Asks the translator itself because it gives an empty string for an unknown text; qsTr() or
    // tr() would fall back to the source text and hide the gap.
    const QString text = filled(m_translator.translate(qPrintable(context), source.toUtf8().constData()));
    QVERIFY2(!text.isEmpty(), "no translation");
    m_host.prepare();
    QVERIFY(m_host.create(kHost));
    QVERIFY(m_host.exposed());
    QQuickWindow* window = m_host.quickWindow();
    const QRectF windowRect(0, 0, window->width(), window->height());

    QRectF box;
    QRectF shown;
    QRectF buttons;
    std::unique_ptr<QObject> dialog;
    if (deleteDialog) {
        QQmlComponent component(m_host.engine.get());
        component.setData(kDeleteDialog, QUrl(QStringLiteral("qrc:/tests/confirmation.qml")));
        // The object is held between beginCreate() and completeCreate(), so its parent, title and
        // text are set before its completion handlers run.
        dialog.reset(component.beginCreate(m_host.engine->rootContext()));
        QVERIFY2(dialog, qPrintable(component.errorString()));
        // Made inside the window, as the page's loader makes it.
        dialog->setParent(window->contentItem());
        dialog->setProperty("title", QStringLiteral("Delete"));
        dialog->setProperty("text", text);
        component.completeCreate();
        // Measured only once it is open, so that no opening transition is still moving it.
        QTRY_VERIFY(dialog->property("opened").toBool());
        // The item around the content is taken as the dialog's outline, since the buttons and the
        // margins may lie outside the content.
        auto* popupItem = qvariant_cast<QQuickItem*>(dialog->property("contentItem"))->parentItem();
        QQuickItem* body = textItem(popupItem, text);
        QVERIFY(body);
        box = sceneRect(popupItem);
        // The painted text: its whole height, whatever the item was given.
        shown = body->mapRectToScene(QRectF(0, 0, body->width(), body->implicitHeight()));
        for (QQuickItem* i : PageHost::itemsUnder(popupItem)) {
            // The button row is known by its yesButton property. If no item has one, the rectangle
            // stays empty and the check after the branches fails.
            if (i->metaObject()->indexOfProperty("yesButton") >= 0)
                buttons = sceneRect(i);
        }
    } else {
        QObject* alert = m_host.window->property("alert").value<QObject*>();
        // The arguments of an untyped QML function are QVariants, and the call must match their
        // number; the invalid third one arrives as undefined.
        QVERIFY(QMetaObject::invokeMethod(alert, "show", Q_ARG(QVariant, text), Q_ARG(QVariant, QStringLiteral("Tip")),
                                          Q_ARG(QVariant, QVariant())));
        QQuickItem* message = textItem(qobject_cast<QQuickItem*>(alert), text);
        QVERIFY(message);
        QTRY_VERIFY(message->isVisible());
        box = sceneRect(message->parentItem());
        // contentHeight is the height of the laid out text, even where it is more than the item's
        // own, so an overflow shows up.
        shown = message->mapRectToScene(QRectF(0, 0, message->width(), message->property("contentHeight").toReal()));
        buttons = sceneRect(qvariant_cast<QQuickItem*>(alert->property("okButton")));
    }
    QVERIFY(!buttons.isEmpty());
    const QString where = QStringLiteral("text %1, dialog %2, buttons %3")
                              .arg(QString::number(shown.bottom()), QString::number(box.bottom()),
                                   QString::number(buttons.top()));
    QVERIFY2(windowRect.contains(box), qPrintable(where));
    QVERIFY2(box.contains(shown), qPrintable(where));
    QVERIFY2(shown.bottom() <= buttons.top(), qPrintable(where));
    // Centred on the window.
    QVERIFY2(qAbs(box.center().x() - windowRect.center().x()) <= 1
                 && qAbs(box.center().y() - windowRect.center().y()) <= 1,
             qPrintable(where));
}

QTEST_MAIN(TestConfirmations)
#include "tst_confirmations.moc"
