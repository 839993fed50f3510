#pragma once

#include <QtCore/QObject>

// Where texts worded in C++ learn that the user switched the language: QML's
// bindings are worded again by the engine, but a text a model worded once (an
// empty list's message, a row's name) is not. The application object
// announces a switch once the new catalogue is installed; GUI thread only.
class LanguageSwitch : public QObject {
    Q_OBJECT
public:
    static LanguageSwitch* instance();
    static void announce();

signals:
    void switched();

private:
    LanguageSwitch() = default;
};
