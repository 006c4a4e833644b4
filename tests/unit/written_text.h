#pragma once

#include <cstdio>
#include <string>

// What `write` puts into a file, as a string, for tests of the sections that write to a FILE.
template <typename Write>
std::string written(Write write) {
    std::FILE* file = std::tmpfile();
    write(file);
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        text += static_cast<char>(c);
    }
    std::fclose(file);
    return text;
}
