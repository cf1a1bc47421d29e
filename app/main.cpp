/*
 * Runs a Program and returns its status as the exit code, unless the command line is malformed
 * (usage on stderr, exit code 2) or asks for help or the version.
 */
#include "app/CommandLine.h"
#include "app/Program.h"
#include "engine/platform/FrameLoop.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "mindloom: %s\n%s", error.c_str(), Usage());
        return 2;
    }
    // Help is tested before version, so giving both prints the usage alone.
    if (options.help) {
        std::fputs(Usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("Mindloom %s\n", MINDLOOM_VERSION);
        return 0;
    }
    auto program = std::make_unique<Program>(std::move(options));
    int status = program->Run();
    if (status == eng::FrameLoop::kStillRunning) {
        // The browser calls the frames from now on: the program lives on after main.
        (void)program.release();
        return 0;
    }
    return status;
}
