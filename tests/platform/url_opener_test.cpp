// The browser opener: only http and https addresses, and an address carrying a password handed
// over through a page of one redirect, so that it stands in no process's arguments.
#include "platform/url_opener.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/end_removal.h"
#include "platform/instance_lock.h"
#include "platform/virtual_runtime.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/waits.h"

namespace {

namespace fs = std::filesystem;

// A folder with a stand-in opener that records its arguments, one a line, and the page it was
// given, then counts its run.
class Opener : public testing::Test {
  protected:
    Opener() {
        fs::create_directory(dir / "pages");
        fs::permissions(dir / "pages", fs::perms::owner_all);
        script = dir / "opener.sh";
        std::ofstream(script) << "#!/bin/sh\n"
                                 "d=$(dirname \"$0\")\n"
                                 "printf '%s\\n' \"$@\" > \"$d/argv\"\n"
                                 "cat \"$1\" > \"$d/page\" 2>/dev/null\n"
                                 "echo run >> \"$d/runs\"\n";
        fs::permissions(script, fs::perms::owner_all);
    }
    // Waits for the stand-in to finish (a bound, not a measure: it ends at once).
    bool ranOnce() { return ran(++runs_); }
    // Waits for `n` runs of the stand-in in all, so that none outlives the test's folder.
    bool ran(std::size_t n) {
        auto runs = [&] {
            const std::string text = support::fileText(dir / "runs");
            return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        };
        support::pollUntil([&] { return runs() >= n; });
        return runs() == n;
    }
    std::vector<fs::path> pages() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir / "pages")) out.push_back(e.path());
        return out;
    }

    const support::TempDir folder{"ravolt-opener"};
    fs::path dir = folder.path, script;
    std::size_t runs_ = 0;  // the runs waited for so far
    platform::VirtualRuntime rt;
};

TEST_F(Opener, OnlyHttpAddressesAreOpened) {
    platform::XdgUrlOpener opener(rt, script.string(), (dir / "pages").string());
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "http://a b", "https://",
                            "-x http://a", ""}) {
        EXPECT_FALSE(opener.open(url)) << url;
        EXPECT_FALSE(opener.openSecret(url)) << url;
    }
    EXPECT_TRUE(pages().empty());
    EXPECT_FALSE(fs::exists(dir / "argv"));
    ASSERT_TRUE(opener.open("https://portal.test/duihuan"));
    ASSERT_TRUE(ranOnce());
    EXPECT_EQ(support::fileText(dir / "argv"), "https://portal.test/duihuan\n");
}

TEST_F(Opener, ASecretAddressGoesThroughAPrivatePageThatGoesAfterAMinute) {
    const std::string url = "https://portal.test/chongzhi/member.php?l=li&z=s3cr3t%27x&m=abc";
    platform::XdgUrlOpener opener(rt, script.string(), (dir / "pages").string());
    ASSERT_TRUE(opener.openSecret(url));
    ASSERT_TRUE(ranOnce());
    const auto made = pages();
    ASSERT_EQ(made.size(), 1u);
    // The opener's one argument is the page's path: no password in it.
    EXPECT_EQ(support::fileText(dir / "argv"), made[0].string() + "\n");
    EXPECT_EQ(support::fileText(dir / "argv").find("s3cr3t"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(made[0].c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << "readable by the user only";
    const std::string page = support::fileText(dir / "page");
    EXPECT_EQ(page, platform::RedirectPage(url));
    EXPECT_NE(page.find("url='https://portal.test/chongzhi/member.php?l=li&amp;z=s3cr3t%27x&amp;"
                        "m=abc'"),
              std::string::npos);
    // An address cannot leave the attribute it stands in.
    const std::string odd = platform::RedirectPage("https://p.test/?a='b\"><script>&c");
    EXPECT_NE(odd.find("https://p.test/?a=%27b%22%3E%3Cscript%3E&amp;c"), std::string::npos);
    EXPECT_EQ(odd.find("<script>"), std::string::npos);
    rt.advance(platform::XdgUrlOpener::kPageLifetimeMs - 1);
    EXPECT_TRUE(fs::exists(made[0])) << "there for the browser's first minute";
    rt.advance(1);
    EXPECT_FALSE(fs::exists(made[0])) << "removed after a minute";
    EXPECT_TRUE(pages().empty());
}

TEST_F(Opener, PagesGoInTurnAndAllGoWithTheOpener) {
    {
        platform::XdgUrlOpener opener(rt, script.string(), (dir / "pages").string());
        ASSERT_TRUE(opener.openSecret("https://p.test/?z=1"));
        rt.advance(30'000);
        ASSERT_TRUE(opener.openSecret("https://p.test/?z=2"));
        ASSERT_TRUE(opener.openSecret("https://p.test/?z=3"));
        EXPECT_EQ(pages().size(), 3u);
        rt.advance(30'000);
        EXPECT_EQ(pages().size(), 2u) << "the first page's minute is over";
        EXPECT_EQ(pages().size(), 2u);
        runs_ += 3;
        EXPECT_TRUE(ran(runs_));
    }
    EXPECT_TRUE(pages().empty()) << "the opener takes its pages with it";
}

// Without a folder given, the pages go to $XDG_RUNTIME_DIR when it is a folder closed to
// others, else to a folder of the opener's own, closed to others and removed with it.
TEST_F(Opener, PagesGoToAFolderClosedToOthers) {
    const fs::path shared = dir / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all);
    const char* was = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = was ? was : "";
    ::setenv("TMPDIR", dir.c_str(), 1);
    for (const fs::path& runtime : {dir / "pages", shared}) {
        SCOPED_TRACE(runtime.string());
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        fs::path page;
        {
            platform::XdgUrlOpener opener(rt, script.string());
            ASSERT_TRUE(opener.openSecret("https://p.test/?z=1"));
            ASSERT_TRUE(ranOnce());
            page = fs::path(support::fileText(dir / "argv")
                                .substr(0, support::fileText(dir / "argv").size() - 1));
            EXPECT_TRUE(fs::exists(page));
            if (runtime == shared) {
                EXPECT_NE(page.parent_path(), shared);
                EXPECT_EQ(page.parent_path().parent_path(), dir) << "the opener's own folder";
                std::error_code ec;
                EXPECT_EQ(fs::status(page.parent_path(), ec).permissions(), fs::perms::owner_all);
            } else {
                EXPECT_EQ(page.parent_path(), runtime);
            }
        }
        EXPECT_FALSE(fs::exists(page));
        if (runtime == shared) {
            EXPECT_FALSE(fs::exists(page.parent_path())) << "the opener's folder goes with it";
        }
    }
    ::unsetenv("TMPDIR");
    if (was)
        ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace

namespace {

// Sets a path's times (not through a link) `ageSeconds` into the past.
void age(const fs::path& p, int ageSeconds) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    now.tv_sec -= ageSeconds;
    const struct timespec times[2] = {now, now};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << p;
}

using support::ScopedEnv;

TEST_F(Opener, TheOwnFolderGoesWithItsLastPageAndComesBackForTheNext) {
    const ScopedEnv tmp("TMPDIR", dir.string());
    const ScopedEnv runtime("XDG_RUNTIME_DIR", "");
    platform::XdgUrlOpener opener(rt, script.string());
    ASSERT_TRUE(opener.openSecret("https://p.test/?z=1"));
    ASSERT_TRUE(ranOnce());
    const fs::path first = fs::path(
        support::fileText(dir / "argv").substr(0, support::fileText(dir / "argv").size() - 1));
    EXPECT_EQ(first.parent_path().parent_path(), dir);
    EXPECT_EQ(first.parent_path().filename().string().rfind("ravolt-pages-", 0), 0u);
    rt.advance(platform::XdgUrlOpener::kPageLifetimeMs);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(first.parent_path())) << "no empty folder stays";
    ASSERT_TRUE(opener.openSecret("https://p.test/?z=2"));
    ASSERT_TRUE(ranOnce());
    const fs::path second = fs::path(
        support::fileText(dir / "argv").substr(0, support::fileText(dir / "argv").size() - 1));
    EXPECT_TRUE(fs::exists(second));
    EXPECT_EQ(fs::status(second.parent_path()).permissions(), fs::perms::owner_all);
}

// The program's end leaves without destructors: removeHeldForEnd takes every opener's pages and
// folders at once, and the openers going afterwards find nothing left to do.
TEST_F(Opener, RemoveEveryPageTakesThePagesOfEveryOpener) {
    const ScopedEnv tmp("TMPDIR", dir.string());
    const ScopedEnv runtime("XDG_RUNTIME_DIR", "");
    std::vector<fs::path> made;
    {
        platform::XdgUrlOpener own(rt, script.string());
        platform::XdgUrlOpener given(rt, script.string(), (dir / "pages").string());
        ASSERT_TRUE(own.openSecret("https://p.test/?z=1"));
        ASSERT_TRUE(ranOnce());
        made.push_back(
            support::fileText(dir / "argv").substr(0, support::fileText(dir / "argv").size() - 1));
        ASSERT_TRUE(given.openSecret("https://p.test/?z=2"));
        ASSERT_TRUE(ranOnce());
        made.push_back(
            support::fileText(dir / "argv").substr(0, support::fileText(dir / "argv").size() - 1));
        for (const fs::path& p : made) ASSERT_TRUE(fs::exists(p)) << p;
        platform::removeHeldForEnd();
        for (const fs::path& p : made) EXPECT_FALSE(fs::exists(p)) << p;
        EXPECT_FALSE(fs::exists(made[0].parent_path())) << "the own folder";
        EXPECT_TRUE(fs::exists(dir / "pages")) << "a folder given is not the opener's";
    }
    EXPECT_TRUE(pages().empty());
}

// The page the stand-in opener was last given.
fs::path lastPage(const fs::path& dir) {
    const std::string argv = support::fileText(dir / "argv");
    return argv.substr(0, argv.size() - 1);
}

// Whether the page at `p`, and the folder of the opener's own it stands in (if it does), have
// the names of ones made under the lock of `tag` ("" for none known).
bool madeUnder(const std::string& tag, const fs::path& p) {
    const std::string mark = tag.empty() ? "" : tag + "-";
    auto named = [&](const std::string& name, const std::string& prefix,
                     const std::string& suffix) {
        return name.rfind(prefix + mark, 0) == 0 &&
               name.size() == prefix.size() + mark.size() + 6 + suffix.size() &&
               name.ends_with(suffix);
    };
    const std::string folder = p.parent_path().filename().string();
    return named(p.filename().string(), "ravolt-page-", ".html") &&
           (folder.rfind("ravolt-pages-", 0) != 0 || named(folder, "ravolt-pages-", ""));
}

// What runs left, as the next start under a lock finds it: pages and folders of pages made
// under this lock (of any age: one made a second ago as well as old ones), under another lock
// (another window folder's run, which may be going), and under none known (by a run before it
// knew its lock, or an older program: young or outlived), in the runtime folder and in the
// temporary folder; beside what is not the opener's (links, other names, a malformed tag,
// folders open to others or holding other files, a link to a folder).
class Leftovers : public Opener {
  protected:
    struct Row {
        fs::path path;
        bool staysWithTheLock;
    };
    // Plants the folders' contents, names made under the lock of `ours` and of `theirs` as
    // well as under none; the rows to check once the leftovers went.
    std::vector<Row> plant(const std::string& ours, const std::string& theirs) {
        for (const fs::path& p : {tmpDir, runDir, elsewhere}) {
            fs::create_directory(p);
            fs::permissions(p, fs::perms::owner_all);
        }
        const int old = platform::XdgUrlOpener::kPageLifetimeMs / 1000 + 60;
        auto file = [&](const fs::path& p, int ageSeconds) {
            std::ofstream(p) << "page";
            age(p, ageSeconds);
        };
        auto folder = [&](const fs::path& p, fs::perms perms) {
            fs::create_directory(p);
            fs::permissions(p, perms);
        };
        // The name of a page or folder made under the lock of `tag`.
        auto page = [](const std::string& tag, const std::string& rest) {
            return "ravolt-page-" + (tag.empty() ? "" : tag + "-") + rest;
        };
        auto pages = [](const std::string& tag, const std::string& rest) {
            return "ravolt-pages-" + (tag.empty() ? "" : tag + "-") + rest;
        };
        std::ofstream(elsewhere / "target.html") << "kept";
        file(elsewhere / page(ours, "Elsewh.html"), old);
        // In the runtime folder.
        file(runDir / page(ours, "Old001.html"), old);
        file(runDir / page(ours, "Fresh1.html"), 1);
        file(runDir / page("", "Old002.html"), old);
        file(runDir / page("", "Fresh2.html"), 1);
        file(runDir / page(theirs, "Old003.html"), old);
        file(runDir / page(theirs, "Fresh3.html"), 1);
        fs::create_symlink(elsewhere / "target.html", runDir / page(ours, "Link01.html"));
        file(runDir / "notes.html", old);
        file(runDir / page(ours, "Old004.htm"), old);
        file(runDir / page("G" + ours.substr(1), "Old005.html"), old);
        // Folders of pages in the temporary folder.
        folder(tmpDir / pages(ours, "Killed"), fs::perms::owner_all);
        file(tmpDir / pages(ours, "Killed") / page(ours, "Fresh4.html"), 1);
        folder(tmpDir / pages(ours, "Empty1"), fs::perms::owner_all);
        folder(tmpDir / pages(ours, "Mixed1"), fs::perms::owner_all);
        file(tmpDir / pages(ours, "Mixed1") / page(ours, "Old006.html"), old);
        file(tmpDir / pages(ours, "Mixed1") / "other.txt", old);
        folder(tmpDir / pages(ours, "Opened"), fs::perms::owner_all | fs::perms::group_read |
                                                   fs::perms::group_exec | fs::perms::others_read |
                                                   fs::perms::others_exec);
        file(tmpDir / pages(ours, "Opened") / page(ours, "Old007.html"), old);
        fs::create_directory_symlink(elsewhere, tmpDir / pages(ours, "Linked"));
        folder(tmpDir / pages(theirs, "Live01"), fs::perms::owner_all);
        file(tmpDir / pages(theirs, "Live01") / page(theirs, "Old008.html"), old);
        folder(tmpDir / pages(theirs, "Empty2"), fs::perms::owner_all);
        age(tmpDir / pages(theirs, "Empty2"), old);
        folder(tmpDir / pages("", "Killed"), fs::perms::owner_all);
        file(tmpDir / pages("", "Killed") / page("", "Old009.html"), old);
        folder(tmpDir / pages("", "Empty3"), fs::perms::owner_all);
        age(tmpDir / pages("", "Empty3"), old);
        folder(tmpDir / pages("", "JustMd"), fs::perms::owner_all);
        folder(tmpDir / pages("", "Recent"), fs::perms::owner_all);
        file(tmpDir / pages("", "Recent") / page("", "Fresh5.html"), 1);
        folder(tmpDir / "ravolt-Other1", fs::perms::owner_all);
        return {
            {runDir / page(ours, "Old001.html"), false},
            {runDir / page(ours, "Fresh1.html"), false},
            {runDir / page("", "Old002.html"), false},
            {runDir / page("", "Fresh2.html"), true},
            {runDir / page(theirs, "Old003.html"), true},
            {runDir / page(theirs, "Fresh3.html"), true},
            {runDir / page(ours, "Link01.html"), true},
            {runDir / "notes.html", true},
            {runDir / page(ours, "Old004.htm"), true},
            {runDir / page("G" + ours.substr(1), "Old005.html"), true},
            {tmpDir / pages(ours, "Killed"), false},
            {tmpDir / pages(ours, "Empty1"), false},
            {tmpDir / pages(ours, "Mixed1") / page(ours, "Old006.html"), false},
            {tmpDir / pages(ours, "Mixed1") / "other.txt", true},
            {tmpDir / pages(ours, "Opened") / page(ours, "Old007.html"), true},
            {tmpDir / pages(ours, "Linked"), true},
            {tmpDir / pages(theirs, "Live01") / page(theirs, "Old008.html"), true},
            {tmpDir / pages(theirs, "Empty2"), true},
            {tmpDir / pages("", "Killed"), false},
            {tmpDir / pages("", "Empty3"), false},
            {tmpDir / pages("", "JustMd"), true},
            {tmpDir / pages("", "Recent") / page("", "Fresh5.html"), true},
            {elsewhere / page(ours, "Elsewh.html"), true},
            {elsewhere / "target.html", true},
            {tmpDir / "ravolt-Other1", true},
        };
    }

    const fs::path tmpDir = dir / "tmp", runDir = dir / "run", elsewhere = dir / "elsewhere",
                   locks = dir / "locks", otherLocks = dir / "other-locks";
    const ScopedEnv tmp{"TMPDIR", tmpDir.string()};
    const ScopedEnv runtime{"XDG_RUNTIME_DIR", runDir.string()};
};

// Holding the instance lock, the start is the only run under it: every page and folder made
// under the lock goes at once, whatever its age, as does one made under none that outlived a
// page's lifetime; what another lock's run made stays, as does anything else and the pages
// this run's opener made, before it knew its lock (without a tag) and after (with it).
TEST_F(Leftovers, WhatRunsUnderTheLockLeftGoesOnceTheStartHoldsIt) {
    platform::FileInstanceLock lock(locks.string()), another(otherLocks.string());
    ASSERT_EQ(another.acquire(), platform::InstanceLock::Result::Acquired);
    ASSERT_EQ(lock.acquire(), platform::InstanceLock::Result::Acquired);
    ASSERT_NE(lock.tag(), another.tag());
    std::vector<Row> rows = plant(lock.tag(), another.tag());
    platform::XdgUrlOpener opener(rt, script.string());
    ASSERT_TRUE(opener.openSecret("https://p.test/?z=1"));
    ASSERT_TRUE(ranOnce());
    const fs::path before = lastPage(dir);
    ASSERT_EQ(before.parent_path(), runDir);
    EXPECT_TRUE(madeUnder("", before)) << before;
    rows.push_back({before, true});

    opener.removeLeftovers(lock);
    for (const Row& row : rows)
        EXPECT_EQ(fs::exists(fs::symlink_status(row.path)), row.staysWithTheLock) << row.path;
    EXPECT_EQ(support::fileText(elsewhere / "target.html"), "kept");

    ASSERT_TRUE(opener.openSecret("https://p.test/?z=2"));
    ASSERT_TRUE(ranOnce());
    const fs::path after = lastPage(dir);
    EXPECT_TRUE(madeUnder(lock.tag(), after)) << after;
    opener.removeLeftovers(lock);
    EXPECT_TRUE(fs::exists(before));
    EXPECT_TRUE(fs::exists(after));
}

// Without the lock another run may still own any page: nothing is removed, neither while
// another run holds the lock nor before this one has taken it.
TEST_F(Leftovers, WithoutTheLockNothingGoes) {
    platform::FileInstanceLock other(locks.string()), ours(locks.string());
    ASSERT_EQ(other.acquire(), platform::InstanceLock::Result::Acquired);
    const std::vector<Row> rows = plant(other.tag(), "0123456789abcdef");
    platform::XdgUrlOpener opener(rt, script.string());
    opener.removeLeftovers(ours);  // not taken yet
    ASSERT_EQ(ours.acquire(), platform::InstanceLock::Result::HeldElsewhere);
    opener.removeLeftovers(ours);
    for (const Row& row : rows) EXPECT_TRUE(fs::exists(fs::symlink_status(row.path))) << row.path;
}

// Two runs under two window folders, each holding its own lock, share the runtime folder (or
// the temporary folder): the sweep of either leaves the other's pages and folder, whatever
// their age.
TEST_F(Leftovers, RunsUnderOtherLocksKeepTheirPages) {
    for (const std::string& runtimeFolder : {runDir.string(), std::string()}) {
        SCOPED_TRACE("runtime folder '" + runtimeFolder + "'");
        const ScopedEnv inRuntime("XDG_RUNTIME_DIR", runtimeFolder);
        fs::create_directory(tmpDir);
        fs::create_directory(runDir);
        fs::permissions(runDir, fs::perms::owner_all);
        platform::FileInstanceLock lockA(locks.string()), lockB(otherLocks.string());
        ASSERT_EQ(lockA.acquire(), platform::InstanceLock::Result::Acquired);
        ASSERT_EQ(lockB.acquire(), platform::InstanceLock::Result::Acquired);
        platform::XdgUrlOpener a(rt, script.string()), b(rt, script.string());
        a.removeLeftovers(lockA);
        b.removeLeftovers(lockB);
        ASSERT_TRUE(a.openSecret("https://p.test/?z=a"));
        ASSERT_TRUE(ranOnce());
        const fs::path pageA = lastPage(dir);
        ASSERT_TRUE(b.openSecret("https://p.test/?z=b"));
        ASSERT_TRUE(ranOnce());
        const fs::path pageB = lastPage(dir);
        ASSERT_TRUE(madeUnder(lockA.tag(), pageA)) << pageA;
        ASSERT_TRUE(madeUnder(lockB.tag(), pageB)) << pageB;
        age(pageA, platform::XdgUrlOpener::kPageLifetimeMs / 1000 + 60);
        age(pageB, platform::XdgUrlOpener::kPageLifetimeMs / 1000 + 60);
        a.removeLeftovers(lockA);
        b.removeLeftovers(lockB);
        EXPECT_TRUE(fs::exists(pageA));
        EXPECT_TRUE(fs::exists(pageB));
    }
}

}  // namespace
