#include "usbdeletefileresp.h"

#include "jsonreader.h"

#include <ostream>

bool UsbDeleteFileResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.forEach("deleteFiles", [this](JsonReader& e) {
        deleteFiles.append(FileResult(static_cast<int>(e.toInt64("isDelete"))));
    });
    return in.ok();
}

std::ostream& operator<<(std::ostream& out, const UsbDeleteFileResp&)
{
    return out;
}
