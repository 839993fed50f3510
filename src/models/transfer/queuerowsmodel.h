#pragma once

#include "manager/failurereason.h"
#include "transferqueuemodel.h"
#include "types/transferstate.h"
#include "utils/common.h"
#include "utils/languageswitch.h"
#include "utils/utils.h"

#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>

#include <algorithm>

// The rows of one transfer queue and what the two lists do alike with them:
// page answers, the queue's per-row reports, finishes, role values, and the
// user's actions handed to the queue manager. Queue names the manager's calls:
// Row, Manager and the static functions startMany, pauseMany, deleteMany,
// startOne, pauseOne, deleteOne (manager, rows or row).
template <typename Queue>
class QueueRowsModel : public TransferQueueModel {
public:
    using Row = typename Queue::Row;
    using Manager = typename Queue::Manager;
    explicit QueueRowsModel(QObject* parent = nullptr)
        : TransferQueueModel(parent)
    {
        // A row's failure and pause notes are worded as they are shown: a
        // switch of the language words them again.
        connect(LanguageSwitch::instance(), &LanguageSwitch::switched, this, [this] {
            if (!m_rows.isEmpty())
                emit dataChanged(index(0), index(m_rows.size() - 1), {MsgRole});
        });
    }

    void startAll() override { if (m_manager) m_manager->allStart(); }
    void pauseAll() override { if (m_manager) m_manager->allPause(); }
    void deleteAll() override
    {
        if (!m_manager)
            return;
        // Every task goes: none stays chosen.
        chooseNone();
        m_manager->allDelete();
    }
    // The chosen tasks (chosen(): a question's snapshot under actOn, else the
    // selection now), by their records, whatever rows they are in now.
    void startSelect() override { sendChosen(&Queue::startMany, false); }
    void pauseSelect() override { sendChosen(&Queue::pauseMany, false); }
    void deleteSelect() override { sendChosen(&Queue::deleteMany, true); }
    void startFile(int index) override
    {
        Row row;
        if (m_manager && rowAt(index, row))
            Queue::startOne(*m_manager, row);
    }
    void pauseFile(int index) override
    {
        Row row;
        if (m_manager && rowAt(index, row))
            Queue::pauseOne(*m_manager, row);
    }
    void deleteFile(int index) override
    {
        Row row;
        if (m_manager && rowAt(index, row))
            Queue::deleteOne(*m_manager, row);
    }

    enum class RowEvent { Start, Progress, Pause, Error };

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_rows.size();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return QVariant();
        const Row& r = m_rows.at(index.row());
        switch (role) {
        case FileTypeRole:
            return r.isFolder ? int(Common::MT_Folder) : int(Utils::getMediaType(QFileInfo(r.fileName).suffix()));
        case FileNameRole:
            return r.isFolder ? QStringLiteral("%1 (%2)").arg(r.fileName).arg(r.num) : r.fileName;
        case ReceiveSizeRole:
            return Utils::fileSizeFormat(r.fileWriteLen);
        case WriteSizeRole:
            return r.fileWriteLen;
        case FileSizeRole:
            return Utils::fileSizeFormat(r.fileSize);
        case StatusRole:
            return r.fileState;
        case PValRole:
            return r.progress;
        case SpeedRole:
            return Utils::fileSizeFormat(r.speed) + QStringLiteral("/s");
        case MsgRole:
            // A paused row tells why only when its queue ended under it.
            if (r.fileState == TransferState::Paused)
                return pauseNote(r.msg);
            // The list puts it after the failure, with the language's own separator.
            return r.msg.isEmpty() ? TransferQueueModel::tr("Unknown error") : FailureReason::shown(r.msg);
        case SelectedRole:
            return isSelected(index.row());
        default:
            return QVariant();
        }
    }

    // Stores a value into a row's field chosen by the role; emits nothing (the
    // report handlers emit one change per report).
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return false;
        Row& r = m_rows[index.row()];
        switch (role) {
        case FileNameRole: r.num = value.toInt(); break;
        case ReceiveSizeRole: r.fileWriteLen = value.toLongLong(); break;
        case FileSizeRole: r.fileSize = value.toLongLong(); break;
        case StatusRole: r.fileState = value.toInt(); break;
        case PValRole: r.progress = value.toFloat(); break;
        case SpeedRole: r.speed = value.toInt(); break;
        case MsgRole: r.msg = value.toString(); break;
        default: break;
        }
        return true;
    }

    QVariantMap getFileData(int index) const override
    {
        return index >= 0 && index < m_rows.size() ? m_rows.at(index).toJSValue() : QVariantMap();
    }

protected:
    int rowFId(int row) const override { return m_rows.at(row).fId; }
    QVariant recordOfRow(int row) const override { return QVariant::fromValue(m_rows.at(row)); }
    QVariantMap heldRecordMap(const QVariant& record) const override
    {
        if (record.userType() == qMetaTypeId<Row>())
            return record.value<Row>().toJSValue();
        return TransferQueueModel::heldRecordMap(record);
    }
    void requestTotal() override
    {
        if (m_manager)
            m_manager->getTotalNum();
    }
    Manager* manager() const { return m_manager.data(); }
    // Stores the manager and connects its reports (the names the two queues
    // share); the caller adds what only its queue has.
    void bindManager(QObject* object)
    {
        m_manager = qobject_cast<Manager*>(object);
        if (!m_manager)
            return;
        Manager* q = m_manager;
        connect(q, &Manager::rStart, this, &TransferQueueModel::rStart);
        connect(q, &Manager::rStop, this, &TransferQueueModel::rStop);
        connect(q, &Manager::rGetTotalNum, this, &TransferQueueModel::rGetTotalNum);
    }
    void onStart(const Row& r) { applyEvent(RowEvent::Start, r); }
    void onProgress(const Row& r) { applyEvent(RowEvent::Progress, r); }
    void onPause(const Row& r) { applyEvent(RowEvent::Pause, r); }
    void onError(const Row& r) { applyEvent(RowEvent::Error, r); }

    int searchDataIndex(int fId) const
    {
        for (int i = 0; i < m_rows.size(); ++i) {
            if (m_rows.at(i).fId == fId)
                return i;
        }
        return -1;
    }

    bool rowAt(int index, Row& out) const
    {
        if (index < 0 || index >= m_rows.size())
            return false;
        out = m_rows.at(index);
        return true;
    }

    // Hands the chosen tasks to the queue in one call, in row order or from
    // the bottom up; with none chosen, sends nothing and says so, and while
    // "select all" still reads, sends nothing and says that. A task that
    // finished meanwhile is no longer the queue's: its delete finds no row.
    // Deleted tasks are chosen no more.
    void sendChosen(void (*send)(Manager&, const QList<Row>&), bool deletes)
    {
        if (!m_manager || refusesNow())
            return;
        QList<Row> rows = chosen().template records<Row>();
        if (rows.isEmpty()) {
            notifyNothingSelected();
            return;
        }
        if (deletes) {
            std::reverse(rows.begin(), rows.end());
            QList<int> ids;
            for (const Row& r : rows)
                ids << r.fId;
            unchoose(ids);
        }
        send(*m_manager, rows);
    }

    void applyPage(const QList<Row>& answer)
    {
        if (!takeAnswer())
            return;
        if (showsLoading())
            cancelLading();
        // The reader may have read the page before a row reported gone was
        // removed from the database: such a row is not shown again.
        QList<Row> rows;
        for (Row r : answer) {
            if (m_goneWhileAsked.contains(r.fId))
                continue;
            keepShownBytes(r);
            rows.append(r);
        }
        m_goneWhileAsked.clear();
        if (firstPage()) {
            // Every row shown read again, laid over them: what stays stays
            // in place, and what is chosen stays chosen (held by id).
            layOverRows(m_rows, rows, [](const Row& r) { return r.fId; }, rowMoves());
            if (!m_rows.isEmpty())
                emit dataChanged(index(0), index(m_rows.size() - 1));
        } else {
            appendPage(m_rows, rows);
        }
        pageDone(answer.size());
    }

    void applyEvent(RowEvent event, const Row& report)
    {
        const int i = searchDataIndex(report.fId);
        if (i < 0)
            return;
        const QModelIndex at = index(i);
        const bool folder = m_rows.at(i).isFolder;
        Row figures = report;
        if (event == RowEvent::Progress) {
            keepShownBytes(figures);
            m_shownBytes[report.fId] = figures.fileWriteLen;
        } else {
            // A start, a pause or a failure: what runs next is a run of its own.
            m_shownBytes.remove(report.fId);
        }
        QVector<int> roles{StatusRole};
        setData(at, report.fileState, StatusRole);
        // A start or a pause by the user drops the note of a closed tab; an
        // error brings its message.
        if (event != RowEvent::Progress) {
            setData(at, report.msg, MsgRole);
            roles << MsgRole;
        }
        switch (event) {
        case RowEvent::Start:
            // A folder starts each of its files: its figures and its speed
            // move on with them.
            if (folder) {
                writeFigures(at, report);
                setData(at, report.num, FileNameRole);
                setData(at, report.speed, SpeedRole);
                roles << ReceiveSizeRole << WriteSizeRole << PValRole << FileSizeRole << FileNameRole << SpeedRole;
            }
            break;
        case RowEvent::Progress:
            setData(at, figures.fileWriteLen, ReceiveSizeRole);
            setData(at, figures.progress, PValRole);
            setData(at, report.speed, SpeedRole);
            roles << ReceiveSizeRole << WriteSizeRole << PValRole;
            if (folder) {
                setData(at, report.fileSize, FileSizeRole);
                roles << FileSizeRole;
            }
            roles << SpeedRole;
            break;
        case RowEvent::Pause:
        case RowEvent::Error:
            // What the row holds now that it stopped: its last progress may
            // be a second older than its transfer's end.
            setData(at, report.fileWriteLen, ReceiveSizeRole);
            setData(at, report.progress, PValRole);
            roles << ReceiveSizeRole << WriteSizeRole << PValRole;
            if (folder) {
                setData(at, report.num, FileNameRole);
                roles << FileNameRole;
            }
            break;
        }
        emit dataChanged(at, at, roles);
        if (event == RowEvent::Start || event == RowEvent::Pause)
            getTaskState();
    }

    void applyFinish(const Row& report)
    {
        m_shownBytes.remove(report.fId);
        if (m_cursor.loading())
            m_goneWhileAsked.insert(report.fId);
        taskGone(report.fId);
        if (m_finishCount >= kRemovalsBeforeReload) {
            resetData();
            return;
        }
        ++m_finishCount;
        const int i = searchDataIndex(report.fId);
        if (i < 0)
            return;
        beginRemoveRows(QModelIndex(), i, i);
        m_rows.removeAt(i);
        endRemoveRows();
        shownRowGone();
        requestTotal();
        emit loadNumChanged();
        dataCheck();
        getTaskState();
    }

private:
    // Why a paused row waits, when its queue ended under it.
    static QString pauseNote(const QString& note)
    {
        if (note == QLatin1String(TransferState::PausedOnClose))
            return TransferQueueModel::tr("Paused when its tab was closed");
        if (note == QLatin1String(TransferState::PausedOnQuit))
            return TransferQueueModel::tr("Paused when the app quit");
        if (note == QLatin1String(TransferState::PausedOnLogout))
            return TransferQueueModel::tr("Paused when you logged out");
        return QString();
    }

    // What a running row showed it has sent never goes back while the row
    // runs on: a page read from the database (which keeps a running row's
    // bytes only now and then) or a late report shows at least that much.
    // Only a start, pause or failure of the row lets it show less.
    void keepShownBytes(Row& r) const
    {
        const auto shown = m_shownBytes.constFind(r.fId);
        if (shown == m_shownBytes.constEnd() || r.fileWriteLen >= shown.value()
            || (r.fileState != TransferState::Running && r.fileState != TransferState::Waiting))
            return;
        r.fileWriteLen = shown.value();
        r.progress = r.fileSize > 0 ? float(qMin(1.0, double(r.fileWriteLen) / double(r.fileSize))) : r.progress;
    }

    void writeFigures(const QModelIndex& at, const Row& report)
    {
        setData(at, report.fileWriteLen, ReceiveSizeRole);
        setData(at, report.progress, PValRole);
        setData(at, report.fileSize, FileSizeRole);
    }

    QList<Row> m_rows;
    QPointer<Manager> m_manager;
    // Rows finished or deleted while a page was being read.
    QSet<int> m_goneWhileAsked;
    // The bytes each running row showed last, by fId.
    QHash<int, qint64> m_shownBytes;
};
