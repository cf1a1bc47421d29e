#pragma once

#include "app/CommandLine.h"
#include "app/FrameLog.h"
#include "app/Scenario.h"
#include "engine/platform/InputEvent.h"

#include <memory>
#include <optional>
#include <vector>

namespace eng {
class FolderLock;
class Platform;
} // namespace eng

/// The running game: platform shell, start scene, frame loop, scenario and report.
class Program {
public:
    explicit Program(Options options);
    ~Program();
    /// Runs to the end; the process exit status (0 ok, 1 unmet expectation or failed validation,
    /// 2 malformed scenario). Where the host drives the frames (a browser) it returns
    /// eng::FrameLoop::kStillRunning at once and the frames go on; the program must then outlive
    /// the call.
    int Run();

private:
    /// Everything before the first frame; a status when the program ends before it.
    std::optional<int> Begin();
    /// One turn of the frame loop; false once the program is to end.
    bool Step();
    /// After the last frame: the final screenshot and report; the exit status.
    int End();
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
    ScenarioHost host_;
    int status_ = 0;
    long frame_ = 0;
    bool levelStarted_ = false;
    bool fixedStep_ = false; ///< frames of exactly 1/60 s whatever the clock says
    double last_ = 0;
    std::vector<eng::InputEvent> events_;
};
