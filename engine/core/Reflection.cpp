/*
 * Checks JSON field values at load time and turns them into setters that can run at every
 * instantiation without the JSON. LoadContext carries what the checks share: the path being read,
 * the error count, the node tree and the stack of templates being compiled. A codec's Compile
 * reports a bad value through LoadContext::Error and returns false. Object references are captured
 * as node indexes, since the objects do not exist until an InstantiateContext supplies them.
 */
#include "engine/core/Reflection.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace eng {

bool ParseJson(const std::string& text, const std::string& file, Json& out) {
    std::string error;
    if (ParseJsonText(text, out, &error))
        return true;
    Log::Error(file, ": not valid JSON (", error, ")");
    return false;
}

// Only counts and logs: nothing is thrown, so the caller must still return false to keep the value
// from being used.
void LoadContext::Error(const std::string& message) {
    ++errors;
    Log::Error(file, ": ", JsonPath(), ": ", message);
}

std::string LoadContext::JsonPath() const {
    if (path_.empty())
        return "/";
    std::string p;
    for (auto& s : path_)
        p += "/" + s;
    return p;
}

// Walks down from the local root one name at a time and returns an index relative to base: with
// base 3 and a match at absolute 5 the answer is 2, which InstantiateContext::Node later adds to
// its own base. Empty parts and "." stay on the current node, so "a//b" equals "a/b"; ".." has no
// special meaning and is looked up as a name.
int LoadContext::ResolveNode(const std::string& path) const {
    int cur = base;
    if (cur < 0 || cur >= static_cast<int>(nodes.size()))
        return -1;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        int found = -1;
        // Preorder puts children after their parent, so the scan can start at cur + 1; among
        // siblings of the same name the first wins.
        for (int i = cur + 1; i < static_cast<int>(nodes.size()); ++i)
            if (nodes[i].parent == cur && nodes[i].name == part) {
                found = i;
                break;
            }
        if (found < 0)
            return -1;
        cur = found;
    }
    return cur - base;
}

std::shared_ptr<Template> LoadContext::LoadNested(const std::string& resourcePath) {
    // Must come before the load: with "a" nesting "b" nesting "a", the stack holds both when "a"
    // is asked for again, and without this test the loads would recurse without end.
    if (std::find(loadingStack.begin(), loadingStack.end(), resourcePath) != loadingStack.end()) {
        Error("template \"" + resourcePath + "\" nests itself");
        return nullptr;
    }
    auto t = Resources::LoadTemplate(resourcePath, loadingStack);
    if (!t)
        Error("cannot load template \"" + resourcePath + "\"");
    return t;
}

bool NodeHasType(const LoadContext& ctx, int relative, const ComponentType* type) {
    int i = ctx.base + relative;
    if (i < 0 || i >= static_cast<int>(ctx.nodes.size()))
        return false;
    for (const ComponentType* t : ctx.nodes[i].types)
        if (t && t->IsA(type))
            return true;
    return false;
}

bool ReadFloat(const Json& j, LoadContext& ctx, double& v) {
    if (!j.is_number()) {
        ctx.Error("expected a number");
        return false;
    }
    v = j.get<double>();
    if (!std::isfinite(v)) {
        ctx.Error("expected a finite number");
        return false;
    }
    return true;
}

// Writes only as many floats as the array has, so a caller with min below max must preset the
// rest: [1, 2] read as a Vec3 keeps z at 0.
bool ReadNumbers(const Json& j, LoadContext& ctx, size_t min, size_t max, float* out) {
    if (!j.is_array() || j.size() < min || j.size() > max) {
        ctx.Error("expected an array of " + std::to_string(min) +
                  (min == max ? "" : " to " + std::to_string(max)) + " numbers");
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        double d = 0;
        LoadContext::Scope s(ctx, std::to_string(i));
        if (!ReadFloat(j[i], ctx, d))
            return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

bool FieldCodec<Vec2>::Compile(const Json& j, LoadContext& ctx, Setter<Vec2>& out) {
    float v[2];
    if (!ReadNumbers(j, ctx, 2, 2, v))
        return false;
    Vec2 r{v[0], v[1]};
    out = [r](Vec2& d, const InstantiateContext&) { d = r; };
    return true;
}

bool FieldCodec<Vec3>::Compile(const Json& j, LoadContext& ctx, Setter<Vec3>& out) {
    float v[3] = {0, 0, 0};
    if (!ReadNumbers(j, ctx, 2, 3, v))
        return false;
    Vec3 r{v[0], v[1], v[2]};
    out = [r](Vec3& d, const InstantiateContext&) { d = r; };
    return true;
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

bool FieldCodec<Color>::Compile(const Json& j, LoadContext& ctx, Setter<Color>& out) {
    Color c;
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // These two sizes guarantee whole digit pairs, so the loop below cannot read past the end.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
            ctx.Error("expected \"#rrggbb\" or \"#rrggbbaa\"");
            return false;
        }
        float ch[4] = {1, 1, 1, 1};
        // For "#ff8000" i runs from 0 to 2 and the green pair gives 8 * 16 + 0 = 128, about 0.502;
        // alpha keeps its preset 1 because 3 * 2 + 1 is not below 7.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0) {
                ctx.Error("bad hex colour");
                return false;
            }
            ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        c = {ch[0], ch[1], ch[2], ch[3]};
    } else {
        float v[4] = {1, 1, 1, 1};
        if (!ReadNumbers(j, ctx, 3, 4, v))
            return false;
        c = {v[0], v[1], v[2], v[3]};
    }
    out = [c](Color& d, const InstantiateContext&) { d = c; };
    return true;
}

bool FieldCodec<Ref<GameObject>>::Compile(const Json& j, LoadContext& ctx, Setter<Ref<GameObject>>& out) {
    if (j.is_null()) {
        out = [](Ref<GameObject>& d, const InstantiateContext&) { d.Reset(); };
        return true;
    }
    if (!j.is_string()) {
        ctx.Error("expected an object path or null");
        return false;
    }
    int node = ctx.ResolveNode(j.get<std::string>());
    if (node < 0) {
        ctx.Error("no object at path \"" + j.get<std::string>() + "\"");
        return false;
    }
    out = [node](Ref<GameObject>& d, const InstantiateContext& ic) { d.Reset(ic.Node(node)); };
    return true;
}

bool FieldCodec<std::shared_ptr<Template>>::Compile(const Json& j, LoadContext& ctx,
                                                    Setter<std::shared_ptr<Template>>& out) {
    if (j.is_null()) {
        out = [](std::shared_ptr<Template>& d, const InstantiateContext&) { d.reset(); };
        return true;
    }
    if (!j.is_string()) {
        ctx.Error("expected a template resource path or null");
        return false;
    }
    auto t = ctx.LoadNested(j.get<std::string>());
    if (!t)
        return false;
    // The setter's copy of the pointer keeps the nested template alive and gives every instance
    // the same compiled template.
    out = [t](std::shared_ptr<Template>& d, const InstantiateContext&) { d = t; };
    return true;
}

} // namespace eng
