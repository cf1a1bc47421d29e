/*
 * Compiles a JSON tree of nodes into a flat list and builds game objects from that list as often
 * as asked. Build first lays out all nodes in preorder, so a parent's index is lower than its
 * children's, and then CompileComponents turns component fields into appliers, functions run on a
 * fresh component. Instantiate also works in two steps, making the objects and components before
 * running an applier, so a field can refer to a node that comes later. Nested templates are copied
 * into the list, and base records where each copy's own numbering starts.
 */
#include "engine/core/Template.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <optional>

namespace eng {

namespace {
constexpr int kMaxNodes = 20000;
constexpr int kMaxDepth = 64;

bool ReadNodePose(const Json& j, LoadContext& ctx, Vec3& pos, float& rot, Vec2& scale, bool& active,
                  int& layer) {
    // Absent keys leave the outputs alone, so the caller's values act as defaults; for a nested
    // template those are the inner root's pose. Reading goes on after an error so that several can
    // be reported together.
    bool ok = true;
    if (auto it = j.find("active"); it != j.end()) {
        LoadContext::Scope s(ctx, "active");
        if (it->is_boolean())
            active = it->get<bool>();
        else
            ctx.Error("expected true or false"), ok = false;
    }
    if (auto it = j.find("layer"); it != j.end()) {
        LoadContext::Scope s(ctx, "layer");
        if (it->is_string())
            layer = Layers::NameToLayer(it->get<std::string>());
        else if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32)
            layer = it->get<int>();
        else
            ctx.Error("expected a layer name or a number 0..31"), ok = false;
        if (layer < 0)
            layer = 0, ok = false;
    }
    if (auto it = j.find("position"); it != j.end()) {
        LoadContext::Scope s(ctx, "position");
        float v[3] = {0, 0, 0};
        if (ReadNumbers(*it, ctx, 2, 3, v))
            pos = {v[0], v[1], v[2]};
        else
            ok = false;
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        LoadContext::Scope s(ctx, "rotation");
        double d = 0;
        if (ReadFloat(*it, ctx, d))
            rot = static_cast<float>(d);
        else
            ok = false;
    }
    if (auto it = j.find("scale"); it != j.end()) {
        LoadContext::Scope s(ctx, "scale");
        if (it->is_number()) {
            double d = 0;
            if (ReadFloat(*it, ctx, d))
                scale = {static_cast<float>(d), static_cast<float>(d)};
            else
                ok = false;
        } else {
            float v[2] = {1, 1};
            if (ReadNumbers(*it, ctx, 2, 2, v))
                scale = {v[0], v[1]};
            else
                ok = false;
        }
    }
    return ok;
}

bool IsKnownNodeKey(const std::string& k, bool nested) {
    static const char* common[] = {"name", "active", "layer", "position", "rotation", "scale", "comment"};
    for (const char* c : common)
        if (k == c)
            return true;
    // A nested node cannot add components or children, so its shape is wholly that of the template
    // it names.
    if (nested)
        return k == "template";
    return k == "components" || k == "children";
}
} // namespace

std::shared_ptr<Template> Template::Parse(const std::string& text, const std::string& file) {
    Json j;
    if (!ParseJson(text, file, j))
        return nullptr;
    LoadContext ctx;
    ctx.file = file;
    ctx.loadingStack.push_back(file);
    return Compile(std::move(j), ctx);
}

std::shared_ptr<Template> Template::Compile(const Json& root, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    ctx.loadingStack.push_back(file);
    return Compile(root, ctx);
}

// The other overload moves the document into the template, so a caller that keeps its JSON pays
// for a copy here.
std::shared_ptr<Template> Template::Compile(const Json& root, LoadContext& ctx) {
    return Compile(Json(root), ctx);
}

std::shared_ptr<Template> Template::Compile(Json&& root, LoadContext& ctx) {
    auto t = std::shared_ptr<Template>(new Template());
    t->file_ = ctx.file;
    if (!root.is_object()) {
        ctx.Error("a template is one object node");
        return nullptr;
    }
    // Pass 1: the node tree (names, types, nested templates), so paths resolve in pass 2.
    if (!t->Build(root, -1, ctx) || ctx.errors > 0)
        return nullptr;
    // Moved only after Build has succeeded, since Build works with pointers into root through both
    // passes.
    t->source_ = std::move(root); // a file's JSON is kept, not copied
    return t;
}

bool Template::Build(const Json& root, int, LoadContext& ctx) {
    // Iterative preorder with explicit JSON paths, one frame per node.
    struct Item {
        const Json* json;
        int parent;
        std::string path;
        int depth;
    };
    // Nested copies stay out of this list, as their components were compiled when the inner
    // template was loaded.
    std::vector<std::pair<int, const Json*>> ownNodes; // nodes whose components we compile here
    std::vector<std::string> ownPaths;
    std::vector<Item> stack{{&root, -1, "", 0}};
    bool ok = true;
    while (!stack.empty()) {
        Item it = std::move(stack.back());
        stack.pop_back();
        const Json& j = *it.json;
        // The root has depth 0, so depth 64 still passes. Unlike the other errors here, this one
        // ends the build at once.
        if (static_cast<int>(nodes_.size()) >= kMaxNodes || it.depth > kMaxDepth) {
            ctx.Error("template too large or too deep");
            return false;
        }
        // Scope to this node's JSON path, as one segment: error texts read the same.
        std::optional<LoadContext::Scope> scope;
        if (!it.path.empty())
            scope.emplace(ctx, it.path.substr(1));
        if (!j.is_object()) {
            ctx.Error("expected an object node");
            ok = false;
            continue;
        }
        bool nested = j.contains("template");
        for (auto k = j.begin(); k != j.end(); ++k)
            if (!IsKnownNodeKey(k.key(), nested)) {
                LoadContext::Scope s(ctx, k.key());
                ctx.Error(nested ? "unknown key for a nested template" : "unknown key");
                ok = false;
            }
        Node n;
        if (auto nm = j.find("name"); nm != j.end()) {
            if (nm->is_string())
                n.name = nm->get<std::string>();
            else {
                LoadContext::Scope s(ctx, "name");
                ctx.Error("expected a string");
                ok = false;
            }
        }
        // The slot this node is about to take. nodes_ and ctx.nodes grow together, one entry each,
        // so with a fresh context an index means the same node in both.
        int index = static_cast<int>(nodes_.size());
        n.parent = it.parent;
        if (nested) {
            LoadContext::Scope s(ctx, "template");
            const Json& tp = j["template"];
            std::shared_ptr<Template> inner =
                tp.is_string() ? ctx.LoadNested(tp.get<std::string>()) : nullptr;
            if (!tp.is_string())
                ctx.Error("expected a resource path");
            if (!inner) {
                ok = false;
                continue;
            }
            // Copy the nested tree (its compiled fields are shared, not copied); its references stay
            // relative to its own root.
            for (size_t i = 0; i < inner->nodes_.size(); ++i) {
                Node copy = inner->nodes_[i];
                // An inner template of three nodes with parents -1, 0, 1, placed at index 5 under
                // node 2, gets parents 2, 5, 6. Bases shift by the same 5, so a template nested
                // deeper still counts from its own start.
                copy.parent = i == 0 ? it.parent : copy.parent + index;
                copy.base += index;
                if (i == 0 && !n.name.empty())
                    copy.name = n.name;
                // Filled in before the move below empties copy, so that pass 2 knows the nested
                // nodes too.
                LoadContext::NodeInfo info{copy.name, copy.parent, {}};
                for (auto& c : copy.components)
                    info.types.push_back(c.type);
                nodes_.push_back(std::move(copy));
                ctx.nodes.push_back(std::move(info));
            }
            // Keys written beside "template" override the inner root here, in this template's own
            // copy, so the cached inner template is unchanged.
            Node& r = nodes_[index];
            if (!ReadNodePose(j, ctx, r.position, r.rotation, r.scale, r.active, r.layer))
                ok = false;
            continue;
        }
        n.base = ctx.base;
        if (!ReadNodePose(j, ctx, n.position, n.rotation, n.scale, n.active, n.layer))
            ok = false;
        LoadContext::NodeInfo info{n.name, n.parent, {}};
        if (auto cs = j.find("components"); cs != j.end()) {
            LoadContext::Scope s(ctx, "components");
            if (!cs->is_array()) {
                ctx.Error("expected an array");
                ok = false;
            } else {
                for (size_t i = 0; i < cs->size(); ++i) {
                    LoadContext::Scope si(ctx, std::to_string(i));
                    const Json& c = (*cs)[i];
                    const ComponentType* type = nullptr;
                    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                        ctx.Error("a component needs a \"type\"");
                    } else if (!(type = TypeRegistry::Find(c["type"].get<std::string>()))) {
                        LoadContext::Scope st(ctx, "type");
                        ctx.Error("unknown component type \"" + c["type"].get<std::string>() + "\"");
                    } else if (!type->create) {
                        LoadContext::Scope st(ctx, "type");
                        ctx.Error("component type \"" + type->name + "\" is abstract");
                        type = nullptr;
                    }
                    // A null is pushed as well, keeping positions in types equal to positions in
                    // the components array.
                    info.types.push_back(type);
                    if (!type)
                        ok = false;
                }
            }
        }
        nodes_.push_back(std::move(n));
        ctx.nodes.push_back(info);
        ownNodes.push_back({index, &j});
        ownPaths.push_back(it.path);
        if (auto ch = j.find("children"); ch != j.end()) {
            if (!ch->is_array()) {
                LoadContext::Scope s(ctx, "children");
                ctx.Error("expected an array");
                ok = false;
            } else {
                // Pushed last to first because the stack gives them back reversed: with three
                // children, 2, 1, 0 go in, then 0 comes out and its whole subtree is done before
                // 1. This keeps nodes_ in preorder and siblings in written order.
                for (size_t i = ch->size(); i-- > 0;)
                    stack.push_back(
                        {&(*ch)[i], index, it.path + "/children/" + std::to_string(i), it.depth + 1});
            }
        }
    }
    // Pass 2 uses component types without checking them again, so it may run only when pass 1
    // found them valid.
    if (!ok)
        return false;
    // Pass 2: fields, with the whole tree known.
    for (size_t k = 0; k < ownNodes.size(); ++k) {
        std::vector<std::unique_ptr<LoadContext::Scope>> scopes;
        const std::string& p = ownPaths[k];
        // "/children/2/children/0" opens four scopes: children, 2, children and 0. Starting at 1
        // skips the leading slash; the root's path is empty and opens none.
        size_t start = 1;
        while (!p.empty() && start <= p.size()) {
            size_t end = p.find('/', start);
            if (end == std::string::npos)
                end = p.size();
            scopes.push_back(std::make_unique<LoadContext::Scope>(ctx, p.substr(start, end - start)));
            start = end + 1;
        }
        if (!CompileComponents(*ownNodes[k].second, ownNodes[k].first, ctx))
            ok = false;
    }
    return ok;
}

bool Template::CompileComponents(const Json& j, int index, LoadContext& ctx) {
    auto cs = j.find("components");
    if (cs == j.end())
        return true;
    LoadContext::Scope s(ctx, "components");
    bool ok = true;
    ctx.current = index;
    for (size_t i = 0; i < cs->size(); ++i) {
        LoadContext::Scope si(ctx, std::to_string(i));
        const Json& c = (*cs)[i];
        CompiledComponent cc;
        cc.type = TypeRegistry::Find(c["type"].get<std::string>());
        if (auto en = c.find("enabled"); en != c.end()) {
            if (en->is_boolean())
                cc.enabled = en->get<bool>();
            else {
                LoadContext::Scope se(ctx, "enabled");
                ctx.Error("expected true or false");
                ok = false;
            }
        }
        // Shared rather than owned, so nodes copied from a nested template point at the same
        // appliers instead of compiling them again.
        auto appliers = std::make_shared<std::vector<Applier<Component>>>();
        if (!cc.type->compile(c, ctx, *appliers))
            ok = false;
        cc.appliers = std::move(appliers);
        nodes_[index].components.push_back(std::move(cc));
    }
    return ok;
}

// Returns the first match in written order, and IsA lets a base type find a derived one. The
// pointer leads into source_ and lives only as long as the template. A root that is itself a
// nested template has no components key, so the answer is null.
const Json* Template::RootComponentSource(const ComponentType* type) const {
    auto cs = source_.find("components");
    if (cs == source_.end() || !cs->is_array())
        return nullptr;
    for (auto& c : *cs) {
        const ComponentType* t = TypeRegistry::Find(c.value("type", std::string()));
        if (t && t->IsA(type))
            return &c;
    }
    return nullptr;
}

GameObject* Template::Instantiate(GameObject* parent) const {
    if (nodes_.empty())
        return nullptr;
    InstantiateContext ic;
    ic.objects.resize(nodes_.size());
    // Holds each object until its parent, or for the root its final owner, has a reference; these
    // extra references go when the function returns.
    std::vector<std::shared_ptr<GameObject>> owned(nodes_.size());
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        auto o = std::make_shared<GameObject>(n.name);
        // The flag stays set until the fields are filled in and the tree is attached, and is
        // cleared on the whole tree before activation.
        o->constructing_ = true;
        o->activeSelf_ = n.active;
        o->layer = n.layer;
        o->transform.localPosition = n.position;
        o->transform.localRotation = n.rotation;
        o->transform.localScale = n.scale;
        if (n.parent >= 0) {
            o->parent_ = ic.objects[n.parent];
            ic.objects[n.parent]->children_.push_back(o);
        }
        ic.objects[i] = o.get();
        owned[i] = std::move(o);
        for (auto& cc : n.components) {
            auto c = cc.type->create();
            c->gameObject = ic.objects[i];
            c->type_ = cc.type;
            c->enabled_ = cc.enabled;
            ic.objects[i]->components_.push_back(std::move(c));
        }
    }
    for (size_t i = 0; i < nodes_.size(); ++i) {
        // References in a nested copy count from its own root: with base 5, a reference to node 2
        // means object 7.
        ic.base = nodes_[i].base;
        // Component k of the object matches compiled component k, because the loop above created
        // them in that same order.
        auto& comps = ic.objects[i]->components_;
        for (size_t k = 0; k < nodes_[i].components.size(); ++k)
            for (auto& a : *nodes_[i].components[k].appliers)
                a(*comps[k], ic);
    }
    GameObject* root = ic.objects[0];
    // A destroyed parent is treated like none at all, and the tree becomes a world root instead.
    if (parent && !parent->IsDestroyed()) {
        root->parent_ = parent;
        parent->children_.push_back(owned[0]);
    } else {
        World::Get().AddRoot(owned[0]);
    }
    for (GameObject* o : ic.objects)
        o->constructing_ = false;
    // An inactive root, or one under an inactive parent, is not activated here, so the caller may
    // get back a tree that is built but not yet active.
    if (root->ActiveInHierarchy())
        World::Get().ActivateTree(root);
    return root;
}

} // namespace eng
