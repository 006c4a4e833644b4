// The companion's picture file is replaced whole or not at all: a failed write leaves what was
// there (a full disk, no inode left, the file size limit, a signal before the rename), a symbolic
// link stays and the file it names is replaced, a FIFO or a device is written in place and never
// removed, a replaced file keeps its permissions, and what a shell's `>` would refuse is refused:
// a file the user may not write, a FIFO nobody reads, standard output's own file. A picture short
// of memory is made by the threads that can have it, and where none can, it is not made at all.

#include <gtest/gtest.h>

#ifdef NEWTON_ROOTS_HAVE_PNG
#include <fcntl.h>
#include <png.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/program/program_runner.h"

namespace {

const std::string CUBE_ROOTS = "3\n1 0 0 -1\n";
const std::string PNG_SIGNATURE = "\x89PNG\r\n\x1a\n";
// `ulimit -f 16`, under the size of a 400x400 picture.
constexpr long long SIZE_LIMIT = 16 * 1024LL;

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

// Somebody with no right beyond a file's permissions: the tests' own user where that is not root;
// as root, nobody, through setpriv or runuser.
struct OrdinaryUser {
    std::vector<std::string> command;  // what runs the program as that user, before its path
    uid_t uid = 0;
    gid_t gid = 0;
    std::string missing;  // why there is none to run the program as, or empty
};

OrdinaryUser find_ordinary_user() {
    OrdinaryUser user{.uid = geteuid(), .gid = getegid()};
    if (user.uid != 0) {
        return user;
    }
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr || nobody->pw_uid == 0) {
        user.missing = "no user nobody to run the program as";
        return user;
    }
    user.uid = nobody->pw_uid;
    user.gid = nobody->pw_gid;
    for (const char* setpriv : {"/usr/bin/setpriv", "/bin/setpriv"}) {
        if (access(setpriv, X_OK) == 0) {
            user.command = {setpriv, "--reuid=" + std::to_string(user.uid), "--regid=" + std::to_string(user.gid),
                            "--clear-groups"};
            return user;
        }
    }
    for (const char* runuser : {"/usr/sbin/runuser", "/sbin/runuser"}) {
        if (access(runuser, X_OK) == 0) {
            user.command = {runuser, "-u", nobody->pw_name, "--"};
            return user;
        }
    }
    user.missing = "neither setpriv nor runuser to run the program as nobody (util-linux)";
    return user;
}

struct Drawing {
    std::string path;
    std::string size = "64x64";
    long long file_size_limit = -1;
    const OrdinaryUser* user = nullptr;  // or the tests' own
    std::vector<std::string> environment = {"LC_ALL=C.UTF-8"};
    std::string output_path;  // standard output, or "" for a pipe
};

ProgramRun draw_with(const Drawing& drawing) {
    ProgramSetup setup{.program = NEWTON_ROOTS_EXPLAIN_PROGRAM,
                       .input = CUBE_ROOTS,
                       .arguments = {"--picture=" + drawing.path, "--picture-size=" + drawing.size},
                       .environment = drawing.environment,
                       .output_path = drawing.output_path,
                       .file_size_limit = drawing.file_size_limit};
    if (drawing.user != nullptr && !drawing.user->command.empty()) {
        std::vector<std::string> arguments(drawing.user->command.begin() + 1, drawing.user->command.end());
        arguments.push_back(setup.program);
        arguments.insert(arguments.end(), setup.arguments.begin(), setup.arguments.end());
        setup.program = drawing.user->command.front();
        setup.arguments = arguments;
    }
    return run_program(setup);
}

ProgramRun draw(const std::string& path, const std::string& size = "64x64", long long file_size_limit = -1) {
    return draw_with({.path = path, .size = size, .file_size_limit = file_size_limit});
}

// The ordinary user, or why the tests that need one cannot run: none found, or the program out
// of that user's reach (a build folder only its owner may enter).
const OrdinaryUser& ordinary_user(std::string& missing) {
    static const OrdinaryUser user = find_ordinary_user();
    static const std::string unreachable = [] {
        if (!user.missing.empty() || user.command.empty()) {
            return std::string();
        }
        ProgramSetup setup{.program = user.command.front(),
                           .arguments = {user.command.begin() + 1, user.command.end()}};
        setup.arguments.push_back(NEWTON_ROOTS_EXPLAIN_PROGRAM);
        setup.arguments.push_back("--version");
        const ProgramRun run = run_program(setup);
        return run.status == 0 ? std::string() : "the program cannot be run as nobody here: " + run.err;
    }();
    missing = user.missing.empty() ? unreachable : user.missing;
    return user;
}

// A file or folder made by the tests, handed to the user the program runs as.
void hand_to(const OrdinaryUser& user, const std::string& path) {
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path.c_str(), user.uid, user.gid), 0) << path << ": " << std::strerror(errno);
    }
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

// Where a new file would part the names of a file (hard links), the folder takes no new file, or
// a sticky folder lets the user replace no file of somebody else's, the file is written in place,
// as the user the program runs as: no temporary file may stay, and every name shows the same bytes.
enum class InPlace { hard_links, closed_folder, sticky_folder };

struct InPlaceCase {
    const char* name;
    InPlace kind;
};

struct InPlaceFile {
    std::string path;                // the picture's
    std::vector<std::string> names;  // every name the file has
    std::string folder;              // where no temporary file may stay
    std::set<std::string> expected_names;
};

class PictureInPlace : public testing::TestWithParam<InPlaceCase> {
protected:
    void SetUp() override {
        std::string missing;
        user_ = &ordinary_user(missing);
        if (!missing.empty()) {
            GTEST_SKIP() << missing;
        }
        if (GetParam().kind == InPlace::sticky_folder && geteuid() != 0) {
            GTEST_SKIP() << "a file of another user's, for the program to meet in a sticky folder, needs root";
        }
        hand_to(*user_, folder_ / "");
    }
    void TearDown() override { chmod((folder_ / "closed").c_str(), 0700); }

    // The file with `old` in it, and its other names.
    InPlaceFile make(const std::string& old) {
        InPlaceFile file;
        switch (GetParam().kind) {
            case InPlace::hard_links:
                file = {folder_ / "one.png",
                        {folder_ / "one.png", folder_ / "two.png"},
                        folder_ / "",
                        {"one.png", "two.png"}};
                write_text(file.path, old);
                hand_to(*user_, file.path);
                EXPECT_EQ(link(file.path.c_str(), file.names[1].c_str()), 0);
                break;
            case InPlace::closed_folder:
                std::filesystem::create_directory(folder_ / "closed");
                file = {
                    folder_ / "closed/basins.png", {folder_ / "closed/basins.png"}, folder_ / "closed", {"basins.png"}};
                write_text(file.path, old);
                hand_to(*user_, folder_ / "closed");
                hand_to(*user_, file.path);
                EXPECT_EQ(chmod((folder_ / "closed").c_str(), 0500), 0);
                break;
            case InPlace::sticky_folder:
                // The folder and the file stay root's; the file is writable for all.
                std::filesystem::create_directory(folder_ / "sticky");
                EXPECT_EQ(chmod((folder_ / "sticky").c_str(), 01777), 0);
                file = {
                    folder_ / "sticky/basins.png", {folder_ / "sticky/basins.png"}, folder_ / "sticky", {"basins.png"}};
                write_text(file.path, old);
                EXPECT_EQ(chmod(file.path.c_str(), 0666), 0);
                break;
        }
        return file;
    }

    PictureFolder folder_;
    const OrdinaryUser* user_ = nullptr;
};

// An old file longer than the picture is cut to it: byte for byte the picture a new file gets.
TEST_P(PictureInPlace, ALongerOldFileIsCutToThePicture) {
    const PictureFolder elsewhere;
    ASSERT_EQ(draw(elsewhere / "new.png").status, 0);
    const std::string picture = read_file(elsewhere / "new.png");
    const InPlaceFile file = make(std::string(picture.size() * 3, 'x'));
    const ProgramRun run = draw_with({.path = file.path, .user = user_});
    EXPECT_EQ(run.status, 0) << run.err;
    for (const std::string& name : file.names) {
        EXPECT_EQ(read_file(name), picture) << name;
    }
    EXPECT_EQ(names_in(file.folder), file.expected_names);
}

// The room is reserved before a byte changes: the file size limit (`ulimit -f 16`) under the
// picture's size fails with every name as it was.
TEST_P(PictureInPlace, AFailedWriteLeavesItAsItWas) {
    const InPlaceFile file = make("old");
    const ProgramRun run =
        draw_with({.path = file.path, .size = "400x400", .file_size_limit = SIZE_LIMIT, .user = user_});
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(run.err.ends_with(failure_message(file.path, EFBIG))) << run.err;
    for (const std::string& name : file.names) {
        EXPECT_EQ(read_file(name), "old") << name;
    }
    EXPECT_EQ(names_in(file.folder), file.expected_names);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PictureInPlace,
                         testing::Values(InPlaceCase{"HardLinks", InPlace::hard_links},
                                         InPlaceCase{"AFolderThatTakesNoNewFile", InPlace::closed_folder},
                                         InPlaceCase{"AnotherUsersFileInAStickyFolder", InPlace::sticky_folder}),
                         [](const auto& test) { return std::string(test.param.name); });

// A file the user may not write is refused as a shell's `>` refuses it, even in a folder that
// takes a new file; root may write it, and the file keeps its permissions.
struct ReadOnlyCase {
    const char* name;
    bool as_root;
};

class PictureReadOnlyFile : public testing::TestWithParam<ReadOnlyCase> {};

TEST_P(PictureReadOnlyFile, IsWrittenAsAShellWouldWriteIt) {
    std::string missing;
    const OrdinaryUser& user = ordinary_user(missing);
    if (GetParam().as_root ? geteuid() != 0 : !missing.empty()) {
        GTEST_SKIP() << (GetParam().as_root ? "the tests do not run as root" : missing);
    }
    const PictureFolder folder;
    const std::string path = folder / "basins.png";
    write_text(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    if (!GetParam().as_root) {
        hand_to(user, folder / "");
        hand_to(user, path);
    }
    const ProgramRun run = draw_with({.path = path, .user = GetParam().as_root ? nullptr : &user});
    if (GetParam().as_root) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(png_width(path), 64);
    } else {
        EXPECT_EQ(run.status, 3);
        EXPECT_TRUE(run.err.ends_with(failure_message(path, EACCES))) << run.err;
        EXPECT_EQ(read_file(path), "old");
    }
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777U, 0444U);
    EXPECT_EQ(names_in(folder / ""), std::set<std::string>{"basins.png"});
}

INSTANTIATE_TEST_SUITE_P(Users, PictureReadOnlyFile,
                         testing::Values(ReadOnlyCase{"AnOrdinaryUserIsRefused", false},
                                         ReadOnlyCase{"RootMayWriteIt", true}),
                         [](const auto& test) { return std::string(test.param.name); });

// A name as long as the folder takes (255 bytes; 120 Cyrillic letters and ".png" come to 244):
// the temporary file's own name is short, so that the file is made through it as any other,
// and a failure leaves an old one as it was rather than half written in place.
struct LongNameCase {
    const char* name;
    std::string file_name;
};

std::string cyrillic_name() {
    std::string name;
    for (int letter = 0; letter < 120; ++letter) {
        name += "я";
    }
    return name + ".png";
}

class PictureLongName : public testing::TestWithParam<LongNameCase> {};

TEST_P(PictureLongName, IsMadeThroughATemporaryFile) {
    const PictureFolder folder;
    const std::string path = folder / GetParam().file_name;
    const ProgramRun created = draw(path);
    EXPECT_EQ(created.status, 0) << created.err;
    EXPECT_EQ(png_width(path), 64);
    write_text(path, "old");
    const ProgramRun failed = draw(path, "400x400", SIZE_LIMIT);
    EXPECT_EQ(failed.status, 3);
    EXPECT_TRUE(failed.err.ends_with(failure_message(path, EFBIG))) << failed.err;
    EXPECT_EQ(read_file(path), "old");
    EXPECT_EQ(names_in(folder / ""), std::set<std::string>{GetParam().file_name});
}

INSTANTIATE_TEST_SUITE_P(Names, PictureLongName,
                         testing::Values(LongNameCase{"CyrillicLetters", cyrillic_name()},
                                         LongNameCase{"TheLongestName", std::string(251, 'n') + ".png"}),
                         [](const auto& test) { return std::string(test.param.name); });

// A file system that is full, a tmpfs of a few inodes or pages: mounted in a mount namespace of
// a child's own (and a user namespace, where the tests are not root), so that it goes with the
// child. The child reports what it saw in lines: a reason to skip (or nothing), the status, whether
// every name of the old file kept its bytes, the names in the file system, standard error.
enum class Fullness { no_inode, no_page, no_page_for_hard_links };

struct FullCase {
    const char* name;
    Fullness fullness;
};

struct FullOutcome {
    std::string skip;
    int status = -1;
    bool old_kept = false;
    std::string names;
    std::string err;
};

bool write_whole(const std::string& path, const std::string& text) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) {
        return false;
    }
    const bool whole = write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return close(file) == 0 && whole;
}

// In the child: the namespaces and the mount, or why they cannot be had.
std::string mount_small_tmpfs(const std::string& where, const std::string& options) {
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (uid != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            return std::string("no user and mount namespace of the tests' own: ") + std::strerror(errno);
        }
        const bool mapped = write_whole("/proc/self/setgroups", "deny") &&
                            write_whole("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
                            write_whole("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
        if (!mapped) {
            return "the user namespace takes no map of the tests' user";
        }
    } else if (unshare(CLONE_NEWNS) != 0) {
        return std::string("no mount namespace of the tests' own: ") + std::strerror(errno);
    }
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", where.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        return std::string("no tmpfs to be mounted here: ") + std::strerror(errno);
    }
    return "";
}

// Files until the file system takes no more: empty ones for the inodes, one long one for the pages.
void fill(const std::string& where, Fullness fullness) {
    if (fullness == Fullness::no_inode) {
        for (int i = 0;; ++i) {
            const int file =
                open((where + "/filler-" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (file < 0) {
                return;
            }
            close(file);
        }
    }
    const int file = open((where + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const std::string block(4096, 'f');
    while (file >= 0 && write(file, block.data(), block.size()) > 0) {
    }
    close(file);
}

FullOutcome outcome_in_child(const std::string& where, Fullness fullness) {
    const std::string options = fullness == Fullness::no_inode ? "size=1m,nr_inodes=8" : "size=128k,nr_inodes=64";
    FullOutcome outcome;
    outcome.skip = mount_small_tmpfs(where, options);
    if (!outcome.skip.empty()) {
        return outcome;
    }
    std::vector<std::string> names{where + "/basins.png"};
    write_text(names[0], "old");
    if (fullness == Fullness::no_page_for_hard_links) {
        names.push_back(where + "/same.png");
        if (link(names[0].c_str(), names[1].c_str()) != 0) {
            outcome.skip = std::string("no hard link on the tmpfs: ") + std::strerror(errno);
            return outcome;
        }
    }
    fill(where, fullness);
    const ProgramRun run = draw(names[0], "400x400");
    outcome.status = run.status;
    outcome.err = run.err;
    outcome.old_kept = true;
    for (const std::string& name : names) {
        outcome.old_kept = outcome.old_kept && read_file(name) == "old";
    }
    for (const std::string& name : names_in(where)) {
        if (!name.starts_with("filler")) {
            outcome.names += name + " ";
        }
    }
    return outcome;
}

FullOutcome outcome_on_full_file_system(const std::string& where, Fullness fullness) {
    int report[2];
    if (pipe(report) != 0) {
        return {.skip = "no pipe"};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        const FullOutcome outcome = outcome_in_child(where, fullness);
        const std::string text = outcome.skip + "\n" + std::to_string(outcome.status) + "\n" +
                                 (outcome.old_kept ? "kept" : "changed") + "\n" + outcome.names + "\n" + outcome.err;
        const bool whole = write(report[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        _exit(whole ? 0 : 1);
    }
    close(report[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got = 0; (got = read(report[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    std::istringstream lines(text);
    FullOutcome outcome;
    std::string status_line;
    std::string kept_line;
    std::getline(lines, outcome.skip);
    std::getline(lines, status_line);
    std::getline(lines, kept_line);
    std::getline(lines, outcome.names);
    outcome.err.assign(std::istreambuf_iterator<char>(lines), std::istreambuf_iterator<char>());
    outcome.status = status_line.empty() ? -1 : std::stoi(status_line);
    outcome.old_kept = kept_line == "kept";
    return outcome;
}

class PictureFullFileSystem : public testing::TestWithParam<FullCase> {};

// No space and no inode fail alike: status 3 with the system's reason, and the old file as it was,
// also where it is written in place.
TEST_P(PictureFullFileSystem, LeavesTheOldFile) {
    const PictureFolder folder;
    const std::string where = folder / "full";
    std::filesystem::create_directory(where);
    const FullOutcome outcome = outcome_on_full_file_system(where, GetParam().fullness);
    if (!outcome.skip.empty()) {
        GTEST_SKIP() << outcome.skip;
    }
    EXPECT_EQ(outcome.status, 3) << outcome.err;
    EXPECT_TRUE(outcome.err.ends_with(failure_message(where + "/basins.png", ENOSPC))) << outcome.err;
    EXPECT_TRUE(outcome.old_kept);
    EXPECT_EQ(outcome.names,
              GetParam().fullness == Fullness::no_page_for_hard_links ? "basins.png same.png " : "basins.png ");
}

INSTANTIATE_TEST_SUITE_P(Kinds, PictureFullFileSystem,
                         testing::Values(FullCase{"NoInodeLeft", Fullness::no_inode},
                                         FullCase{"NoPageLeft", Fullness::no_page},
                                         FullCase{"NoPageLeftForAFileWithHardLinks", Fullness::no_page_for_hard_links}),
                         [](const auto& test) { return std::string(test.param.name); });

// A signal as the program renames the temporary file over the old one (raised by a preloaded
// shim at that point) ends it as the signal would, with no temporary file left: the old file, or
// none where there was none, as it was.
struct SignalCase {
    const char* name;
    int signal;
    bool over_an_old_file;
};

class PictureSignalBeforeTheRename : public testing::TestWithParam<SignalCase> {};

TEST_P(PictureSignalBeforeTheRename, LeavesNoTemporaryFile) {
    const PictureFolder folder;
    const std::string path = folder / "basins.png";
    if (GetParam().over_an_old_file) {
        write_text(path, "old");
    }
    const ProgramRun run =
        draw_with({.path = path,
                   .environment = {"LC_ALL=C.UTF-8", "LD_PRELOAD=" NEWTON_ROOTS_SIGNAL_AT_RENAME_PRELOAD,
                                   "NEWTON_ROOTS_SIGNAL_AT_RENAME=" + std::to_string(GetParam().signal)}});
    EXPECT_EQ(run.signal, GetParam().signal) << run.status << " " << run.err;
    if (GetParam().over_an_old_file) {
        EXPECT_EQ(read_file(path), "old");
        EXPECT_EQ(names_in(folder / ""), std::set<std::string>{"basins.png"});
    } else {
        EXPECT_EQ(names_in(folder / ""), std::set<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, PictureSignalBeforeTheRename,
                         testing::Values(SignalCase{"Interrupt", SIGINT, true}, SignalCase{"Terminate", SIGTERM, true},
                                         SignalCase{"HangUp", SIGHUP, true},
                                         SignalCase{"TerminateOverNoFile", SIGTERM, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// Opened for writing, a FIFO waits for a reader: where there is none the program says so at once.
TEST(PictureFile, AFifoNobodyReadsIsRefusedAtOnce) {
    const PictureFolder folder;
    const std::string path = folder / "basins.fifo";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const ProgramRun run = draw(path);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(run.err.ends_with("не удалось записать картину бассейнов в файл \"" + path +
                                  "\": это FIFO, и его никто не читает; сначала запустите программу, которая будет "
                                  "его читать\n"))
        << run.err;
    EXPECT_TRUE(std::filesystem::is_fifo(path));
}

// The report goes to standard output: its own file or pipe, by any name, takes no picture, and the
// report stays whole and alone.
struct OutputCase {
    const char* name;
    bool into_a_file;
    bool by_the_files_own_name;
};

class PictureIntoTheReport : public testing::TestWithParam<OutputCase> {};

TEST_P(PictureIntoTheReport, IsRefused) {
    if (access("/dev/stdout", F_OK) != 0 && !GetParam().by_the_files_own_name) {
        GTEST_SKIP() << "no /dev/stdout here";
    }
    const PictureFolder folder;
    const std::string report = GetParam().into_a_file ? folder / "report.txt" : "";
    if (!report.empty()) {
        write_text(report, "");
    }
    const std::string path = GetParam().by_the_files_own_name ? report : "/dev/stdout";
    const ProgramRun run = draw_with({.path = path, .output_path = report});
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(run.err.ends_with("не удалось записать картину бассейнов в файл \"" + path +
                                  "\": в него идёт сам отчёт (стандартный вывод)\n"))
        << run.err;
    const std::string written = report.empty() ? run.out : read_file(report);
    EXPECT_NE(written.find("Ход поиска корней"), std::string::npos) << written;
    EXPECT_EQ(written.find("PNG"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Outputs, PictureIntoTheReport,
                         testing::Values(OutputCase{"DevStdoutIntoAPipe", false, false},
                                         OutputCase{"DevStdoutIntoAFile", true, false},
                                         OutputCase{"TheReportsFileByItsName", true, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// The file's name is shown as everything typed is: a control sequence, a byte that is no character
// and a line break in it reach the terminal as \xNN, in the message of success and of failure alike.
struct NameEchoCase {
    const char* name;
    bool in_a_missing_folder;
};

class PictureNameEcho : public testing::TestWithParam<NameEchoCase> {};

TEST_P(PictureNameEcho, ShowsNoControlSequence) {
    const PictureFolder folder;
    const std::string folder_path = folder / (GetParam().in_a_missing_folder ? "missing/" : "");
    const std::string path = folder_path + "\x1b]0;pwned\a\x1b[2J\xff\n.png";
    const ProgramRun run = draw(path);
    const std::string shown = "в файл \"" + folder_path + "\\x1b]0;pwned\\x07\\x1b[2J\\xff\\x0a.png\"";
    if (GetParam().in_a_missing_folder) {
        EXPECT_EQ(run.status, 3);
        EXPECT_TRUE(run.err.ends_with(shown + ": " + std::strerror(ENOENT) + "\n")) << run.err;
    } else {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("Картина бассейнов записана " + shown + "\n"), std::string::npos) << run.out;
        EXPECT_EQ(png_width(path), 64);
    }
    for (const std::string* text : {&run.out, &run.err}) {
        EXPECT_EQ(text->find_first_of("\x1b\a\xff"), std::string::npos) << *text;
    }
}

INSTANTIATE_TEST_SUITE_P(Messages, PictureNameEcho,
                         testing::Values(NameEchoCase{"Written", false}, NameEchoCase{"Failed", true}),
                         [](const auto& test) { return std::string(test.param.name); });

// The address space of `ulimit -v`: each thread's stack and memory pool reserve more of it than
// the picture's searches use, so that of many threads only a few can have what a band needs.
struct MemoryRun {
    ProgramRun run;
    std::string skip;
};

MemoryRun draw_within(long long kilobytes, const std::string& path, const std::string& size,
                      const std::vector<std::string>& options) {
#ifdef __SANITIZE_ADDRESS__
    (void)kilobytes, (void)path, (void)size, (void)options;
    return {.skip = "AddressSanitizer reserves more address space than any limit the test could set"};
#else
    ProgramSetup setup{.program = "/bin/sh",
                       .input = CUBE_ROOTS,
                       .arguments = {"-c", "ulimit -v " + std::to_string(kilobytes) + " && exec \"$0\" \"$@\"",
                                     NEWTON_ROOTS_EXPLAIN_PROGRAM, "--picture=" + path, "--picture-size=" + size}};
    setup.arguments.insert(setup.arguments.end(), options.begin(), options.end());
    return {.run = run_program(setup)};
#endif
}

// Threads that cannot start or cannot have their memory leave their bands to the others: the
// picture is the one made without the limit, on every run (where each thread took what it could,
// most runs ended in an uncaught std::bad_alloc).
TEST(PictureMemory, ThreadsShortOfMemoryLeaveTheirWorkToTheOthers) {
    const PictureFolder folder;
    ASSERT_EQ(draw(folder / "free.png", "999x1000").status, 0);
    const std::string unlimited = read_file(folder / "free.png");
    for (int attempt = 0; attempt < 6; ++attempt) {
        const MemoryRun limited = draw_within(300000, folder / "limited.png", "999x1000", {"--threads=256"});
        if (!limited.skip.empty()) {
            GTEST_SKIP() << limited.skip;
        }
        ASSERT_EQ(limited.run.status, 0) << "attempt " << attempt << ": " << limited.run.err;
        ASSERT_EQ(read_file(folder / "limited.png"), unlimited) << "attempt " << attempt;
    }
}

// Where not even the calling thread can have it, the report is whole, the picture's file stays
// as it was and the status is 3, as for a picture that could not be written.
TEST(PictureMemory, APictureNoThreadCanMakeLeavesTheOldFile) {
    const PictureFolder folder;
    const std::string path = folder / "basins.png";
    ASSERT_EQ(draw(path, "32x32").status, 0);
    const std::string old = read_file(path);
    const ProgramRun free_run =
        run_program({.program = NEWTON_ROOTS_EXPLAIN_PROGRAM, .input = CUBE_ROOTS, .arguments = {"--map-steps=20"}});
    const MemoryRun limited = draw_within(80000, path, "2000x2000", {"--map-steps=20"});
    if (!limited.skip.empty()) {
        GTEST_SKIP() << limited.skip;
    }
    EXPECT_EQ(limited.run.status, 3);
    EXPECT_EQ(limited.run.err,
              "newton-roots-explain: не хватило памяти на картину бассейнов, файл \"" + path + "\" не записан\n");
    EXPECT_TRUE(limited.run.out == free_run.out) << "the report is not the one made without the limit";
    EXPECT_EQ(read_file(path), old);
    EXPECT_EQ(names_in(folder / ""), std::set<std::string>{"basins.png"});
}

}  // namespace
#endif
