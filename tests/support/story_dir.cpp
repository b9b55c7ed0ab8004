/*
 * Gives one test a folder of its own as the working directory, so relative file names land there.
 * That directory belongs to the whole process, so objects that overlap must end in reverse order
 * of their making.
 */
#include "story_dir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace kelvarn {

StoryDir::StoryDir() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvarn-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real name. A throw here leaves
    // the working directory as it was.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
    std::filesystem::current_path(path_);
}

StoryDir::~StoryDir() {
    // Errors land in ec, as a throw from a destructor would end the program.
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    // Without the owner's rights, the files inside could not be removed.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

void StoryDir::write(const std::string& name, const std::string& content) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out << content;
}

void StoryDir::writeLines(const std::string& name, const std::string& prefix, int n) const {
    std::string content;
    for (int i = 1; i <= n; ++i)
        content += prefix + " " + std::to_string(i) + "\n";
    write(name, content);
}

void StoryDir::remove(const std::string& name) const {
    std::error_code ec;
    std::filesystem::remove_all(path_ / name, ec);
}

void StoryDir::copyGameData() const {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(KELVARN_SOURCE_DIR) / "data"))
        std::filesystem::copy_file(entry.path(), path_ / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
}

} // namespace kelvarn
