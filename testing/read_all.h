// Reading back what a test's run left: a whole file, or what a descriptor gives until it closes.
#pragma once

#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace rasterlab {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Reads fd until its end, or until it has been silent for quietMs.
inline std::string ReadUntilQuiet(int fd, int quietMs) {
    std::string all;
    char buffer[65536];
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, quietMs) == 1) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        all.append(buffer, static_cast<size_t>(n));
    }
    return all;
}

}  // namespace rasterlab
