// hold_mapped FILE: maps FILE as a loader maps a plug-in, prints "mapped", waits until its standard
// input ends, then checks that the mapping still holds the bytes it held at first. Exits 0 when
// it does, 1 when they changed; a file cut short under the mapping ends it with SIGBUS.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hold_mapped FILE\n");
        return 2;
    }
    const int fd = ::open(argv[1], O_RDONLY);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || info.st_size == 0) {
        std::perror(argv[1]);
        return 2;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED) {
        std::perror("mmap");
        return 2;
    }
    const auto* bytes = static_cast<const char*>(mapped);
    const std::vector<char> first(bytes, bytes + size);
    std::printf("mapped\n");
    std::fflush(stdout);
    char ignored[256];
    while (::read(STDIN_FILENO, ignored, sizeof(ignored)) > 0) {
    }
    const bool same = std::memcmp(first.data(), bytes, size) == 0;
    std::printf(same ? "unchanged\n" : "changed under the mapping\n");
    return same ? 0 : 1;
}
