#pragma once

// Registers the value types that travel through queued signals, then the
// compiled QML types of the modules "Zandoril.Core", "Zandoril.Media",
// "Zandoril.Model" and "Zandoril.PaintItem" (all 1.0). Called once at start-up,
// before the main window is loaded; calling it again changes nothing.
void registerZandorilQmlTypes();

// Only the value types of queued signals; services call it so that they work
// without the QML side. Safe from any thread, once or many times.
void registerZandorilMetaTypes();
