#pragma once

// Registers the resources compiled into the core library (QML, pictures,
// translations). Needed once per process because the library is linked statically.
void zrInitResources();
