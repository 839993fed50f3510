/*
 * Builds one FileResult for each element of "deleteFiles", from its "isDelete" number.
 */
#include "usbdeletefileresp.h"

#include "jsonreader.h"

#include <ostream>

bool UsbDeleteFileResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.readEach("deleteFiles", deleteFiles, [](JsonReader& e) {
        // Read as 64 bits, then narrowed to the int passed on.
        return FileResult(static_cast<int>(e.toInt64("isDelete")));
    });
    return in.ok();
}

std::ostream& operator<<(std::ostream& out, const UsbDeleteFileResp&)
{
    return out;
}
