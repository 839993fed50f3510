/*
 * Reads a list model through Qt's meta-object system alone, so it needs no knowledge of the
 * model's class. Methods are looked up by signature before they are invoked, and properties are
 * read by name; a null model or a missing member gives an empty or default answer instead of an
 * error. Collecting files goes through the single-row read for each row, then filters by type.
 */
#include "medialistsource.h"

#include "utils/logcategories.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QMetaMethod>
#include <QtCore/QObject>

namespace {

// Calls an invokable without arguments that answers a bool; fallback when the
// list has none.
bool askBool(QObject* model, const char* signature, const char* name, bool fallback)
{
    // The lookup comes first because invokeMethod prints a warning when the method does not exist,
    // and a list without it is an expected case here.
    if (!model || model->metaObject()->indexOfMethod(signature) < 0)
        return fallback;
    bool answer = fallback;
    if (!QMetaObject::invokeMethod(model, name, Qt::DirectConnection, Q_RETURN_ARG(bool, answer)))
        return fallback;
    return answer;
}

} // namespace

QVariantMap MediaListSource::get(QObject* model, int row)
{
    if (!model)
        return {};
    const QMetaObject* meta = model->metaObject();
    const int index = meta->indexOfMethod("get(int)");
    if (index < 0) {
        qCWarning(lcMedia) << "MediaListSource::get - the list has no get(int):" << meta->className();
        return {};
    }
    const QMetaMethod method = meta->method(index);
    // A list may answer with the map itself or with a variant holding it.
    if (method.returnType() == QMetaType::QVariantMap) {
        QVariantMap map;
        method.invoke(model, Qt::DirectConnection, Q_RETURN_ARG(QVariantMap, map), Q_ARG(int, row));
        return map;
    }
    if (method.returnType() == QMetaType::QVariant) {
        QVariant value;
        method.invoke(model, Qt::DirectConnection, Q_RETURN_ARG(QVariant, value), Q_ARG(int, row));
        return value.toMap();
    }
    return {};
}

QList<ZrFileInfo> MediaListSource::files(QObject* model, int mediaType)
{
    QList<ZrFileInfo> out;
    auto* list = qobject_cast<QAbstractItemModel*>(model);
    // A null model also ends here, as the cast passes null through, but without a warning.
    if (!list || list->metaObject()->indexOfMethod("get(int)") < 0) {
        if (model)
            qCWarning(lcMedia) << "MediaListSource::files - not a file list:" << model->metaObject()->className();
        return out;
    }
    const int rows = list->rowCount();
    for (int row = 0; row < rows; ++row) {
        const QVariantMap map = get(model, row);
        // An empty map means the row gave nothing usable, so it yields no file and the result may
        // be shorter than the row count.
        if (map.isEmpty())
            continue;
        ZrFileInfo file;
        file.fromJSValue(map);
        // A row whose list did not fill its type is typed by its name.
        if (file.type == 0)
            file.mediaType();
        if (file.type == mediaType)
            out.append(file);
    }
    return out;
}

QObject* MediaListSource::service(QObject* model)
{
    // A missing property reads as an invalid variant, which converts to a null pointer, so callers
    // must expect null.
    return model ? model->property("zr").value<QObject*>() : nullptr;
}

QObject* MediaListSource::thumb(QObject* model)
{
    return model ? model->property("thumb").value<QObject*>() : nullptr;
}

bool MediaListSource::modeExtlink(QObject* model)
{
    return askBool(model, "modeExtlink()", "modeExtlink", false);
}

bool MediaListSource::deviceMode(QObject* model)
{
    // The default is true here but false in modeExtlink, so a list with neither method, or no
    // list, does not count as link files.
    return askBool(model, "deviceMode()", "deviceMode", true);
}
