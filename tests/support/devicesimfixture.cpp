#include "devicesimfixture.h"

bool DeviceSimFixture::start() { return false; }
void DeviceSimFixture::stop() {}
