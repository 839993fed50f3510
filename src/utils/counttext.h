#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

// A count as the user reads it: grouped the way of the language the window
// speaks ("3,001", "10,000"). Every count in words (a page's head and status
// bar, a question, an outcome) goes through here, so one way holds
// everywhere and follows the user's pick of language, not the system's.
// QML reaches it as the singleton CountText of Zandoril.Core.
class CountText : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    static QString of(qint64 n);
    // The language the window speaks now, as the catalogues name it
    // ("zh_CN" or "en").
    static void setLanguage(const QString& language);

    // of() for QML, whose numbers are doubles; anything not a whole count
    // reads as it is.
    Q_INVOKABLE QString grouped(double n) const;
};
