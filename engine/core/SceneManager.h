#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Template;

/// A scene switch in progress. progress reaches 0.9 when the scene is read and checked; with
/// allowSceneActivation false it holds there; once allowed, the switch happens at the end of a
/// frame and progress becomes 1 with isDone.
struct AsyncOperation {
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
    bool failed = false;
};

/// Scenes by name from assets/scenes/<name>.json: {"objects": [node, ...]} with nodes as in
/// templates. Loading a scene destroys every root not marked to survive scene loads.
class SceneManager {
public:
    /// Switches at the end of the current frame. False (logged) when the scene cannot be read.
    static bool LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static const std::string& ActiveSceneName();
    /// True while a scene switch is under way (read, held back or about to come in), and in the
    /// frame the new scene came in: its first frame follows at once.
    static bool IsLoading();
    /// A switch asked for whose scene has not come in yet.
    static bool IsPending();

    /// Checks a scene file without loading it (validator).
    static bool Validate(const std::string& name);
    /// Test and shutdown hook: forgets pending switches.
    static void Reset();

private:
    static bool Read(const std::string& name, std::vector<std::shared_ptr<Template>>& out);
    static void EnsureHook();
    static void Tick();
};

} // namespace eng
