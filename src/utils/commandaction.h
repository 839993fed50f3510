#pragma once

#include <QtCore/QString>

#include <string>

// What a device command or a cloud call does for the user, by the name of the
// action that sends it (a menu entry, a dialog, a list being loaded): what a
// failure without words says failed.
namespace CommandAction {

// The action's source text (context "CommandAction"), or null for a command
// that no action of the user's sends.
const char* of(const std::string& command);

// The action's name in the language of the moment; empty where there is none.
QString shown(const std::string& command);

} // namespace CommandAction
