/*
 * Emits one process-wide signal through an object made on first use.
 */
#include "languageswitch.h"

LanguageSwitch* LanguageSwitch::instance()
{
    static LanguageSwitch notice;
    return &notice;
}

void LanguageSwitch::announce()
{
    emit instance()->switched();
}
