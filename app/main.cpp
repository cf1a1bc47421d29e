#include "app/CommandLine.h"
#include "app/Program.h"

#include <cstdio>

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "mindloom: %s\n%s", error.c_str(), Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(Usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("Mindloom %s\n", MINDLOOM_VERSION);
        return 0;
    }
    Program program(std::move(options));
    return program.Run();
}
