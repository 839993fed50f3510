/*
 * Registers three resource sets once; Q_INIT_RESOURCE must expand outside any namespace, hence the
 * file-level wrapper functions.
 */
#include "zrresources.h"

#include <QtCore/QDir>

static void initQml() { Q_INIT_RESOURCE(qml); }
static void initI18n() { Q_INIT_RESOURCE(i18n); }
static void initPictures() { Q_INIT_RESOURCE(zr_pictures); }

void zrInitResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    initQml();
    initI18n();
    initPictures();
}
