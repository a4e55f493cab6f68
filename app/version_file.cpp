/*
 * Reads a version number from a file's text by joining its lines and parsing the joined digits
 * with platform::Atoi.
 */
#include "app/version_file.h"

#include <string>

#include "platform/atoi.h"

namespace update {

int VersionFromText(std::string_view text) {
    std::string joined;
    joined.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') continue;
        // Only a '\r' directly before '\n' is dropped; a lone '\r' stays in the text.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        joined += text[i];
    }
    return platform::Atoi(joined);
}

}  // namespace update
