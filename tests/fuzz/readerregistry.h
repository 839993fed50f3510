#pragma once

#include <json/value.h>

#include <initializer_list>
#include <vector>

// One reply or request reader under fuzzing.
struct FuzzReader {
    const char* name;
    void (*read)(const Json::Value& value);
};

// Readers register themselves from their own readers_*.cpp file:
//   static ReaderRegistry::Add group { { "DirPathResp", &fuzzRead<DirPathResp> }, ... };
class ReaderRegistry {
public:
    static std::vector<FuzzReader>& all();

    struct Add {
        Add(std::initializer_list<FuzzReader> readers);
    };
};

// Reads the value into a fresh record, then writes the record back, so that the
// writers of records that also write run on hostile contents too.
template <typename Record>
void fuzzRead(const Json::Value& value)
{
    Record record;
    record.from_json(value);
    Json::Value out;
    record.to_json(out);
}
