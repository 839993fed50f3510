#pragma once

#include "apibase.h"

// Answer of a link report: code and message only.
class DeviceShareReportResp : public APIBase {
public:
};

Q_DECLARE_METATYPE(DeviceShareReportResp)
