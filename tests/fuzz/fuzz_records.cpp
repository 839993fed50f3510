// Feeds arbitrary bytes to every registered record reader. A reader must return,
// never throw or crash, whatever the reply holds.
#include "readerregistry.h"

#include <netsdk/req_proto.h>

#include <QtCore/QtGlobal>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&)
{
}

void feedAll(const Json::Value& value)
{
    for (const FuzzReader& r : ReaderRegistry::all())
        r.read(value);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Json::Value root;
    sdk::cores::protocol::proto::json_from_string(text, root); // null when not JSON
    feedAll(root);
    // Fixture files hold the reply under "reply"."data" and the request under
    // "request"; members one level down reach the readers too.
    if (root.isObject()) {
        for (const Json::Value& member : root) {
            feedAll(member);
            if (member.isObject() && member.isMember("data"))
                feedAll(member["data"]);
        }
    }
    return 0;
}
