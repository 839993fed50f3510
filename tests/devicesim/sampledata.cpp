#include "sampledata.h"

#include "handlers.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace sim {

namespace {

void writeFile(const std::filesystem::path& path, const std::string& data)
{
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
}

// A 2x2 PNG drawn here: red, green, blue and white pixels.
std::string tinyPng()
{
    static const unsigned char png[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
        0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd, 0xd4, 0x9a,
        0x73, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xc0,
        0x00, 0xc2, 0x0c, 0xff, 0x81, 0x00, 0x00, 0x1f, 0xee, 0x05, 0xfb, 0x0b, 0xd9, 0x68, 0x8b, 0x00,
        0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char*>(png), sizeof png);
}

} // namespace

void writeSampleFiles(const std::filesystem::path& root, int deviceIndex)
{
    const std::string n = std::to_string(deviceIndex + 1);
    writeFile(root / "Documents" / "readme.txt", "Sample device " + n + ".\nFiles here live in a real folder.\n");
    writeFile(root / "Documents" / "notes.md", "# Notes\n\n- shopping\n- holidays\n");
    writeFile(root / "Documents" / "Reports" / "2023.csv", "month,amount\njan,10\nfeb,12\n");
    writeFile(root / "Pictures" / "pixels.png", tinyPng());
    std::string pattern;
    pattern.reserve(3 << 20);
    for (int i = 0; i < (3 << 20); ++i)
        pattern += char('a' + i % 26);
    writeFile(root / "Videos" / "large-sample.bin", pattern);
    std::error_code ec;
    std::filesystem::create_directories(root / "Music", ec);
    writeFile(root / "hello.txt", "Hello from device " + n + "\n");
    // Pictures to browse and preview, and attached storage to copy to and from.
    const char* pictures[] = {"Sunset.jpg", "Lake.jpg", "Dusk.jpg", "Meadow.jpg", "Harbour.jpg", "Hills.jpg"};
    for (int i = 0; i < 6; ++i)
        writeSamplePicture(root / "Pictures" / "Holiday" / pictures[i], i + deviceIndex, 1600, 1200);
    writeSamplePicture(root / "Pictures" / "Family.jpg", 7 + deviceIndex, 1200, 1600);
    writeSamplePicture(root / "storage" / "usb" / "DCIM" / "IMG_0001.jpg", 3, 1600, 1200);
    writeFile(root / "storage" / "usb" / "notes.txt", "On the USB disk.\n");
    writeFile(root / "storage" / "samba" / "Shared" / "plan.md", "# Plan\n");
    if (deviceIndex == 0)
        writeDemoStorage(root);
}

void writeDemoStorage(const std::filesystem::path& root)
{
    // A second disk, a second Samba share and an SD card beside the USB disk.
    writeFile(root / ".disk2" / "Backups" / "phone-2023.tar", std::string(4096, 'b'));
    writeFile(root / ".disk2" / "Archive" / "letters.txt", "Old letters.\n");
    writeSamplePicture(root / "storage" / "samba2" / "Albums" / "Garden.jpg", 11, 1600, 1200);
    writeFile(root / "storage" / "samba2" / "playlist.m3u", "#EXTM3U\n");
    writeFile(root / "storage" / "sd" / "DCIM" / "clip-notes.txt", "On the SD card.\n");
    // Folders for paging: two pages and a bit, and a long one. The entries are
    // of no media or document kind, so the kind lists stay short.
    const struct {
        const char* folder;
        int count;
    } paging[] = {{"130 entries", 130}, {"10000 entries", 10000}};
    for (const auto& p : paging) {
        for (int i = 1; i <= p.count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "entry-%05d.dat", i);
            writeFile(root / "Paging" / p.folder / name, std::to_string(i) + "\n");
        }
    }
}

} // namespace sim
