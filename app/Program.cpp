#include "app/Program.h"

#include "app/FrameLog.h"
#include "app/Report.h"
#include "app/Scenario.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonData.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonPrefetch.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Renderer.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/audio/AudioDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/FolderLock.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <malloc.h>

namespace fs = std::filesystem;

namespace {
constexpr double kHeadlessStep = 1.0 / 60.0;
constexpr double kStartLevelPatience = 20.0; // seconds of frames to wait for the game to be ready

std::optional<eng::Vec2> CameraWorldToScreen(eng::Vec2 w) {
    eng::Camera* cam = eng::Camera::Main();
    if (!cam)
        return std::nullopt;
    eng::Vec3 s = cam->WorldToScreenPoint(eng::Vec3(w, 0));
    return eng::Vec2{s.x, s.y};
}

/// World objects: the centre of what they draw, else their position.
std::optional<eng::Vec2> WorldObjectOnScreen(eng::GameObject* o) {
    eng::Vec2 world = o->transform.Position().xy();
    // A width or height above zero is enough, so a flat line still counts as drawn. With both at
    // zero the bounds say nothing and the object's position stands.
    if (auto* r = o->GetComponent<eng::Renderer>()) {
        eng::Rect b = r->WorldBounds();
        if (b.w > 0 || b.h > 0)
            world = b.Center();
    }
    return CameraWorldToScreen(world);
}
} // namespace

Program::Program(Options options) : options_(std::move(options)) {}

Program::~Program() {
    eng::JsonPrefetch::Stop(); // a short run can end while the worker still reads
    eng::World::Get().Clear();
    eng::Resources::ClearCache();
}

int Program::Run() {
    // An early status bypasses End as well, so such a run writes neither the --screenshot nor the
    // --report file.
    if (std::optional<int> early = Begin())
        return *early;
    return eng::FrameLoop::Run([this] { return Step(); }, [this] { return End(); });
}

std::optional<int> Program::Begin() {
#ifdef M_MMAP_THRESHOLD
    // Pictures of every size come and go with each level; glibc's moving mmap threshold would
    // move such buffers into the heap, where the holes they leave keep growing the process.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    std::string data = options_.dataDir.empty() ? eng::Paths::DefaultDataFolder() : options_.dataDir;
    if (!eng::Paths::EnsureFolder(data)) {
        std::fprintf(stderr, "mindloom: cannot use the data folder %s\n", data.c_str());
        return 1;
    }
    // Validation takes no lock and so does not stop for a game that holds the folder.
    if (!options_.validate) {
        // Two games on one folder would each save over the other's progress.
        lock_ = std::make_unique<eng::FolderLock>(data);
        if (lock_->status() == eng::FolderLock::Status::Busy) {
            std::fprintf(stderr, "mindloom: another Mindloom is already running on %s\n", data.c_str());
            return 1;
        }
        if (!lock_->locked()) {
            std::fprintf(stderr, "mindloom: cannot lock the data folder %s\n", data.c_str());
            return 1;
        }
    }
    eng::Application::CatchStopSignals();
    eng::Application::SetPersistentDataPath(data);
    eng::Application::SetHeadless(options_.headless);
    eng::Application::SetOffline(options_.offline);
    eng::Application::SetOnline(options_.online);
    eng::Log::SetFile(data + "/log.txt");
    if (options_.headless)
        eng::Log::SetMinLevel(eng::LogLevel::Warning);
    // Seeding comes before the scene loads, so draws made during loading repeat too. As seed is
    // optional, --seed 0 counts as a given seed and does not fall back to the clock.
    eng::Random::Seed(
        options_.seed ? *options_.seed
                      : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    if (options_.validate) {
        eng::Application::SetHeadless(true); // checks need no window or sound device
        return Validate();
    }

    // The script is parsed in full before Start, so a malformed one ends with status 2 without a
    // window being opened.
    if (!options_.scenario.empty()) {
        std::string error;
        scenario_ = Scenario::Load(options_.scenario, error);
        if (!scenario_) {
            std::fprintf(stderr, "mindloom: malformed scenario: %s\n", error.c_str());
            return 2;
        }
    }
    if (!Start())
        return 1;

    // Both callbacks reach the platform and renderer through this, so the Program must stay where
    // it is as long as frames run.
    host_.inject = [this](const eng::InputEvent& e) { platform_->Inject(e); };
    host_.screenshot = [this](const std::string& f) { return Screenshot(f); };
    // Level 0 means that none was asked for, so Step has nothing to start.
    levelStarted_ = options_.level == 0;
    // Where the host paces a drawn run, a scenario still needs the same frames as a headless one.
    fixedStep_ = options_.headless || (scenario_ && eng::FrameLoop::PacedByHost());
    // The clock is read after the start scene has loaded; otherwise the first frame would count
    // the loading time as game time.
    last_ = platform_->Seconds();
    return std::nullopt;
}

bool Program::Step() {
    int64_t frameStart = frameLog_.Enabled() ? FrameLog::Now() : 0;
    int startsLevel = scenario_ ? scenario_->PendingStartLevel() : 0;
    if (scenario_) {
        Scenario::Status s = scenario_->Tick(host_);
        if (s == Scenario::Status::Failed) {
            std::fprintf(stderr, "mindloom: scenario %s failed: %s\n", options_.scenario.c_str(),
                         scenario_->Failure().c_str());
            status_ = 1;
            return false;
        }
        if (s == Scenario::Status::Passed)
            return false;
    }
    if (eng::Application::StopSignal()) {
        status_ = 128 + eng::Application::StopSignal();
        return false;
    }
    platform_->PollEvents(events_);
    bool quit = false;
    for (auto& e : events_) {
        quit = quit || e.type == eng::InputEvent::Type::Quit;
        LifeCycle(e.type);
    }
    if (quit)
        return false;
    if (background_ && !options_.headless) {
        // Minimised: no frames, no sound, as for an app in the background; only the OS's
        // events are waited for.
        if (!eng::FrameLoop::PacedByHost())
            eng::Platform::Sleep(0.05);
        last_ = platform_->Seconds();
        return true;
    }
    eng::Input::BeginFrame(events_);

    double now = platform_->Seconds();
    double dt = fixedStep_ ? kHeadlessStep : std::min(0.1, now - last_);
    last_ = now;
    Frame(static_cast<float>(dt));
    ++frame_;
    if (frameLog_.Enabled()) {
        int64_t end = FrameLog::Now();
        frameLog_.Frame(end - frameStart, startsLevel);
        if (auto home = eng::Automation::Fact("home"); home && *home == true)
            frameLog_.Home(end);
    }
    if (!options_.headless && eng::Time::targetFrameRate > 0 && !eng::FrameLoop::PacedByHost() &&
        !eng::SceneManager::IsLoading() && eng::RenderSystem::Get().LastFrameShown()) {
        // Vsync usually paces us; without it, sleep off the rest of the frame. While a scene comes
        // in, or while frames are held back from the screen, the next frame starts at once: the
        // player waits for what is shown next, not for the pacing.
        double spare = 1.0 / eng::Time::targetFrameRate - (platform_->Seconds() - now);
        if (spare > 0.001)
            eng::Platform::Sleep(spare);
    }

    if (!levelStarted_) {
        if (eng::Automation::HasAction("startLevel") && eng::Automation::Run("startLevel", options_.level)) {
            levelStarted_ = true;
        } else if (eng::Time::unscaledTime > kStartLevelPatience) {
            eng::Log::Error("--level ", options_.level, ": the game did not become ready to start a level");
            levelStarted_ = true;
        }
    }
    return !((options_.frames > 0 && frame_ >= options_.frames) || eng::Application::QuitRequested());
}

int Program::End() {
    // A failed screenshot turns status 0 into 1 but leaves an earlier status such as 143 alone. It
    // is taken before the report, so its logged error can still appear there.
    if (!options_.screenshot.empty() && !Screenshot(options_.screenshot))
        status_ = status_ ? status_ : 1;
    if (!options_.report.empty())
        WriteReport(options_.report);
    return status_;
}

bool Program::Start() {
    eng::PlatformOptions po;
    // The start scene and the main scene it loads are read while the window and renderer start.
    if (options_.scene.empty())
        po.connected = [] { eng::JsonPrefetch::Start({"scenes/Loading.json", "scenes/Mindloom.json"}); };
    po.headless = options_.headless;
    po.width = options_.width;
    po.height = options_.height;
    po.fullscreen = options_.fullscreen;
    platform_ = eng::Platform::Create(po);
    if (!platform_) {
        const std::string& why = eng::Platform::StartError();
        std::fprintf(stderr, "mindloom: could not start the display%s%s\n", why.empty() ? "" : ": ",
                     why.c_str());
        return false;
    }
    frameLog_.Display(FrameLog::Now());
    if (!options_.headless)
        eng::AudioDevice::Instance().OpenInBackground(); // the first sound waits for it
    eng::RenderSystem::Get().SetDevice(&platform_->Device());
    eng::RenderSystem::Get().drawEveryFrame = !options_.headless;
    if (!options_.headless) {
        // While a scene comes in (read in one frame, let in at the end of the next) the screen
        // keeps its last frame: drawing it again only waits for the display's refresh and holds
        // the new scene back. Decided just before drawing, since a load may begin in this frame.
        eng::Engine::Get().AddHook(
            eng::Engine::Phase::Render,
            [] { eng::RenderSystem::Get().drawEveryFrame = !eng::SceneManager::IsPending(); }, -1);
    }
    eng::Automation::SetWorldToScreen(CameraWorldToScreen);
    eng::Automation::AddScreenLocator(WorldObjectOnScreen);
    if (!options_.lang.empty() && !eng::Automation::Run("setLanguage", options_.lang))
        eng::Automation::SetFact("requestedLanguage",
                                 [l = options_.lang] { return eng::Automation::Json(l); });

    std::string probe;
    std::string start = !options_.scene.empty()                                  ? options_.scene
                        : eng::Resources::ReadText("scenes/Loading.json", probe) ? "Loading"
                                                                                 : "Sandbox";
    if (!eng::SceneManager::LoadScene(start)) {
        std::fprintf(stderr, "mindloom: the start scene %s cannot be loaded\n", start.c_str());
        return false;
    }
    return true;
}

// background_ makes Pause and Resume come in pairs: a second Background, or a Foreground without a
// Background before it, does nothing. Focus events are passed on each time, as no state is kept
// for them.
void Program::LifeCycle(eng::InputEvent::Type type) {
    using T = eng::InputEvent::Type;
    eng::World& world = eng::World::Get();
    switch (type) {
    case T::Background:
        if (background_)
            return;
        background_ = true;
        eng::AudioDevice::Instance().SetSuspended(true);
        world.CallAll(eng::World::Call::Pause);
        return;
    case T::Foreground:
        if (!background_)
            return;
        background_ = false;
        eng::AudioDevice::Instance().SetSuspended(false);
        world.CallAll(eng::World::Call::Resume);
        return;
    case T::FocusLost:
        world.CallAll(eng::World::Call::FocusLost);
        return;
    case T::FocusGained:
        world.CallAll(eng::World::Call::FocusGained);
        return;
    default:
        return;
    }
}

void Program::Frame(float dt) {
    // The render phase draws windowed frames; headless runs draw only for screenshots.
    eng::Engine::Get().Step(dt);
}

bool Program::Screenshot(const std::string& file) {
    bool written = false;
    // DrawFrame draws once more without stepping the engine, so the game does not advance for the
    // picture. The callback refers to a local variable and must therefore have run by the time
    // this method returns; if it has not run, written is still false and the shot counts as
    // failed.
    eng::RenderSystem::Get().RequestScreenshot(file, [&](bool ok) { written = ok; });
    eng::RenderSystem::Get().DrawFrame();
    if (!written)
        eng::Log::Error("could not write the screenshot ", file);
    return written;
}

// Loads each asset with the loader that fits its folder and ignores most results, because problems
// are counted from the error log at the end. An error logged before this point therefore counts
// too.
int Program::Validate() {
    const std::string root = eng::Resources::Root();
    int checked = 0;
    std::error_code ec;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file())
            files.push_back(it->path());
    // Directory order is not specified, so sorting gives the messages the same order on each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        std::string rel = fs::relative(p, root).generic_string();
        std::string ext = p.extension().string();
        // The loaders take names without the extension: scenes/Loading.json becomes
        // scenes/Loading, and the scene check below also drops the 7 characters of scenes/ to get
        // Loading.
        std::string stem = rel.substr(0, rel.size() - ext.size());
        ++checked;
        if (ext == ".wav") {
            if (!eng::AudioClip::Load(stem.substr(0, stem.size())))
                eng::Log::Error(rel, ": not a playable sound");
        } else if (ext != ".json") {
            // Takes back the count above, so files that are neither .wav nor .json are not
            // reported as checked.
            --checked;
        } else if (rel.rfind("scenes/", 0) == 0) {
            eng::SceneManager::Validate(stem.substr(7));
        } else if (rel.rfind("anim/", 0) == 0) {
            // Controllers have states; everything else there is a clip.
            std::string text;
            eng::Json j;
            if (eng::Resources::ReadText(rel, text) && eng::ParseJson(text, rel, j)) {
                if (j.is_object() && j.contains("states"))
                    eng::AnimatorController::Load(stem);
                else
                    eng::AnimationClip::Load(stem);
            }
        } else if (rel.rfind("skeletons/", 0) == 0) {
            eng::SkeletonData::Load(stem);
        } else if (rel.rfind("locale/", 0) == 0 || rel == "settings.json") {
            std::string text;
            eng::Json j;
            if (eng::Resources::ReadText(rel, text) && eng::ParseJson(text, rel, j) && !j.is_object())
                eng::Log::Error(rel, ": /: expected an object");
        } else {
            // JSON outside the folders named above is loaded as an object template, so a new
            // folder with another format needs its own branch before this one.
            eng::Resources::LoadTemplate(stem);
        }
    }
    size_t errors = eng::Log::Errors().size();
    std::printf("checked %d assets: %zu error%s\n", checked, errors, errors == 1 ? "" : "s");
    return errors ? 1 : 0;
}
