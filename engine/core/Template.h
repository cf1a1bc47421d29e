#pragma once

#include "engine/core/Reflection.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

/// A compiled object tree read from JSON: levels, panels, pages, pooled objects and scenes.
///
/// Node keys: "name", "active", "layer" (name or number), "position" [x, y(, z)], "rotation"
/// (degrees), "scale" ([x, y] or one number), "components" (objects with "type", optional
/// "enabled" and the class's fields), "children", and "comment" (ignored). A node
/// {"template": "resource/path", ...} nests another template; it may override name, active,
/// layer, position, rotation and scale of the nested root. References inside a template are paths
/// relative to its root ("." is the root).
/// Everything is checked when compiled; a template with any error is not made at all.
class Template {
public:
    /// Compiles `root` read from `file` (used in error texts). Null on any error (each one logged).
    static std::shared_ptr<Template> Compile(const Json& root, const std::string& file);
    /// Parses and compiles text; a JSON syntax error is logged with its byte position.
    static std::shared_ptr<Template> Parse(const std::string& text, const std::string& file);
    static std::shared_ptr<Template> Compile(const Json& root, LoadContext& parentCtx);
    /// The same, keeping `root` itself rather than a copy of it.
    static std::shared_ptr<Template> Compile(Json&& root, LoadContext& parentCtx);

    /// Builds a fresh instance under `parent` (a scene root when null). The root keeps the template's
    /// local pose; Awake/OnEnable run once the whole instance is assembled, if it is active.
    GameObject* Instantiate(GameObject* parent = nullptr) const;

    const std::string& File() const { return file_; }
    const std::string& RootName() const { return nodes_.front().name; }
    size_t NodeCount() const { return nodes_.size(); }
    /// The JSON it was compiled from (read-only facts such as a root component's id field).
    const Json& Source() const { return source_; }
    /// The first component entry of the root whose type is `type` or derives from it, or null.
    const Json* RootComponentSource(const ComponentType* type) const;

private:
    struct CompiledComponent {
        const ComponentType* type = nullptr;
        bool enabled = true;
        /// Shared by every template that nests this one: compiled once, never changed.
        std::shared_ptr<const std::vector<Applier<Component>>> appliers;
    };
    struct Node {
        std::string name;
        bool active = true;
        int layer = 0;
        Vec3 position{};
        float rotation = 0;
        Vec2 scale{1, 1};
        int parent = -1;
        int base = 0; ///< index of the template-local root its references are relative to
        std::vector<CompiledComponent> components;
    };
    bool Build(const Json& j, int parent, LoadContext& ctx);
    bool CompileComponents(const Json& j, int index, LoadContext& ctx);

    std::string file_;
    Json source_;
    std::vector<Node> nodes_;
};

} // namespace eng
