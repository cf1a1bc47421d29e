/*
 * Guards the JSON library with a cheap byte scan: nesting is checked first, so over-deep text is
 * refused before any value is built from it, and the library's exceptions become a false result
 * with a message.
 */
#include "engine/core/JsonText.h"

namespace eng {

bool JsonDepthWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i; // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The count rises before the test, so with maxDepth 2 the text [[1]] passes and
            // [[[1]]] fails at its third bracket.
            if (++depth > maxDepth)
                return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closer at depth zero is ignored; bad bracket pairing is left for the parser
            // to report.
            --depth;
        }
    }
    return true;
}

bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string* error, int maxDepth) {
    out = nullptr;
    if (!JsonDepthWithin(text, maxDepth)) {
        if (error)
            *error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return false;
    }
    // The parser reports through exceptions; they stop here.
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        out = nullptr;
        if (error)
            *error = e.what();
        return false;
    }
    return true;
}

} // namespace eng
