#pragma once

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtQml/QJSValue>

class QObject;

using ScriptFields = QList<QPair<QString, QVariant>>;

// A new object of the QML engine that owns `owner`, with the fields set in
// their order; undefined when the owner has no engine yet.
QJSValue scriptObject(const QObject* owner, const ScriptFields& fields);
// A new array of texts in the owner's engine (a real array, which pages and
// textsOf read); undefined without an engine.
QJSValue scriptArray(const QObject* owner, const QStringList& texts);
// The elements of an array-like value (anything with a length) as texts.
QStringList textsOf(const QJSValue& array);
