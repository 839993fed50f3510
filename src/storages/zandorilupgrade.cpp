#include "zandorilupgrade.h"

ZandorilUpgrade::ZandorilUpgrade(QObject* parent)
    : QObject(parent)
{
}
