// The companion's picture file is replaced whole or not at all: a failed write leaves what was
// there, a symbolic link stays and the file it names is replaced, a FIFO or a device is written
// in place and never removed, and a replaced file keeps its permissions.

#include <gtest/gtest.h>

#ifdef NEWTON_ROOTS_HAVE_PNG
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "tests/program/program_runner.h"

namespace {

const std::string CUBE_ROOTS = "3\n1 0 0 -1\n";
const std::string PNG_SIGNATURE = "\x89PNG\r\n\x1a\n";

// A folder of its own for each test, removed with everything in it.
class PictureFolder {
public:
    PictureFolder() {
        std::string pattern = testing::TempDir() + "picture-file-XXXXXX";
        path_ = mkdtemp(pattern.data()) != nullptr ? pattern : "";
    }
    ~PictureFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The names in a folder: a temporary file left behind would show here.
std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        found.insert(entry.path().filename().string());
    }
    return found;
}

ProgramRun draw(const std::string& path, const std::string& size = "64x64", long long file_size_limit = -1) {
    return run_program({.program = NEWTON_ROOTS_EXPLAIN_PROGRAM,
                        .input = CUBE_ROOTS,
                        .arguments = {"--picture=" + path, "--picture-size=" + size},
                        .file_size_limit = file_size_limit});
}

// The width of the whole PNG in `path`, or 0 where it is none or cut short.
int png_width(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return 0;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    const bool whole = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return whole ? static_cast<int>(image.width) : 0;
}

void write_text(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string failure_message(const std::string& path, int error) {
    return "не удалось записать картину бассейнов в файл \"" + path + "\": " + std::strerror(error) + "\n";
}

// A larger picture than the file size limit lets through, over an older one: exit 3 with the
// system's reason, the old bytes as they were and no temporary file left.
TEST(PictureFile, AFailedWriteLeavesTheOldFile) {
    const PictureFolder folder;
    const std::string path = folder / "basins.png";
    ASSERT_EQ(draw(path, "32x32").status, 0);
    const std::string old = read_file(path);
    ASSERT_EQ(png_width(path), 32);
    const ProgramRun run = draw(path, "400x400", static_cast<long long>(old.size()) + 1000);
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(run.err.ends_with(failure_message(path, EFBIG))) << run.err;
    EXPECT_EQ(read_file(path), old);
    EXPECT_EQ(names_in(folder / ""), std::set<std::string>{"basins.png"});
}

TEST(PictureFile, ASymbolicLinkStaysAndTheFileItNamesIsReplaced) {
    const PictureFolder folder;
    std::filesystem::create_directory(folder / "pictures");
    write_text(folder / "pictures/target.png", "old");
    ASSERT_EQ(symlink("pictures/target.png", (folder / "link.png").c_str()), 0);
    const ProgramRun run = draw(folder / "link.png");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find('\r'), std::string::npos) << run.err;  // no progress line where standard error is a pipe
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.png"));
    EXPECT_EQ(png_width(folder / "pictures/target.png"), 64);
    EXPECT_EQ(names_in(folder / ""), (std::set<std::string>{"link.png", "pictures"}));
    EXPECT_EQ(names_in(folder / "pictures"), std::set<std::string>{"target.png"});
}

// A link to a file not there yet creates it where the link points.
TEST(PictureFile, ALinkToNoFileYetCreatesIt) {
    const PictureFolder folder;
    ASSERT_EQ(symlink("new.png", (folder / "link.png").c_str()), 0);
    EXPECT_EQ(draw(folder / "link.png").status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.png"));
    EXPECT_EQ(png_width(folder / "new.png"), 64);
}

TEST(PictureFile, AFifoIsWrittenInPlace) {
    const PictureFolder folder;
    const std::string path = folder / "basins.fifo";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    std::future<std::string> reader = std::async(std::launch::async, [&] { return read_file(path); });
    const ProgramRun run = draw(path);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(reader.get().starts_with(PNG_SIGNATURE));
    EXPECT_TRUE(std::filesystem::is_fifo(path));
}

// /dev/full's kind of device, made in a folder of the test's own: the write fails with the
// device's reason and the device stays.
TEST(PictureFile, ADeviceIsNeverRemoved) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "making a device node needs root";
    }
    const PictureFolder folder;
    const std::string path = folder / "full";
    constexpr unsigned FULL_MAJOR = 1;
    constexpr unsigned FULL_MINOR = 7;
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(FULL_MAJOR, FULL_MINOR)) != 0) {
        GTEST_SKIP() << "no device nodes here: " << std::strerror(errno);
    }
    const ProgramRun run = draw(path);
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(run.err.ends_with(failure_message(path, ENOSPC))) << run.err;
    EXPECT_TRUE(std::filesystem::is_character_file(path));
    EXPECT_EQ(names_in(folder / ""), std::set<std::string>{"full"});
}

// A replaced file keeps its permissions; a new one has what the umask leaves.
TEST(PictureFile, PermissionsKeptOrAsTheUmaskLeaves) {
    const PictureFolder folder;
    const std::string old = folder / "old.png";
    write_text(old, "old");
    ASSERT_EQ(chmod(old.c_str(), 0604), 0);
    const mode_t umask_before = umask(027);
    const ProgramRun replaced = draw(old);
    const ProgramRun created = draw(folder / "new.png");
    umask(umask_before);
    EXPECT_EQ(replaced.status, 0);
    EXPECT_EQ(created.status, 0);
    struct stat status {};
    ASSERT_EQ(stat(old.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777U, 0604U);
    ASSERT_EQ(stat((folder / "new.png").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777U, 0640U);
}

// A new file would part the names of a file with other hard links: it is written in place, and
// every name shows the picture.
TEST(PictureFile, AFileWithOtherHardLinksIsWrittenInPlace) {
    const PictureFolder folder;
    write_text(folder / "one.png", "old");
    ASSERT_EQ(link((folder / "one.png").c_str(), (folder / "two.png").c_str()), 0);
    EXPECT_EQ(draw(folder / "one.png").status, 0);
    EXPECT_EQ(png_width(folder / "two.png"), 64);
    EXPECT_EQ(names_in(folder / ""), (std::set<std::string>{"one.png", "two.png"}));
}

// A folder that takes no new file, over a file that can be written: written in place. Root
// writes into any folder, so this is seen only without it.
TEST(PictureFile, AFolderThatTakesNoNewFileIsWrittenInPlace) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into a read-only folder";
    }
    const PictureFolder folder;
    std::filesystem::create_directory(folder / "closed");
    const std::string path = folder / "closed/basins.png";
    write_text(path, "old");
    ASSERT_EQ(chmod((folder / "closed").c_str(), 0500), 0);
    const ProgramRun run = draw(path);
    chmod((folder / "closed").c_str(), 0700);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(png_width(path), 64);
}

}  // namespace
#endif
