#pragma once

#include <QtCore/QObject>

// Turns the platform's Dock icon click and quit request into Qt signals. On
// macOS the application delegate's reopen and terminate handlers are replaced;
// elsewhere there is no Dock and the hooks do nothing.
class MacDockIconHandler : public QObject {
    Q_OBJECT
public:
    static MacDockIconHandler* instance();
    static void cleanup();

signals:
    void dockIconClicked();
    void dockIconQuit();

private:
    MacDockIconHandler();
    static void setupDockClickHandler();
};

// Brings the client to the front (macOS only; nothing elsewhere).
void ForceActivation();
