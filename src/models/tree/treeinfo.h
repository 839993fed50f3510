#pragma once

#include "types/zrfolderinfo.h"

#include <memory>
#include <vector>

// One folder row of the picker's tree. A row owns the rows of its fetched
// children, which stay cached while it is closed.
struct TreeInfo {
    enum Expand { Closed = 0, Open = 1, NoChildren = 2 };
    enum Edit { Plain = 0, Naming = 1, Creating = 2 };

    int level = 0;
    int expandState = Closed;
    int editType = Plain;
    bool selected = false;
    ZrFolderInfo folder;
    TreeInfo* parent = nullptr; // null for the root's direct children
    std::vector<std::unique_ptr<TreeInfo>> children;
};
