// A few sample files and folders for demos (--sample).
#pragma once

#include <filesystem>

namespace sim {

void writeSampleFiles(const std::filesystem::path& root, int deviceIndex);
// The demo device's extra storage: a second disk ("/.disk2"), a second Samba
// share, an SD card, and folders of 130 and 10,000 entries for paging.
void writeDemoStorage(const std::filesystem::path& root);

} // namespace sim
