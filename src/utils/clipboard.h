#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

class QClipboard;

// The system clipboard for QML (not the selection).
class Clipboard : public QObject {
    Q_OBJECT
public:
    explicit Clipboard(QObject* parent = nullptr);

    Q_INVOKABLE void setText(QString text);
    // True when this application owns the clipboard's content.
    Q_INVOKABLE bool hasText();
    Q_INVOKABLE QString text();

private:
    QClipboard* m_clipboard;
};
