#pragma once

// Starts and stops the test device server for a test.
class DeviceSimFixture {
public:
    bool start();
    void stop();
};
