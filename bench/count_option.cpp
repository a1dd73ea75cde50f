/*
 * Removes every "--name=N" argument from argv in place, keeping the rest in order, and returns the
 * last N given.
 */
#include "count_option.h"

#include <cstring>
#include <string>

namespace velorina {

int takeCountOption(int& argc, char** argv, const char* option, int fallback) {
    int count = fallback;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], option, std::strlen(option)) == 0) {
            // Text after the prefix goes to std::stoi, which throws when no number starts it;
            // "--members=" alone throws.
            count = std::stoi(argv[i] + std::strlen(option));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return count;
}

}  // namespace velorina
