/*
 * Cleans up path text without consulting the file system: components are kept as views on a stack,
 * then joined into a new string. The extension is a view into its argument, valid only as long as
 * that text.
 */
#include "velmo/audio/file_path.h"

#include <vector>

namespace velmo::audio {

std::string normalisePath(std::string_view path) {
    const auto isSeparator = [](char c) { return c == '/' || c == '\\'; };
    const bool absolute = !path.empty() && isSeparator(path.front());
    std::vector<std::string_view> parts;
    size_t i = 0;
    while (i < path.size()) {
        size_t j = i;
        while (j < path.size() && !isSeparator(path[j])) ++j;
        const std::string_view part = path.substr(i, j - i);
        if (part.empty() || part == ".") {
            // dropped
        } else if (part == ".." && !parts.empty() && parts.back() != "..") {
            parts.pop_back();
        } else if (part == ".." && absolute) {
            // nothing above the root
        } else {
            // A relative path keeps its leading ".." components: "../../a" stays as it is, while
            // "a/../b" becomes "b".
            parts.push_back(part);
        }
        i = j + 1;
    }
    // "a/.." gives "." and "/.." gives "/", so the result is never empty.
    if (parts.empty()) return std::string(1, absolute ? '/' : '.');
    std::string out(absolute ? 1 : 0, '/');
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k > 0) out += '/';
        out += parts[k];
    }
    return out;
}

std::string_view fileExtension(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = last.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : last.substr(dot);
}

}  // namespace velmo::audio
