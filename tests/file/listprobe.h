#pragma once

// A list model of any kind on the kit's device service, watched by an
// item-model tester that pulls pages as an eager view does.

#include "listtestkit.h"

#include "models/file/baselistmodel.h"

#include <functional>

template <typename Model>
struct ListProbe {
    // device: a service of the test's own in place of the kit's.
    explicit ListProbe(ListTestKit& kit, const std::function<void(Model&)>& setup = {},
                       ZandorilDevice* device = nullptr)
        : feedback(&model)
    {
        if (setup)
            setup(model);
        model.setZr(device ? device : kit.device());
        tester.reset(new QAbstractItemModelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest));
    }
    // Waits until no page request is outstanding.
    bool settle()
    {
        while (model.isLoading()) {
            QSignalSpy answered(&model, &BaseModel::sg_cancelLading);
            if (!answered.wait(20000))
                return false;
        }
        return true;
    }
    bool loadAll()
    {
        for (int guard = 0; guard < 100; ++guard) {
            if (!settle())
                return false;
            if (!model.canFetchMore(QModelIndex()))
                return true;
            model.fetchMore(QModelIndex());
        }
        return false;
    }
    // Runs an operation and waits for its toast.
    bool toastOf(const std::function<void()>& operation)
    {
        QSignalSpy toast(&model, &BaseModel::sg_notifyStatus);
        operation();
        return toast.count() > 0 || toast.wait(20000);
    }
    void selectOnly(int row)
    {
        model.singleSelect(-1);
        model.singleSelect(row);
    }
    QStringList names(int role = BaseListModel::FileNameRole) const
    {
        QStringList out;
        for (int i = 0; i < model.rowCount(); ++i)
            out << model.data(model.index(i, 0), role).toString();
        return out;
    }
    int rowOf(const QString& name) const { return names().indexOf(name); }

    Model model;
    Feedback feedback;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

inline QJsonObject bodyOf(const QJsonValue& request)
{
    return QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
}
