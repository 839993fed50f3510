#include "sampledata_media.h"

#include <iostream>

namespace sim {

// The samples are made by scripts/make-media-fixtures.sh from ffmpeg's
// synthetic sources; the build names the folder that holds them.
void writeMediaSamples(const std::filesystem::path& root, int deviceIndex)
{
    (void)deviceIndex;
    const std::filesystem::path from(ZR_MEDIA_SAMPLES_DIR);
    const struct {
        const char* sample;
        const char* target;
    } files[] = {
        {"clip.mp4", "Videos/Test pattern.mp4"},
        {"song.mp3", "Music/Scale.mp3"},
    };
    for (const auto& f : files) {
        std::error_code ec;
        const std::filesystem::path target = root / f.target;
        std::filesystem::create_directories(target.parent_path(), ec);
        std::filesystem::copy_file(from / f.sample, target, std::filesystem::copy_options::overwrite_existing, ec);
        if (ec)
            std::cerr << "zr-devicesim: media sample " << f.sample << " not copied: " << ec.message() << "\n";
    }
}

} // namespace sim
