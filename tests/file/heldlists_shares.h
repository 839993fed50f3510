/*
 * Runs one held-selection scenario against either share list model, chosen by the template
 * parameter. Filling resets the kit, shares three files through the simulator's control call and
 * loads the model. A change then alters the shared files behind the model and reloads it, and an
 * action runs on the held selection. The check afterwards looks for the device command that
 * belongs to that action, so act and commandOf must agree on the action names.
 */
#pragma once

// The Share tab's lists in the held-selection table, on the kit's device: the
// files the account shares (its own list) and all shared files.

#include "heldlist.h"
#include "heldlists_files.h"

#include "models/share/sharealluserfilemodel.h"
#include "models/share/shareuserfilemodel.h"
#include "types/zrfolderinfo.h"

// The files a.txt, b.txt and c.txt shared by the account, the last shared
// listed first; a folder Copies to copy into.
template <typename Model>
class SharesHeld : public ProbeHeld<Model> {
public:
    using ProbeHeld<Model>::ProbeHeld;

    bool fill() override
    {
        if (!this->m_kit.reset() || !this->m_kit.mkdir(QStringLiteral("Copies")))
            return false;
        // Shared in reverse, since the last shared is listed first: c, b, a gives a.txt, b.txt,
        // c.txt.
        for (const char* name : {"c", "b", "a"}) {
            if (!share(QString::fromLatin1(name)))
                return false;
        }
        const QString me = this->m_kit.m_sim.accessId();
        this->m_list.reset(new ListProbe<Model>(this->m_kit, [&](Model& m) {
            m.setThumb(nullptr);
            // Only the account's own list takes an access id; if constexpr keeps the call from
            // being compiled for the other model.
            if constexpr (std::is_same_v<Model, ShareUserFileModel>)
                m.setAccessId(me);
        }));
        // The exact comparison also fails if the Copies folder or anything else shows up in the
        // list.
        return reload() && this->m_list->names() == QStringList({"a.txt", "b.txt", "c.txt"});
    }

    // The tool bar's refresh: the rows go, then come again.
    bool change(RowsChange how) override
    {
        if (how == RowsChange::NewOnTop) {
            if (!share(QStringLiteral("new")))
                return false;
        } else if (!QFile::remove(this->m_kit.root() + QStringLiteral("/shared/a.txt"))) {
            // QFile::remove fails on a missing file, so a second Reload needs a new fill first.
            return false;
        }
        // Cleared after the reload, so that its own requests are not left among those of the
        // action.
        return reload() && this->m_kit.m_sim.clearRequests();
    }

    void act(const QString& action, const HeldSelection& held) override
    {
        Model& m = this->m_list->model;
        if (action == QLatin1String("cancel share")) {
            this->actOn(held, [&] { m.fileCancelShare(); });
        } else if (action == QLatin1String("delete")) {
            this->actOn(held, [&] { m.fileDelete(); });
        } else {
            ZrFolderInfo copies;
            copies.fid = this->m_kit.id(QStringLiteral("Copies"));
            copies.name = QStringLiteral("Copies");
            copies.serialNo = QStringLiteral("DISK-1");
            this->actOn(held, [&] { m.fileCopyTo(copies.toJsonValue()); });
        }
    }

    QStringList actedOn(const QString& action) override { return this->sentFor(commandOf(action)); }
    bool sentNothing(const QString& action) override { return this->nothingSentFor(commandOf(action)); }

private:
    QString shownName(const QString& item) const override { return item + QStringLiteral(".txt"); }
    static QString commandOf(const QString& action)
    {
        if (action == QLatin1String("cancel share"))
            return QStringLiteral("shareFileToCancel");
        // Any other action counts as a copy, as in act.
        return action == QLatin1String("delete") ? QStringLiteral("deleteDirOrFile")
                                                 : QStringLiteral("copyFilesUserToUser");
    }
    // shared/name.txt, shared by the account with everyone now.
    bool share(const QString& name)
    {
        const QString rel = QStringLiteral("shared/%1.txt").arg(name);
        if (!this->m_kit.write(rel))
            return false;
        const QJsonObject body{{"deviceId", this->m_kit.m_sim.deviceId(0)},
                               {"path", QLatin1Char('/') + rel},
                               {"owner", this->m_kit.m_sim.accessId()}};
        if (this->m_kit.m_sim.control("usershare/add", body).value("code").toInt() != 1)
            return false;
        // Keyed without the extension, which shownName adds: "a" stands for a.txt.
        this->m_ids.insert(name, this->m_kit.id(rel));
        return true;
    }
    bool reload()
    {
        this->m_list->model.refreshData();
        return this->m_list->loadAll();
    }
};
