#pragma once

// What a session offers of its thumbnail cache.
class ThumbI {
public:
    virtual ~ThumbI() = default;
};
