// The baseline of the KORDAX benchmark: lists a directory and, for every regular file in it,
// opens the file, reads its first 512 bytes and closes it.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: readloop DIRECTORY\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    DIR* stream = opendir(argv[1]);
    if (!stream) return 1;
    long files = 0, bytes = 0;
    while (const dirent* entry = readdir(stream)) {
        if (entry->d_type != DT_REG) continue;
        const int fd = open((dir + entry->d_name).c_str(), O_RDONLY);
        if (fd < 0) continue;
        char block[512];
        const ssize_t n = read(fd, block, sizeof block);
        if (n > 0) bytes += n;
        close(fd);
        ++files;
    }
    closedir(stream);
    std::printf("%ld files, %ld bytes\n", files, bytes);
    return 0;
}
