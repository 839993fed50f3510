#include "macdockiconhandler.h"

namespace {
MacDockIconHandler* s_instance = nullptr;
}

MacDockIconHandler::MacDockIconHandler()
    : QObject(nullptr)
{
    setupDockClickHandler();
}

MacDockIconHandler* MacDockIconHandler::instance()
{
    if (!s_instance)
        s_instance = new MacDockIconHandler();
    return s_instance;
}

void MacDockIconHandler::cleanup()
{
    delete s_instance;
}

void MacDockIconHandler::setupDockClickHandler()
{
    // The delegate hooks need AppKit, which this platform does not have: Dock
    // clicks and quit requests never arrive here.
}

void ForceActivation()
{
}
