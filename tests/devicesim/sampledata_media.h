// Media samples for demos (--sample): a short video with sound and a song.
#pragma once

#include <filesystem>

namespace sim {

void writeMediaSamples(const std::filesystem::path& root, int deviceIndex);

} // namespace sim
