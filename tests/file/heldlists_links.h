#pragma once

// The share-link lists in the held-selection table: the received links (their
// list and their stored table), the user's own links on the device, and the
// contents of a received link.

#include "heldlist.h"
#include "linkworld.h"

#include "models/extlink/extlinkfilelistmodel.h"
#include "models/extlink/extlinklistmodel.h"

#include <QtCore/QDir>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>

#include <memory>

// The link list, received (link mode) or own (device mode). Each fill makes
// links of its own on the device, so earlier rows' links stay below them.
class LinkListHeld : public HeldList {
public:
    LinkListHeld(LinkWorld& world, bool own)
        : m_w(world)
        , m_own(own)
    {
    }

    BaseModel& model() override { return *m_model; }

    bool fill() override
    {
        // Made last, listed first on the device; put in on top of the received.
        // A received link to come is made now, an own one when it comes.
        const QStringList names = m_own ? QStringList{"c", "b", "a"} : QStringList{"new", "c", "b", "a"};
        for (const QString& name : names) {
            if (!makeLink(name))
                return false;
        }
        m_model = make();
        if (m_own) {
            if (!reload())
                return false;
        } else if (!read(*m_model) || !received("c") || !received("b") || !received("a")) {
            return false;
        }
        return urls(*m_model).mid(0, 3) == QStringList({url("a"), url("b"), url("c")}) && remember();
    }

    bool point(const QString& item) override
    {
        m_pointed = urls(*m_model).indexOf(url(item));
        if (m_pointed < 0)
            return false;
        // As the row's buttons do: it is selected, and stays so.
        m_model->singleSelect(m_pointed, true);
        return true;
    }

    bool change(RowsChange how) override
    {
        if (how == RowsChange::NewOnTop) {
            if (m_own) {
                if (!makeLink(QStringLiteral("new")) || !reload())
                    return false;
            } else if (!received("new")) { // handed over by an address, added
                return false;
            }
        } else if (!dropElsewhere(QStringLiteral("a")) || !reload()) {
            return false;
        }
        return remember();
    }

    void act(const QString& action, const HeldSelection& held) override
    {
        Q_UNUSED(action) // delete
        // The page's question passed the row it was opened on.
        actOn(held, [&] { m_model->operateRemove(m_pointed); });
    }

    // The links gone from what went out (the device's delete, or the stored
    // table), and the list says the same.
    QStringList actedOn(const QString& action) override
    {
        Q_UNUSED(action)
        QStringList gone;
        if (m_own) {
            awaitSent([&] { return !m_w.sim.requests("delExternalLink").isEmpty(); });
            QMap<QString, qint64> ids;
            for (auto it = m_links.cbegin(); it != m_links.cend(); ++it)
                ids.insert(it.key(), it.value().fileId);
            gone = namesIn(m_w.sim.requests("delExternalLink"), ids);
        } else {
            gone = namesOf(m_stored, stored());
        }
        const QStringList left = namesOf(m_shown, urls(*m_model));
        if (left != gone)
            gone << QStringLiteral("(the list lost: %1)").arg(left.join(QLatin1Char(',')));
        return gone;
    }

    bool sentNothing(const QString& action) override
    {
        Q_UNUSED(action)
        QCoreApplication::processEvents();
        if (m_own)
            return m_w.sim.requests("delExternalLink").isEmpty() && urls(*m_model) == m_shown;
        return stored() == m_stored && urls(*m_model) == m_shown;
    }

private:
    QString url(const QString& name) const { return m_links.value(name).url; }
    // What the list and the stored table hold now; what went out so far is forgotten.
    bool remember()
    {
        m_shown = urls(*m_model);
        m_stored = m_own ? QStringList() : stored();
        return m_w.sim.clearRequests();
    }
    bool makeLink(const QString& name)
    {
        const Extlink link = m_w.createLink(name, QString(), {QStringLiteral("notes.txt")});
        m_links.insert(name, link);
        return !link.url.isEmpty();
    }
    std::unique_ptr<ExtlinkListModel> make() const
    {
        auto model = std::make_unique<ExtlinkListModel>();
        model->setDeviceMode(m_own);
        model->setZr(m_own ? static_cast<QObject*>(m_w.device.get()) : m_w.links());
        return model;
    }
    static QStringList urls(const ExtlinkListModel& model)
    {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row)
            out << model.data(model.index(row), ExtlinkListModel::UrlRole).toString();
        return out;
    }
    // Reads every page of the list.
    static bool read(ExtlinkListModel& model)
    {
        while (model.canFetchMore(QModelIndex())) {
            QSignalSpy answered(&model, &BaseModel::sg_cancelLading);
            model.fetchMore(QModelIndex());
            if (answered.isEmpty() && !answered.wait(kWaitMs))
                return false;
        }
        return true;
    }
    bool reload()
    {
        m_model->resetData();
        return read(*m_model);
    }
    // The user adds a received link by its address: it goes in on top.
    bool received(const char* name)
    {
        m_model->addExtlink(url(QString::fromLatin1(name)));
        return QTest::qWaitFor([&] { return urls(*m_model).value(0) == url(QString::fromLatin1(name)); }, kWaitMs);
    }
    // The links the stored table holds, as a list read afresh shows them.
    QStringList stored() const
    {
        std::unique_ptr<ExtlinkListModel> again = make();
        return read(*again) ? urls(*again) : QStringList{QStringLiteral("(unread)")};
    }
    // Another window (received) or client (own) deletes the link.
    bool dropElsewhere(const QString& name)
    {
        if (m_own) {
            QueuedSpy done(m_w.device.get(), "rDelExternalLink");
            m_w.device->delExternalLink(m_w.handle(), {m_links.value(name).fileId});
            return done.wait(kWaitMs);
        }
        std::unique_ptr<ExtlinkListModel> other = make();
        if (!read(*other))
            return false;
        other->operateRemove(urls(*other).indexOf(url(name)));
        return !stored().contains(url(name));
    }
    // The names of this fill's links in before but not in after.
    QStringList namesOf(const QStringList& before, const QStringList& after) const
    {
        QStringList out;
        for (auto it = m_links.cbegin(); it != m_links.cend(); ++it) {
            if (before.contains(it.value().url) && !after.contains(it.value().url))
                out << it.key();
        }
        return out;
    }

    LinkWorld& m_w;
    const bool m_own;
    QMap<QString, Extlink> m_links;
    std::unique_ptr<ExtlinkListModel> m_model;
    int m_pointed = -1;
    QStringList m_shown;  // the list's links after the change
    QStringList m_stored; // and the stored table's
};

// The files a.txt, b.txt and c.txt of a received link.
class LinkContentsHeld : public HeldList {
public:
    explicit LinkContentsHeld(LinkWorld& world)
        : m_w(world)
    {
    }

    BaseModel& model() override { return *m_model; }

    bool fill() override
    {
        QStringList rels;
        for (const char* name : {"a", "b", "c"}) {
            rels << QStringLiteral("held/%1.txt").arg(QLatin1String(name));
            if (!m_w.sim.writeDeviceFile(0, rels.last(), QByteArray(name)))
                return false;
        }
        const Extlink link = m_w.createLink(QStringLiteral("contents"), QString(), rels);
        if (link.url.isEmpty())
            return false;
        m_model.reset(new ExtlinkFileListModel());
        m_model->setDeviceMode(false);
        m_model->setZr(m_w.links());
        m_model->setExtlinkInfo(link.toJsonValue());
        m_model->setMy(QVariantMap());
        return reload() && names() == QStringList({"a.txt", "b.txt", "c.txt"});
    }

    bool point(const QString& item) override
    {
        const int row = names().indexOf(item + QStringLiteral(".txt"));
        if (row < 0)
            return false;
        m_model->singleSelect(row, true);
        return true;
    }

    // The page's refresh: the same entries, read again.
    bool change(RowsChange how) override
    {
        return how == RowsChange::Reload && reload() && m_w.sim.clearRequests();
    }

    void act(const QString& action, const HeldSelection& held) override
    {
        Q_UNUSED(action) // download
        actOn(held, [&] { m_model->fileDownload(m_save.path()); });
    }

    QStringList actedOn(const QString& action) override
    {
        Q_UNUSED(action)
        awaitSent([&] { return !saved().isEmpty(); });
        QStringList out;
        for (const QString& file : saved())
            out << file.section(QLatin1Char('.'), 0, 0);
        return out;
    }

    bool sentNothing(const QString& action) override
    {
        Q_UNUSED(action)
        QCoreApplication::processEvents();
        return saved().isEmpty();
    }

private:
    QStringList names() const
    {
        QStringList out;
        for (int row = 0; row < m_model->rowCount(); ++row)
            out << m_model->data(m_model->index(row), BaseListModel::FileNameRole).toString();
        return out;
    }
    bool reload()
    {
        m_model->resetData();
        QSignalSpy answered(m_model.get(), &BaseModel::sg_cancelLading);
        m_model->fetchMore(QModelIndex());
        return !answered.isEmpty() || answered.wait(kWaitMs);
    }
    // The files downloaded whole under their own names.
    QStringList saved() const
    {
        return QDir(m_save.path()).entryList({"a.txt", "b.txt", "c.txt"}, QDir::Files, QDir::Name);
    }

    LinkWorld& m_w;
    std::unique_ptr<ExtlinkFileListModel> m_model;
    QTemporaryDir m_save;
};
