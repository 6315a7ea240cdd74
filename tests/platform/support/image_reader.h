// Reads an image file back with an independent reader (Python's PIL), so that tests check the
// files the program writes against a decoder that is not ours. The reader runs as its own process
// (posix_spawn with an argument vector, no shell) and prints the picture as text into a file next
// to the image. Tests skip when Python or PIL is missing.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

struct ReadImage {
    std::string format;  // PIL's name of the format: "BMP", "PNG"
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, rows top-down
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

namespace image_reader_detail {

inline constexpr const char* kScript =
    "import sys\n"
    "from PIL import Image\n"
    "im = Image.open(sys.argv[1])\n"
    "fmt = im.format\n"
    "im = im.convert('RGB')\n"
    "w, h = im.size\n"
    "with open(sys.argv[2], 'w') as out:\n"
    "    out.write('%s %d %d\\n' % (fmt, w, h))\n"
    "    for y in range(h):\n"
    "        out.write(' '.join('%02x%02x%02x' % im.getpixel((x, y)) for x in range(w)) + '\\n')\n";

inline int run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace image_reader_detail

// The first Python that has PIL: the system's (where the Debian package puts PIL), else the one
// on PATH; empty when none has it.
inline const std::string& pil_python() {
    static const std::string python = [] {
        for (const char* candidate : {"/usr/bin/python3", "python3"})
            if (image_reader_detail::run({candidate, "-c", "import PIL.Image"}) == 0) return std::string(candidate);
        return std::string();
    }();
    return python;
}

// True when a Python with PIL can be run.
inline bool image_reader_available() { return !pil_python().empty(); }

// The picture of the file as PIL reads it; empty when PIL refuses the file.
inline std::optional<ReadImage> read_image_with_pil(const std::string& path) {
    const std::string text_path = path + ".pixels.txt";
    if (!image_reader_available() ||
        image_reader_detail::run({pil_python(), "-c", image_reader_detail::kScript, path, text_path}) != 0)
        return std::nullopt;
    std::ifstream in(text_path);
    ReadImage image;
    if (!(in >> image.format >> image.width >> image.height)) return std::nullopt;
    std::string hex;
    while (in >> hex) image.pixels.push_back(static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16)));
    in.close();
    std::remove(text_path.c_str());
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return std::nullopt;
    return image;
}
