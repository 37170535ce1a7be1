// The rules of replacing a file through OutputSink, one row each: what is set up around the
// file, what the sink must do, and what must hold afterwards. Every row ends with the same
// check that no temporary file is left beside the file, but where it has become the only copy
// of the new text. Rows that depend on one system say
// so in their skip reason; the rest run on Linux and under wine alike.

#include "platform_io.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

const std::string kOld = "the old text\n";
const std::string kNew = "the new text\r\nwith CR LF kept\r\n";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
#ifdef _WIN32
    // By the system's own calls: the C++ library does not list a folder named with \\?\.
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder.native() + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..") {
                names.insert(platform::utf8FromWide(name));
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
#else
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
#endif
    return names;
}

std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// What a row sets up: the name handed to the sink, and what stands around it while the sink
// commits (a handle another program holds, say), released when the row is done; and what
// happens to the file while the sink writes, after the sink has opened it and before it
// commits.
struct Arranged {
    std::string name;
    std::function<void()> release = [] {};
    std::function<void()> meanwhile = [] {};
};

// What the sink did.
struct Outcome {
    bool opened = false;
    bool committed = false;
    bool readOnly = false;
    std::string error;
};

struct Rule {
    const char* name;
    // Empty when the rule can be shown here; otherwise why not.
    std::function<std::string()> skip;
    std::function<Arranged(const fs::path& folder)> arrange;
    std::function<void(const fs::path& folder, const Outcome& outcome)> check;
    bool abandon = false;  // the run fails before commit: the sink is abandoned
    bool asNobody = false; // POSIX: the sink runs as the user nobody, in a child process
};

void PrintTo(const Rule& rule, std::ostream* out) {
    *out << rule.name;
}

std::string always() {
    return {};
}

#ifndef _WIN32
std::string posixOnly() {
    return {};
}
#endif

#ifdef _WIN32
std::string windowsOnly() {
    return {};
}

bool runningUnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// What wine's ReplaceFileW leaves out: it renames the new file over the old one.
std::string windowsNotWine() {
    return runningUnderWine() ? "wine's ReplaceFileW keeps neither the attributes nor the "
                                "creation time: shown on Windows only"
                              : std::string();
}
#endif

#ifndef _WIN32
// Root may give a file away; the rule is shown only where the test may do so itself.
std::string posixAsRoot() {
    return ::geteuid() == 0 ? std::string() : "needs root, to give a file to another user";
}
#endif

// A symbolic link, where this system and its user may make one (Windows asks for developer
// mode or an administrator).
std::string symbolicLinks() {
    const fs::path probe = fs::temp_directory_path() / "vardimo-link-probe";
    std::error_code error;
    fs::remove(probe, error);
    fs::create_symlink("nowhere", probe, error);
    if (error) {
        return "symbolic links cannot be made here: " + error.message();
    }
    fs::remove(probe, error);
    return {};
}

Outcome replaceWithNewText(const Arranged& arranged, bool abandon) {
    Outcome outcome;
    platform::OutputSink sink(arranged.name);
    outcome.opened = sink.open();
    if (outcome.opened && sink.write(kNew)) {
        arranged.meanwhile();
        if (abandon) {
            sink.abandon();
        } else {
            outcome.committed = sink.commit();
        }
    }
    outcome.readOnly = sink.readOnly();
    outcome.error = sink.error();
    return outcome;
}

#ifndef _WIN32
// A group of nobody's besides its own, as a user of a shared project folder is in the
// project's group; the number need not be named in /etc/group.
constexpr gid_t kNobodysOtherGroup = 4242;

// The replacement in a child process that has become the user nobody, in its own group and
// kNobodysOtherGroup only; what it reports comes back through a pipe: opened, committed, then
// the error text.
Outcome replaceAsNobody(const Arranged& arranged) {
    int channel[2];
    if (::pipe(channel) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const gid_t groups[] = {65534, kNobodysOtherGroup};
        if (::setgroups(2, groups) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(3);
        }
        const Outcome outcome = replaceWithNewText(arranged, false);
        const std::string report = std::string(outcome.opened ? "1" : "0") +
                                   (outcome.committed ? "1" : "0") + outcome.error;
        [[maybe_unused]] const auto written = ::write(channel[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[256];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child as nobody failed";
    Outcome outcome;
    if (report.size() >= 2) {
        outcome.opened = report[0] == '1';
        outcome.committed = report[1] == '1';
        outcome.error = report.substr(2);
    }
    return outcome;
}
#endif

void expectReplaced(const Outcome& outcome) {
    EXPECT_TRUE(outcome.opened) << outcome.error;
    EXPECT_TRUE(outcome.committed) << outcome.error;
}

void expectRefused(const Outcome& outcome, const std::string& why) {
    EXPECT_FALSE(outcome.committed);
    EXPECT_NE(outcome.error.find(why), std::string::npos) << outcome.error;
}

// A name the test's own file calls take at any length (on Windows with the \\?\ prefix).
fs::path longName(const fs::path& path) {
#ifdef _WIN32
    return fs::path(platform::systemPath(fs::absolute(path).native()));
#else
    return path;
#endif
}

// A folder whose files have paths of more than 260 characters, the old limit of the
// Windows calls.
fs::path deepFolder(const fs::path& folder) {
    fs::path deep = folder;
    while (deep.native().size() < 300) {
        deep /= std::string(40, 'd');
    }
    fs::create_directories(longName(deep));
    return deep;
}

#ifdef _WIN32
FILETIME creationTime(const fs::path& path) {
    FILETIME created{};
    const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    GetFileTime(file, &created, nullptr, nullptr);
    CloseHandle(file);
    return created;
}

// Another program's handle on the file, as an editor holds it: reading, without
// FILE_SHARE_DELETE, so that the file can be neither renamed nor replaced meanwhile.
HANDLE holdOpen(const fs::path& path) {
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}
#endif

const Rule kRules[] = {
    {"a new file is created with the whole text", always,
     [](const fs::path& folder) { return Arranged{utf8(folder / "new.awl")}; },
     [](const fs::path& folder, const Outcome& outcome) {
         expectReplaced(outcome);
         EXPECT_EQ(readFile(folder / "new.awl"), kNew);
         EXPECT_EQ(namesIn(folder), std::set<std::string>{"new.awl"});
     }},
    {"an existing file is replaced by the whole text", always,
     [](const fs::path& folder) {
         writeFile(folder / "old.awl", kOld + kOld + kOld);
         return Arranged{utf8(folder / "old.awl")};
     },
     [](const fs::path& folder, const Outcome& outcome) {
         expectReplaced(outcome);
         EXPECT_EQ(readFile(folder / "old.awl"), kNew);
         EXPECT_EQ(namesIn(folder), std::set<std::string>{"old.awl"});
     }},
    {"a run that fails before commit leaves the file as it was", always,
     [](const fs::path& folder) {
         writeFile(folder / "old.awl", kOld);
         return Arranged{utf8(folder / "old.awl")};
     },
     [](const fs::path& folder, const Outcome&) {
         EXPECT_EQ(readFile(folder / "old.awl"), kOld);
         EXPECT_EQ(namesIn(folder), std::set<std::string>{"old.awl"});
     },
     true},
    {"a file marked read-only is refused and kept", always,
     [](const fs::path& folder) {
         writeFile(folder / "locked.awl", kOld);
         fs::permissions(folder / "locked.awl",
                         fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                         fs::perm_options::remove);
         return Arranged{utf8(folder / "locked.awl"), [folder] {
                             fs::permissions(folder / "locked.awl", fs::perms::owner_write,
                                             fs::perm_options::add);
                         }};
     },
     [](const fs::path& folder, const Outcome& outcome) {
         EXPECT_FALSE(outcome.opened);
         EXPECT_TRUE(outcome.readOnly);
         EXPECT_EQ(readFile(folder / "locked.awl"), kOld);
         EXPECT_EQ(namesIn(folder), std::set<std::string>{"locked.awl"});
     }},
    {"a folder is not replaced", always,
     [](const fs::path& folder) {
         fs::create_directory(folder / "sub");
         writeFile(folder / "sub" / "kept.awl", kOld);
         return Arranged{utf8(folder / "sub")};
     },
     [](const fs::path& folder, const Outcome& outcome) {
         expectRefused(outcome, "Is a directory");
         EXPECT_EQ(readFile(folder / "sub" / "kept.awl"), kOld);
         EXPECT_EQ(namesIn(folder), std::set<std::string>{"sub"});
     }},
    {"a folder that does not exist fails without a trace", always,
     [](const fs::path& folder) { return Arranged{utf8(folder / "nowhere" / "new.awl")}; },
     [](const fs::path& folder, const Outcome& outcome) {
         expectRefused(outcome, "No such file or directory");
         EXPECT_TRUE(fs::is_empty(folder));
     }},
    {"a symbolic link stays a link and the file it points to is replaced", symbolicLinks,
     [](const fs::path& folder) {
         fs::create_directory(folder / "real");
         writeFile(folder / "real" / "target.awl", kOld);
         fs::create_symlink(fs::path("real") / "target.awl", folder / "link.awl");
         return Arranged{utf8(folder / "link.awl")};
     },
     [](const fs::path& folder, const Outcome& outcome) {
         expectReplaced(outcome);
         EXPECT_TRUE(fs::is_symlink(folder / "link.awl"));
         EXPECT_EQ(readFile(folder / "real" / "target.awl"), kNew);
         EXPECT_EQ(namesIn(folder), (std::set<std::string>{"link.awl", "real"}));
         EXPECT_EQ(namesIn(folder / "real"), std::set<std::string>{"target.awl"});
     }},
    {"a path of more than 260 characters is created and replaced", always,
     [](const fs::path& folder) {
         const fs::path deep = deepFolder(folder);
         writeFile(longName(deep / "old.awl"), kOld);
         return Arranged{utf8(deep / "old.awl")};
     },
     [](const fs::path& folder, const Outcome& outcome) {
         expectReplaced(outcome);
         const fs::path deep = deepFolder(folder);
         EXPECT_GT(utf8(deep / "old.awl").size(), 260u);
         EXPECT_EQ(readFile(longName(deep / "old.awl")), kNew);
         EXPECT_EQ(namesIn(longName(deep)), std::set<std::string>{"old.awl"});
     }},
    {"a device is written directly and stays a device", always,
     [](const fs::path&) {
#ifdef _WIN32
         return Arranged{"NUL"};
#else
         return Arranged{"/dev/null"};
#endif
     },
     [](const fs::path& folder, const Outcome& outcome) {
         expectReplaced(outcome);
         EXPECT_TRUE(fs::is_empty(folder));
#ifndef _WIN32
         EXPECT_TRUE(fs::is_character_file("/dev/null"));
#endif
     }},
#ifndef _WIN32
    {"the mode of the replaced file is kept", posixOnly,
     [](const fs::path& folder) {
         writeFile(folder / "shared.awl", kOld);
         fs::permissions(folder / "shared.awl", fs::perms(0640));
         return Arranged{utf8(folder / "shared.awl")};
     },
     [](const fs::path& folder, const Outcome& outcome) {
         expectReplaced(outcome);
         EXPECT_EQ(fs::status(folder / "shared.awl").permissions(), fs::perms(0640));
     }},
    {"where the owner cannot be given, the group and mode are kept and nothing is said",
     posixAsRoot,
     [](const fs::path& folder) {
         // A folder of nobody's, holding a file of root's that nobody may not give back, in a
         // group nobody is in.
         EXPECT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
         writeFile(folder / "roots.awl", kOld);
         EXPECT_EQ(::chown((folder / "roots.awl").c_str(), 0, kNobodysOtherGroup), 0);
         fs::permissions(folder / "roots.awl", fs::perms(0604));
         return Arranged{utf8(folder / "roots.awl")};
     },
     [](const fs::path& folder, const Outcome& outcome) {
         expectReplaced(outcome);
         EXPECT_EQ(outcome.error, "");
         struct stat status {};
         ASSERT_EQ(::stat((folder / "roots.awl").c_str(), &status), 0);
         EXPECT_EQ(status.st_uid, 65534u);
         EXPECT_EQ(status.st_gid, kNobodysOtherGroup);
         EXPECT_EQ(status.st_mode & 07777, 0604u);
         EXPECT_EQ(readFile(folder / "roots.awl"), kNew);
         EXPECT_EQ(namesIn(folder), std::set<std::string>{"roots.awl"});
     },
     false, true},
    {"the owner and group of the replaced file are kept", posixAsRoot,
     [](const fs::path& folder) {
         writeFile(folder / "theirs.awl", kOld);
         EXPECT_EQ(::chown((folder / "theirs.awl").c_str(), 65534, 65534), 0);
         fs::permissions(folder / "theirs.awl", fs::perms(0640));
         return Arranged{utf8(folder / "theirs.awl")};
     },
     [](const fs::path& folder, const Outcome& outcome) {
         expectReplaced(outcome);
         struct stat status {};
         ASSERT_EQ(::stat((folder / "theirs.awl").c_str(), &status), 0);
         EXPECT_EQ(status.st_uid, 65534u);
         EXPECT_EQ(status.st_gid, 65534u);
         EXPECT_EQ(status.st_mode & 07777, 0640u);
         EXPECT_EQ(readFile(folder / "theirs.awl"), kNew);
     }},
    {"where the old file is gone and the new one cannot take its place, the new text is kept "
     "and named",
     posixAsRoot,
     [](const fs::path& folder) {
         // Someone deletes the file while it is written and takes away the right to put one
         // in its folder.
         EXPECT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
         writeFile(folder / "old.awl", kOld);
         Arranged arranged{utf8(folder / "old.awl"),
                           [folder] { fs::permissions(folder, fs::perms(0755)); }};
         arranged.meanwhile = [folder] {
             fs::remove(folder / "old.awl");
             fs::permissions(folder, fs::perms(0555));
         };
         return arranged;
     },
     [](const fs::path& folder, const Outcome& outcome) {
         EXPECT_TRUE(outcome.opened) << outcome.error;
         EXPECT_FALSE(outcome.committed);
         const std::set<std::string> names = namesIn(folder);
         ASSERT_EQ(names.size(), 1u) << "the new text is kept in its temporary file";
         const fs::path kept = folder / *names.begin();
         EXPECT_EQ(readFile(kept), kNew);
         EXPECT_EQ(outcome.error, "Permission denied; the whole new text is in " + utf8(kept));
     },
     false, true},
    {"a kept new text of a long name is named after its start, in whole characters", posixAsRoot,
     [](const fs::path& folder) {
         EXPECT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
         std::string name = "x";
         for (int i = 0; i < 40; ++i) {
             name += "\xC3\xA4"; // the 64th byte falls inside a character
         }
         writeFile(folder / (name + ".awl"), kOld);
         Arranged arranged{utf8(folder / (name + ".awl")),
                           [folder] { fs::permissions(folder, fs::perms(0755)); }};
         arranged.meanwhile = [folder, name] {
             fs::remove(folder / (name + ".awl"));
             fs::permissions(folder, fs::perms(0555));
         };
         return arranged;
     },
     [](const fs::path& folder, const Outcome& outcome) {
         EXPECT_FALSE(outcome.committed);
         const std::set<std::string> names = namesIn(folder);
         ASSERT_EQ(names.size(), 1u) << "the new text is kept in its temporary file";
         const std::string kept = *names.begin();
         std::string start = "x";
         for (int i = 0; i < 31; ++i) {
             start += "\xC3\xA4";
         }
         EXPECT_EQ(kept.substr(0, start.size() + 9), start + ".vardimo-") << kept;
         EXPECT_EQ(readFile(folder / kept), kNew);
         EXPECT_EQ(outcome.error,
                   "Permission denied; the whole new text is in " + utf8(folder / kept));
     },
     false, true},
#endif
#ifdef _WIN32
    {"the replaced file keeps its attributes and its creation time", windowsNotWine,
     [](const fs::path& folder) {
         writeFile(folder / "old.awl", kOld);
         // A day ago, so that a new file could not have it by chance.
         FILETIME created = creationTime(folder / "old.awl");
         ULARGE_INTEGER time{{created.dwLowDateTime, created.dwHighDateTime}};
         time.QuadPart -= 24ull * 3600 * 10'000'000;
         created = {time.LowPart, time.HighPart};
         const HANDLE file = CreateFileW((folder / "old.awl").c_str(), FILE_WRITE_ATTRIBUTES,
                                         FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
         SetFileTime(file, &created, nullptr, nullptr);
         CloseHandle(file);
         SetFileAttributesW((folder / "old.awl").c_str(), FILE_ATTRIBUTE_HIDDEN);
         return Arranged{utf8(folder / "old.awl")};
     },
     [](const fs::path& folder, const Outcome& outcome) {
         expectReplaced(outcome);
         EXPECT_EQ(readFile(folder / "old.awl"), kNew);
         EXPECT_NE(GetFileAttributesW((folder / "old.awl").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
         FILETIME now{};
         GetSystemTimeAsFileTime(&now);
         const FILETIME created = creationTime(folder / "old.awl");
         const auto ticks = [](FILETIME t) {
             return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime;
         };
         EXPECT_GT(ticks(now) - ticks(created), 23ull * 3600 * 10'000'000)
             << "the creation time is the new file's";
     }},
    {"a file held open by another program fails as in use, and nothing is lost", windowsOnly,
     [](const fs::path& folder) {
         writeFile(folder / "held.awl", kOld);
         const HANDLE held = holdOpen(folder / "held.awl");
         EXPECT_NE(held, INVALID_HANDLE_VALUE);
         return Arranged{utf8(folder / "held.awl"), [held] { CloseHandle(held); }};
     },
     [](const fs::path& folder, const Outcome& outcome) {
         EXPECT_TRUE(outcome.opened) << outcome.error;
         expectRefused(outcome, "it is in use by another program");
         EXPECT_EQ(readFile(folder / "held.awl"), kOld);
         EXPECT_EQ(namesIn(folder), std::set<std::string>{"held.awl"});
     }},
    {"a file held for a moment is replaced once it is let go", windowsOnly,
     [](const fs::path& folder) {
         writeFile(folder / "held.awl", kOld);
         const HANDLE held = holdOpen(folder / "held.awl");
         EXPECT_NE(held, INVALID_HANDLE_VALUE);
         auto letGo = std::make_shared<std::thread>([held] {
             std::this_thread::sleep_for(std::chrono::milliseconds(300));
             CloseHandle(held);
         });
         return Arranged{utf8(folder / "held.awl"), [letGo] { letGo->join(); }};
     },
     [](const fs::path& folder, const Outcome& outcome) {
         expectReplaced(outcome);
         EXPECT_EQ(readFile(folder / "held.awl"), kNew);
         EXPECT_EQ(namesIn(folder), std::set<std::string>{"held.awl"});
     }},
#endif
};

class ReplacingAFile : public ::testing::TestWithParam<Rule> {
  protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        folder_ = fs::temp_directory_path() /
                  ("vardimo-replace-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + name);
        remove();
        fs::create_directories(folder_);
    }
    void TearDown() override { remove(); }
    void remove() {
        std::error_code ignored;
        fs::remove_all(longName(folder_), ignored);
    }
    fs::path folder_;
};

TEST_P(ReplacingAFile, FollowsTheRule) {
    const Rule& rule = GetParam();
    if (const std::string why = rule.skip(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const Arranged arranged = rule.arrange(folder_);
#ifndef _WIN32
    const Outcome outcome =
        rule.asNobody ? replaceAsNobody(arranged) : replaceWithNewText(arranged, rule.abandon);
#else
    const Outcome outcome = replaceWithNewText(arranged, rule.abandon);
#endif
    arranged.release();
    rule.check(folder_, outcome);
}

std::string ruleName(const ::testing::TestParamInfo<Rule>& info) {
    std::string name;
    bool upper = true;
    for (const char c : std::string(info.param.name)) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Rules, ReplacingAFile, ::testing::ValuesIn(kRules), ruleName);

} // namespace
