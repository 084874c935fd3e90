#include "app/extensions/CustomExtensions.h"

#include <filesystem>

#include "engine/base/Error.h"
#include "engine/base/Format.h"
#include "engine/core/Component.h"

namespace Library::Extensions {

namespace detail {

namespace {
// The index of the bracket that opens the group closing at `close`, scanning back; npos if none.
size_t MatchBack(std::string_view text, size_t close, char open, char shut) {
    int depth = 0;
    for (size_t i = close + 1; i-- > 0;) {
        if (text[i] == shut)
            ++depth;
        else if (text[i] == open && --depth == 0)
            return i;
    }
    return std::string_view::npos;
}
}  // namespace

std::string MemberName(std::string_view text) {
    // GCC appends the template bindings: "... [with T = int]".
    if (size_t with = text.find(" [with "); with != std::string_view::npos) text = text.substr(0, with);
    // Inside a lambda the caller is the member that holds it.
    for (std::string_view closure : {"::<lambda", "::(lambda", "::(anonymous class)"}) {
        if (size_t at = text.find(closure); at != std::string_view::npos)
            return MemberName(text.substr(0, at));
    }
    // The parameter list is the last bracketed group; qualifiers (const, noexcept) may follow it.
    if (size_t close = text.rfind(')'); close != std::string_view::npos) {
        size_t open = MatchBack(text, close, '(', ')');
        if (open != std::string_view::npos) text = text.substr(0, open);
    }
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (size_t op = text.rfind("operator");
        op != std::string_view::npos && (op == 0 || text[op - 1] == ':' || text[op - 1] == ' ')) {
        return std::string(text.substr(op));
    }
    if (!text.empty() && text.back() == '>') {
        size_t open = MatchBack(text, text.size() - 1, '<', '>');
        if (open != std::string_view::npos) text = text.substr(0, open);
    }
    // What follows the last scope separator or space outside brackets is the name.
    int depth = 0;
    for (size_t i = text.size(); i-- > 0;) {
        char c = text[i];
        if (c == ')' || c == '>')
            ++depth;
        else if ((c == '(' || c == '<') && depth > 0)
            --depth;
        else if (depth == 0 && (c == ' ' || c == ':' || c == '*' || c == '&'))
            return std::string(text.substr(i + 1));
    }
    return std::string(text);
}

}  // namespace detail

void CustomExtensions::ThrowException(const engine::Object& object, const std::string& message,
                                      const std::string& caller, const std::string& path) {
    std::string objectPath = object.name;
    if (auto* gameObject = dynamic_cast<const engine::GameObject*>(&object)) {
        objectPath = gameObject->HierarchyPath();
    } else if (auto* component = dynamic_cast<const engine::Component*>(&object)) {
        objectPath = component->gameObject().HierarchyPath();
    }
    std::string file = std::filesystem::path(path).stem().string();
    throw engine::Error(engine::Format("{0} at {1} => {2} => {3}", message, objectPath, file, caller));
}

}  // namespace Library::Extensions
