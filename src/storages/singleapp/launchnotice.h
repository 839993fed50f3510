#pragma once

#include <QtCore/QObject>
#include <QtCore/QTranslator>

#include <memory>

class QQmlApplicationEngine;

// Says in a small window that a second launch gave up: the running client did
// not take its arguments, so nothing was opened. It speaks the language the
// client would use (the saved choice, else the system's) and closes when the
// user dismisses it (OK, Escape, the window's close button); the event loop
// then ends with it.
class LaunchNotice : public QObject {
    Q_OBJECT
public:
    explicit LaunchNotice(QObject* parent = nullptr);
    ~LaunchNotice() override;

    // False when the window could not be made (nothing shows then).
    bool show();

private:
    QTranslator m_translator;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};
