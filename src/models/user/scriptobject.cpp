/*
 * Converts between C++ values and script values through the engine of a QML object.
 */
#include "scriptobject.h"

#include <QtQml/QQmlEngine>

QJSValue scriptObject(const QObject* owner, const ScriptFields& fields)
{
    // A null owner is treated like one without an engine.
    QQmlEngine* engine = owner ? qmlEngine(owner) : nullptr;
    if (!engine)
        return QJSValue();
    QJSValue object = engine->newObject();
    for (const auto& field : fields)
        object.setProperty(field.first, engine->toScriptValue(field.second));
    return object;
}

QJSValue scriptArray(const QObject* owner, const QStringList& texts)
{
    QQmlEngine* engine = owner ? qmlEngine(owner) : nullptr;
    if (!engine)
        return QJSValue();
    QJSValue array = engine->newArray(uint(texts.size()));
    for (int i = 0; i < texts.size(); ++i)
        array.setProperty(quint32(i), texts.at(i));
    return array;
}

QStringList textsOf(const QJSValue& array)
{
    QStringList texts;
    // A plain string is no object and gives an empty list, as does an object without a length,
    // whose undefined length converts to 0. A gap in an array becomes the text "undefined".
    if (!array.isObject())
        return texts;
    const int n = array.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < n; ++i)
        texts << array.property(quint32(i)).toString();
    return texts;
}
