// The README and the pages beside it in docs/: every relative link names a file that exists, and
// the README stays short enough to be read first.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = KESTROVA_SOURCE_DIR;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> Pages() {
    std::vector<fs::path> pages = {kSource / "README.md"};
    for (const auto& entry : fs::directory_iterator(kSource / "docs"))
        if (entry.path().extension() == ".md") pages.push_back(entry.path());
    return pages;
}

TEST(Docs, EveryRelativeLinkNamesAFileThatExists) {
    // [text](target) and ![picture](target); a target with a scheme or only an anchor is not
    // a file of ours.
    const std::regex link(R"(\]\(([^)\s]+)\))");
    int links = 0;
    for (const fs::path& page : Pages()) {
        const std::string text = Read(page);
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
            std::string target = (*it)[1];
            if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0) continue;
            target = target.substr(0, target.find('#'));
            if (target.empty()) continue;
            ++links;
            EXPECT_TRUE(fs::exists(page.parent_path() / target))
                << page.filename() << " links to " << target << ", which does not exist";
        }
    }
    EXPECT_GT(links, 0) << "the README links to its details";
}

TEST(Docs, TheReadmeIsAtMost130Lines) {
    const std::string text = Read(kSource / "README.md");
    ASSERT_FALSE(text.empty());
    const auto lines = std::count(text.begin(), text.end(), '\n') + (text.back() != '\n');
    EXPECT_LE(lines, 130);
}

}  // namespace
