// The README and the pages beside it in docs/: every relative link names a file that exists, and
// the README stays short enough to be read first.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Docs, EveryRelativeLinkNamesAFileThatExistsAndTheReadmeStaysShort) {
    const fs::path source = KESTROVA_SOURCE_DIR;
    std::vector<fs::path> pages = {source / "README.md"};
    for (const auto& entry : fs::directory_iterator(source / "docs"))
        if (entry.path().extension() == ".md") pages.push_back(entry.path());
    // [text](target) and ![picture](target); one with a scheme, or only an anchor, is no file.
    const std::regex link(R"(\]\(([^)\s:#]+)(#[^)\s]*)?\))");
    for (const fs::path& page : pages) {
        const std::string text = Read(page);
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it)
            EXPECT_TRUE(fs::exists(page.parent_path() / (*it)[1].str()))
                << page.filename() << " links to " << (*it)[1] << ", which is not there";
    }
    const std::string readme = Read(pages.front());
    EXPECT_LE(std::count(readme.begin(), readme.end(), '\n'), 130);
}

}  // namespace
