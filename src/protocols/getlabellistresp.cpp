/*
 * Reads the page counters and then the labels, building a fresh LabelInfo for each element.
 */
#include "getlabellistresp.h"

#include "jsonreader.h"

#include <ostream>

bool GetLabelListResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("labelNum", labelNum);
    in.read("totalPages", totalPages);
    in.read("pageNo", pageNo);
    // This key starts with a capital, unlike listPath in the file replies; JSON keys are
    // case-sensitive, so keep it as it is.
    in.readEach("Labels", list, [](JsonReader& e) {
        LabelInfo label;
        e.read("id", label.id);
        e.read("name", label.name);
        e.read("updateTime", label.updateTime);
        e.read("owner", label.owner);
        e.read("imgId", label.imgId);
        e.read("fileNum", label.fileNum);
        return label;
    });
    return in.ok();
}

std::ostream& operator<<(std::ostream& out, const GetLabelListResp&)
{
    return out;
}
