/*
 * Reads the per-label results of a deletion into a list.
 */
#include "deletelabelresp.h"

#include "jsonreader.h"

#include <ostream>

bool DeleteLabelResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    // The reader handed in stands for one list entry, so both keys are looked up inside that
    // entry, not in the outer object.
    in.readEach("deleteLabels", deleteLabels, [](JsonReader& e) {
        return LabelResult(e.toInt64("labelId"), e.toInt("isDelete"));
    });
    return in.ok();
}

std::ostream& operator<<(std::ostream& out, const DeleteLabelResp&)
{
    return out;
}
