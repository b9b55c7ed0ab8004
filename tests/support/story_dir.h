// A story folder in a temporary directory, made the working directory for one test.
#pragma once

#include <filesystem>
#include <string>

namespace kelvarn {

class StoryDir {
public:
    // Makes an empty temporary folder and changes into it; the destructor changes back and
    // removes the folder.
    StoryDir();
    ~StoryDir();
    StoryDir(const StoryDir&) = delete;
    StoryDir& operator=(const StoryDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes a file into the folder, byte for byte.
    void write(const std::string& name, const std::string& content) const;
    // Writes numbered lines "<prefix> 1" .. "<prefix> n", each ended by a line feed.
    void writeLines(const std::string& name, const std::string& prefix, int n) const;
    void remove(const std::string& name) const;
    // Copies the game's own story files from data/.
    void copyGameData() const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

} // namespace kelvarn
