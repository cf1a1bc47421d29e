#pragma once

#include "app/CommandLine.h"
#include "app/FrameLog.h"
#include "engine/platform/InputEvent.h"

#include <memory>

namespace eng {
class FolderLock;
class Platform;
} // namespace eng
class Scenario;

/// The running game: platform shell, start scene, frame loop, scenario and report.
class Program {
public:
    explicit Program(Options options);
    ~Program();
    /// Runs to the end; the process exit status (0 ok, 1 unmet expectation or failed validation,
    /// 2 malformed scenario).
    int Run();

private:
    bool Start();
    void Frame(float dt);
    /// Hands a life-cycle event to the game; the background stops frames and sound.
    void LifeCycle(eng::InputEvent::Type type);
    bool Screenshot(const std::string& file);
    int Validate();

    Options options_;
    std::unique_ptr<eng::FolderLock> lock_;
    std::unique_ptr<eng::Platform> platform_;
    std::unique_ptr<Scenario> scenario_;
    FrameLog frameLog_;
    bool background_ = false;
};
