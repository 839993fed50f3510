// Lists over the whole device (pictures by date, documents by type, searches)
// from one walk of the device folder, kept between requests: a client that
// pages through thousands of pictures must not make the server walk the whole
// device for every page. The walk is kept while every folder it saw is as it
// was (a file added, removed or renamed changes its folder's last change),
// its id table too, and the entries of the page about to be sent; a folder
// changed just before the walk, within a tick of the file system's clock,
// keeps nothing.
#pragma once

#include "devicefolder.h"
#include "filecatalog.h"

#include <functional>
#include <string>

namespace sim {

// The entries under the root (reserved folders left out) that keep tells,
// sorted by the column (sortEntries), with the entries first..first+count (the
// page about to be sent) as they are on disk. key names keep and the order;
// cacheable false for a list that hangs on more than the files (favourites),
// which is then taken anew from the kept walk.
Listing wholeDeviceList(SimDevice& dev, const std::string& key, bool cacheable,
    const std::function<bool(const FolderEntry&)>& keep, SortBy by, bool ascending, size_t first, size_t count);

} // namespace sim
