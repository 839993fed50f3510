#pragma once

// What the page tests share: the device on the test server (ListTestKit), a
// thumbnail service over its session, the QML types and the English catalogue.

#include "listtestkit.h"

#include "storages/qmlregistration.h"
#include "storages/thumb/zandorilthumb.h"
#include "zrresources.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>

#include <memory>

class PageTestKit : public ListTestKit {
public:
    bool startPages()
    {
        zrInitResources();
        registerZandorilQmlTypes();
        if (!m_translator.load(QStringLiteral(":/i18n/zandoril_ui_en.qm")))
            return false;
        QCoreApplication::installTranslator(&m_translator);
        if (!start())
            return false;
        m_thumbs.reset(new ZandorilThumb());
        m_thumbs->init(&m_session, m_cache.path());
        m_thumbs->start();
        return true;
    }
    ZandorilThumb* thumbs() { return m_thumbs.get(); }
    // The thumbnails first: they go over the device's session.
    void end()
    {
        m_thumbs.reset();
        ListTestKit::end();
    }

private:
    QTemporaryDir m_cache;
    QTranslator m_translator;
    std::unique_ptr<ZandorilThumb> m_thumbs;
};
