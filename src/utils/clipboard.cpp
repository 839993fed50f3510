/*
 * Passes text between QML and the system clipboard, doing nothing when there is none.
 */
#include "clipboard.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

// Under a plain QCoreApplication the cast fails and the pointer stays null, which the methods
// check before use.
Clipboard::Clipboard(QObject* parent)
    : QObject(parent)
    , m_clipboard(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                                : nullptr)
{
}

void Clipboard::setText(QString text)
{
    if (m_clipboard)
        m_clipboard->setText(text, QClipboard::Clipboard);
}

bool Clipboard::hasText()
{
    return m_clipboard && m_clipboard->ownsClipboard();
}

QString Clipboard::text()
{
    return m_clipboard ? m_clipboard->text(QClipboard::Clipboard) : QString();
}
