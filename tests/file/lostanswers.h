#pragma once

// What the tests of an answer that never came share: how it goes missing,
// what a list showed while its action was under way, and the setup of the
// server and of a tab that renews its token and finds a lost route again.

#include "changinglists.h"
#include "zrresources.h"

#include "models/file/batchedaction.h"

#include <QtCore/QTranslator>

using namespace changing;

namespace lost {

// How the answer of the chosen request goes missing.
enum class Loss {
    Late, // the device acts, its answer comes past the bound
    ActsLate, // the device acts only after the bound
    Dropped, // the device acts, the connection shuts and stays shut 0.3 s
    Restart, // the device acts, then restarts
};

inline QString num(int n) { return QLocale().toString(n); }

// What a list showed while an action of its was under way, up to the words
// that end it: rows put in again or laid anew, an error in place of the
// rows, and the words of the action's cover.
struct ActionWatch {
    explicit ActionWatch(BaseListModel& m)
    {
        QObject::connect(&m, &QAbstractItemModel::rowsInserted, &context, [this] { rowsBack += ended ? 0 : 1; });
        QObject::connect(&m, &QAbstractItemModel::modelReset, &context, [this] { rowsBack += ended ? 0 : 1; });
        QObject::connect(&m, &BaseModel::sg_DefaultStateChange, &context, [this](int state) {
            errors += !ended && state == BaseModel::DS_Error ? 1 : 0;
        });
        QObject::connect(&m, &BaseListModel::actionWordsChanged, &context, [this, &m] {
            if (!m.actionWords().isEmpty())
                words << m.actionWords();
        });
        QObject::connect(&m, &BaseModel::sg_notifyStatus, &context, [this] { ended = true; });
    }
    QObject context;
    bool ended = false;
    int rowsBack = 0;
    int errors = 0;
    QStringList words;
};

} // namespace lost

Q_DECLARE_METATYPE(lost::Loss)

namespace lost {

// The server, English words, a delete that waits a second for its answer,
// and a tab that renews a token the device no longer knows and looks for a
// route the library gave up, as a device tab does.
class Setup {
public:
    bool begin(ListTestKit& kit, QObject* context)
    {
        zrInitResources();
        if (!m_english.load(QStringLiteral(":/i18n/zandoril_ui_en.qm")))
            return false;
        QCoreApplication::installTranslator(&m_english);
        if (!kit.start())
            return false;
        ZandorilDevice::setDeleteBound(1, 1000000);
        QObject::connect(kit.device(), &ZandorilNet::rTokenExpireChange, context,
                         [&kit] { kit.m_session.reconnect(); }, Qt::QueuedConnection);
        m_tab.setInterval(50);
        QObject::connect(&m_tab, &QTimer::timeout, context, [&kit] {
            if (kit.m_session.route() == 0)
                kit.m_session.reconnect();
        });
        m_tab.start();
        return true;
    }
    void end(ListTestKit& kit)
    {
        m_tab.stop();
        ZandorilDevice::setDeleteBound(0, 0);
        BatchedAction::setRouteWait(0, 0);
        kit.end();
    }
    // Before each test: nothing held, an empty device, the route found again
    // (a test that stopped part-way may have left it lost).
    static bool ready(ListTestKit& kit)
    {
        BatchedAction::setRouteWait(0, 0);
        ZandorilDevice::setDeleteBound(1, 1000000);
        s_group = 0;
        return kit.m_sim.releaseHeldReplies() && kit.reset()
            && QTest::qWaitFor([&kit] { return kit.m_session.route() != 0; }, kWait);
    }

private:
    QTranslator m_english;
    QTimer m_tab;
};

// The kind's delete of what m holds chosen (the bin's is for good).
inline void act(BaseListModel& m, const Kind& k)
{
    m.actOn(BaseModel::heldOf(m.selectionSnapshot()), [&] { k.bin ? m.fileDeletePermanently() : m.fileDelete(); });
}

// The next requests of command: `before` answered as usual, then one whose
// answer goes missing as loss says.
inline bool loseAnswer(ListTestKit& kit, const QString& command, int before, Loss loss,
                       const QJsonObject& more = QJsonObject())
{
    for (int i = 0; i < before; ++i) {
        DeviceSimFixture::Fault pass;
        pass.command = command;
        pass.delayMs = 1;
        if (!kit.m_sim.scriptFault(pass))
            return false;
    }
    QJsonObject f{{"command", command}, {"count", 1}};
    switch (loss) {
    case Loss::Late:
        f.insert("holdName", "late");
        break;
    case Loss::ActsLate:
        f.insert("holdName", "late");
        f.insert("holdBefore", true);
        break;
    case Loss::Dropped:
        f.insert("awayMs", 300);
        break;
    case Loss::Restart:
        f.insert("restartAfter", true);
        break;
    }
    for (auto it = more.constBegin(); it != more.constEnd(); ++it)
        f.insert(it.key(), it.value());
    return kit.m_sim.control("fault", f).value("code").toInt() == 1;
}

} // namespace lost
