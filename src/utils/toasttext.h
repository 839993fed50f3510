#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

// What a toast says when it passes on a reply's text. Our own texts are
// sentences already; a device's or the service's own text arrives as it was
// typed there ("no such file"): where its code is one the client knows, the
// client's own words stand in; otherwise it reads as a sentence, with a
// capital and a full stop.
class ToastText {
    Q_DECLARE_TR_FUNCTIONS(ToastText)
public:
    static QString of(int code, const QString& message);
};
