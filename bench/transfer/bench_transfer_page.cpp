// The download tab of the transfer page over 10,000 queued rows: the page opens,
// shows its first rows, and is scrolled to the end (every page of 30 read by the
// list reader). The yardstick (--bare) reads the same rows with one query on the
// GUI thread into a plain string list shown by a bare list view, scrolled to the
// end the same way. Run the two in turn under one display, several times each,
// and compare the medians (whole-process time and peak memory with /usr/bin/time -v):
//   bench_transfer_page <dir> --make     (once: the database of 10,000 rows)
//   bench_transfer_page <dir>            the page
//   bench_transfer_page <dir> --bare     the yardstick
// Each run also prints the milliseconds to the first rows in the model, to the
// first frame drawn with them, to the end, and its resident memory at the end.
// Under a display (xvfb-run -a) for the default renderer, or QT_QPA_PLATFORM=offscreen.

#include "queuesession.h"
#include "../procstatus.h"

#include "manager/qvdownloadmanager.h"
#include "manager/qvfinishmanager.h"
#include "manager/transfertypes.h"
#include "models/transfer/downloadfilemodel.h"
#include "storages/dbhelp.h"
#include "storages/qmlregistration.h"
#include "types/transferstate.h"
#include "zrresources.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QStringListModel>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

#include <cstdio>

namespace {

constexpr int kRows = 10000;

const char* const kPage = R"(
import QtQuick 2.15
import "qrc:/compoments/base"
import "qrc:/compoments/transfer"
Item {
    width: 1100; height: 680
    QtObject { id: sg_alert }
    TS_QueuePanel { objectName: "panel"; anchors.fill: parent; isDown: true; tsModel: list }
}
)";

const char* const kBare = R"(
import QtQuick 2.15
ListView {
    objectName: "list"
    width: 1100; height: 680
    model: list
    delegate: Text { width: 1100; height: 50; text: display }
}
)";

bool makeRows()
{
    DBHelp db(0, nullptr);
    QList<DownFileInfo> rows;
    for (int i = 0; i < kRows; ++i) {
        DownFileInfo r;
        r.fileId = (qint64(1) << 33) + i;
        r.fileName = QStringLiteral("clip-%1.mp4").arg(i, 5, 10, QLatin1Char('0'));
        r.savePath = QStringLiteral("/tmp");
        r.fileState = TransferState::Paused;
        r.fileSize = 1000000 + i;
        rows << r;
    }
    return db.addDownFile(rows);
}

QStringList readRows(const QString& path)
{
    QStringList out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("select fileName from qv_down_file order by fileState, createTime"));
            while (q.next())
                out << q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    const QString path = args.at(1) + QStringLiteral("/quorvella.db");
    DBHelp::setDefaultFilePath(path);
    registerTransferMetaTypes();
    if (args.contains(QStringLiteral("--make")))
        return makeRows() ? 0 : 1;
    const bool bare = args.contains(QStringLiteral("--bare"));

    QElapsedTimer clock;
    clock.start();
    zrInitResources();
    registerZandorilQmlTypes();
    QueueSession session;
    QVDownloadManager down;
    QVFinishManager reader;
    QStringListModel plain;
    DownloadFileModel queue;
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral(":/imports"));
    QQmlComponent component(view.engine());
    QObject* model = nullptr;
    if (bare) {
        plain.setStringList(readRows(path));
        view.rootContext()->setContextProperty(QStringLiteral("list"), &plain);
        component.setData(kBare, QUrl(QStringLiteral("qrc:/bench/Bare.qml")));
        model = &plain;
    } else {
        down.init(&session);
        reader.init(&session, nullptr);
        queue.setDown(&down);
        queue.setZrfs(&reader);
        model = &queue;
        view.rootContext()->setContextProperty(QStringLiteral("list"), &queue);
        component.setData(kPage, QUrl(QStringLiteral("qrc:/bench/Page.qml")));
    }
    QObject* root = component.create(view.rootContext());
    if (!root)
        return 4;
    view.setContent(QUrl(), &component, root);
    view.show();

    auto* items = qobject_cast<QAbstractItemModel*>(model);
    QQuickItem* listView = bare ? qobject_cast<QQuickItem*>(root) : root->findChild<QQuickItem*>(QStringLiteral("ts_list"));
    qint64 firstRows = -1;
    qint64 firstShown = -1;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &app, [&] {
        if (firstRows >= 0 && firstShown < 0)
            firstShown = clock.elapsed();
    }, Qt::QueuedConnection);
    QTimer scroll;
    QObject::connect(&scroll, &QTimer::timeout, [&] {
        if (firstRows < 0 && items->rowCount() > 0)
            firstRows = clock.elapsed();
        if (firstRows >= 0)
            QMetaObject::invokeMethod(listView, "positionViewAtEnd");
        if (items->rowCount() >= kRows && !items->canFetchMore(QModelIndex()) && firstShown >= 0) {
            std::printf("rows %d first-rows-ms %lld first-shown-ms %lld end-ms %lld rss-kib %lld hwm-kib %lld\n",
                        items->rowCount(), firstRows, firstShown, clock.elapsed(), procStatusKiB("VmRSS:"),
                        procStatusKiB("VmHWM:"));
            app.quit();
        }
    });
    scroll.start(0);
    return app.exec();
}
