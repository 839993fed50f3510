// A few sample files and folders for demos (--sample).
#pragma once

#include <filesystem>

namespace sim {

void writeSampleFiles(const std::filesystem::path& root, int deviceIndex);

} // namespace sim
