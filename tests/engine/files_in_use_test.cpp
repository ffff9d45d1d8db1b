// What running programs use stays: a file held open, mapped into memory with its
// descriptor closed, run as a program, loaded as a library or locked, and a folder a
// program works in or sees as its root; what lies in such a folder is judged as ever.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/posix_file_system.h"
#include "tests/engine/cleanup_fixture.h"
#include "tests/support/user_process.h"

namespace sweepkin {
namespace {

using testing::User;

TEST(FilesInUseTables, MappedFilesAreReadFromTheMapsLines) {
    std::vector<FileId> files;
    posix::AddMappedFiles(
        "55d0c0a00000-55d0c0a02000 r--p 00000000 08:01 1234   /usr/bin/cat\n"
        "55d0c0a02000-55d0c0a06000 r-xp 00002000 08:01 1234   /usr/bin/cat\n"
        "7f00e0000000-7f00e0021000 rw-p 00000000 00:00 0 \n"
        "7f00e1000000-7f00e1001000 rw-s 00000000 fd:1a 98765  /data/shared (deleted)\n"
        "7ffc1e3f0000-7ffc1e411000 rw-p 00000000 00:00 0      [stack]\n"
        "7f00e2000000-7f00e2001000 r--s 00000000 103:fffff 7  /big minor\n"
        "garbage\n"
        "7f00e3000000-7f00e3001000 r--s 00000000 zz:01 8      /bad device\n",
        files);
    EXPECT_EQ(files, (std::vector<FileId>{{makedev(8, 1), 1234},
                                          {makedev(0xfd, 0x1a), 98765},
                                          {makedev(0x103, 0xfffff), 7}}));
}

TEST(FilesInUseTables, LockedFilesAreReadFromTheLocksLinesButNotTheWaiters) {
    std::vector<FileId> files;
    posix::AddLockedFiles(
        "1: POSIX  ADVISORY  WRITE 1234 08:01:5678 0 EOF\n"
        "1: -> POSIX  ADVISORY  WRITE 1240 08:01:5678 0 EOF\n"
        "2: FLOCK  ADVISORY  WRITE 999 00:2e:42 0 EOF\n"
        "3: OFDLCK ADVISORY  READ  -1 fd:00:77 0 EOF\n"
        "4: LEASE  ACTIVE    READ  3 08:02:9 0 EOF\n"
        "5: POSIX  ADVISORY  WRITE 1 08:01 0 EOF\n",
        files);
    EXPECT_EQ(files, (std::vector<FileId>{{makedev(8, 1), 5678},
                                          {makedev(0, 0x2e), 42},
                                          {makedev(0xfd, 0), 77},
                                          {makedev(8, 2), 9}}));
}

void CopyFile(const std::string& from, const std::string& to, mode_t mode) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream(to, std::ios::binary) << in.rdbuf();
    ::chmod(to.c_str(), mode);
}

// The shared library that holds the C library's cos().
std::string MathLibrary() {
    Dl_info info{};
    double (*cosine)(double) = &::cos;
    if (::dladdr(reinterpret_cast<void*>(cosine), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return info.dli_fname;
}

TEST_F(Cleanup, EveryFormOfUseKeepsTheEntryAndIsSaidToBeInUse) {
    values.temporary = true;
    values.aggressiveness = 3;
    tree.File("drive/closed.tmp", 5);
    struct Form {
        const char* name;  // in the drive
        std::function<bool(const std::string& path)> use;
    };
    const std::string library = MathLibrary();
    ASSERT_FALSE(library.empty());
    tree.File("drive/mapped.tmp", 4096);
    CopyFile("/bin/sleep", tree.Path("drive/program.tmp"), 0755);
    CopyFile(library, tree.Path("drive/library.tmp"), 0755);
    tree.File("drive/work.tmp/inner.tmp", 3);
    tree.Dir("drive/jail.tmp");
    tree.File("drive/flocked.tmp", 3);
    tree.File("drive/fcntl.tmp", 3);
    const std::vector<Form> forms{
        {"mapped.tmp",
         [](const std::string& path) {
             const int fd = ::open(path.c_str(), O_RDONLY);
             const void* map = ::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0);
             ::close(fd);
             return fd >= 0 && map != MAP_FAILED;
         }},
        {"program.tmp",
         [](const std::string& path) {
             ::execl(path.c_str(), "program.tmp", "1000", static_cast<char*>(nullptr));
             return false;
         }},
        {"library.tmp",
         [](const std::string& path) {
             return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) != nullptr;
         }},
        {"work.tmp", [](const std::string& path) { return ::chdir(path.c_str()) == 0; }},
        {"jail.tmp", [](const std::string& path) { return ::chroot(path.c_str()) == 0; }},
        {"flocked.tmp",
         [](const std::string& path) {
             const int fd = ::open(path.c_str(), O_RDONLY);
             return fd >= 0 && ::flock(fd, LOCK_EX) == 0;
         }},
        {"fcntl.tmp",
         [](const std::string& path) {
             const int fd = ::open(path.c_str(), O_RDWR);
             struct flock lock {};
             lock.l_type = F_WRLCK;
             lock.l_whence = SEEK_SET;
             return fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0;
         }},
    };
    std::vector<std::unique_ptr<User>> users;
    std::vector<std::string> held;
    for (const Form& form : forms) {
        const std::string path = tree.Path(std::string("drive/") + form.name);
        users.push_back(std::make_unique<User>());
        if (users.back()->Start([&] { return form.use(path); }))
            held.push_back(form.name);
        else if (std::string(form.name) != "jail.tmp" || ::geteuid() == 0)
            ADD_FAILURE() << "the child could not use " << form.name;
    }

    EXPECT_EQ(Run(), RunOutcome::Finished);
    for (const std::string& name : held) {
        EXPECT_TRUE(tree.Exists("drive/" + name)) << name;
        const std::string said = tree.Path("drive/" + name) + ": in use";
        EXPECT_EQ(std::count(display.failures.begin(), display.failures.end(), said), 1) << name;
    }
    EXPECT_EQ(state.failures.notRemoved, static_cast<std::int64_t>(held.size()));
    EXPECT_FALSE(tree.Exists("drive/closed.tmp"));
    EXPECT_FALSE(tree.Exists("drive/work.tmp/inner.tmp")) << "a folder in use is still emptied";

    values.aggressiveness = 0;
    EXPECT_EQ(Run(), RunOutcome::Finished);
    EXPECT_EQ(state.listing.inUse, static_cast<std::int64_t>(held.size()));
}

}  // namespace
}  // namespace sweepkin
