// The preference store: what a fresh install reads, values that outlive the process (and a
// killed one), damaged files and bad rows, and the process values every new world resets.
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/Registrations.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "gameplay/GameConfiguration.h"
#include "gameplay/GlobalScripts.h"
#include "platform/Prefs.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a preference file of its own under the temp directory and gathers what the store
// warns about. Tests open stores through Open(), write and read, then reopen the same path to see
// what really reached the disk; raw SQLite connections and forked children play other programs,
// damage and sudden death. GoogleTest builds a new fixture object for each test, so the warnings
// start empty, but within a test they pile up over several opens until the test clears them.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This runs before each test, so registering the types has to tolerate being repeated
        // within one process.
        RegisterAllTypes();
        // The process id keeps two test runs on one machine apart, and the test's name keeps the
        // tests of one run apart.
        folder = fs::temp_directory_path() /
                 ("household-prefs-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run with the same process id could have left files behind. The folder is
        // removed and not created again, so a test starts as a fresh install whose folders the
        // store has to make itself.
        fs::remove_all(folder);
        file = (folder / "household" / "prefs.db").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    // The callback captures this fixture, so a store opened here must not outlive the test.
    // Children that report for themselves, like ProbeStore, pass their own callback, since a push
    // into a forked copy of warnings never reaches the parent.
    std::shared_ptr<PrefStore> Open() {
        return PrefStore::Open(file, [this](const std::string& w) { warnings.push_back(w); });
    }

    // The file the store moved aside, or empty when there is none.
    std::string Aside() const {
        // SQLite's side files share the moved database's name plus "-wal" or "-shm", so they match
        // the prefix and have to be skipped. Directory order is unspecified, so the answer is
        // definite only while at most one database was moved aside. The iterator throws if the
        // folder does not exist.
        for (const auto& entry : fs::directory_iterator(fs::path(file).parent_path()))
            if (entry.path().filename().string().starts_with("prefs.db.corrupt-") &&
                !entry.path().string().ends_with("-wal") &&
                !entry.path().string().ends_with("-shm"))
                return entry.path().string();
        return {};
    }

    fs::path folder;
    std::string file;
    std::vector<std::string> warnings;
};

// Reads bytes without any translation, so two results can be compared to prove a file was left
// untouched. A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs statements over a connection of its own, as a foreign program would, behind the store's
// back. sqlite3_open creates a missing file but not its folder, so the folder has to exist
// already.
void Sql(const std::string& path, const std::string& statements) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper alone; the test that called it carries on with the
    // failure recorded.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    // On success error is still null, which sqlite3_free accepts.
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST_F(PrefsTest, FreshInstallReadsAsNothingStoredAndFieldsMatchTheirStoredNames) {
    WorldOptions options;
    options.prefs = Open();
    // The world gets the store through its options; the static GameConfiguration and PlayerPrefs
    // calls below name no store and are made while this world lives.
    World world(options);
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(fs::exists(file));  // its folders were created

    // Absent integers read 0: no coins, level 0, no progress in either mode, zombie mode,
    // sound and music on, no rating, no first-visit gift, no reward pending.
    const std::vector<std::pair<const std::string*, const char*>> keys = {
        {&GameConfiguration::GoldKey, "Gold"},
        {&GameConfiguration::CoinsKey, "Coins"},
        {&GameConfiguration::GemsKey, "Gems"},
        {&GameConfiguration::GunKey, "Gun"},
        {&GameConfiguration::SelectedItemKey, "SelectedItem"},
        {&GameConfiguration::XPKey, "XP"},
        {&GameConfiguration::SelectedLevelKey, "SelectedLevel"},
        {&GameConfiguration::TPSCompletedLevelsKey, "TPSCompletedLevels"},
        {&GameConfiguration::FPSCompletedLevelsKey, "FPSCompletedLevels"},
        {&GameConfiguration::SelectedModeKey, "SelectedMode"},
        {&GameConfiguration::SelectedEnvironmentKey, "SelectedEnvironment"},
        {&GameConfiguration::SoundKey, "Sound"},
        {&GameConfiguration::MusicKey, "Music"},
        {&GameConfiguration::ReviewedKey, "Reviewed"},
        {&GameConfiguration::GiveRewardKey, "Rewarded"},
        {&GameConfiguration::FirstTimePlayedKey, "FirstTimePlayed"},
    };
    // Reading comes before the HasKey check on purpose of order: a getter that stored its default
    // of 0 would make the key exist and fail the second check.
    for (const auto& [field, literal] : keys) {
        SCOPED_TRACE(literal);
        EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(*field), 0);
        EXPECT_FALSE(PlayerPrefs::HasKey(literal));
    }
    // A caller naming the literal sees what a caller naming the field wrote.
    int value = 1;
    // The sixteen keys get the distinct values 1 to 16, Gold 1, Coins 2 and so on up to
    // FirstTimePlayed 16. Two fields that shared a stored name, or had theirs swapped, would read
    // back a wrong number.
    for (const auto& [field, literal] : keys)
        GameConfiguration::SetIntegerKeyValue(*field, value++);
    // The reads wait until the last write is done; checking inside the writing loop would miss a
    // later field overwriting an earlier one.
    value = 1;
    for (const auto& [field, literal] : keys) EXPECT_EQ(PlayerPrefs::GetInt(literal), value++);

    // The two layers differ for a missing string: GameConfiguration answers a single space,
    // PlayerPrefs an empty string. Callers that compare with one of them depend on which layer
    // they asked.
    EXPECT_EQ(GameConfiguration::GetStringKeyValue("WatchVideoKey"), " ");
    EXPECT_EQ(PlayerPrefs::GetString("WatchVideoKey"), "");
    EXPECT_EQ(GameConfiguration::GetFloatKeyValue("Volume"), 0.0f);
    // A caller's default is returned when nothing is stored, so 1 comes back here where the plain
    // read would give 0.
    EXPECT_EQ(PlayerPrefs::GetInt("Spins", 1), 1);
}

// Writes a mix of values, replacements and deletions; Check expects exactly their outcome.
void WriteMix(PrefStore& s) {
    // Coins is written here and again at the end, with other keys between, so a store that kept
    // the first value or replayed writes out of order would show 250 instead of -40.
    s.SetInt("Coins", 250);
    s.SetFloat("Volume", 0.1f);
    s.SetString("WatchVideoKey", "spincoins2x");
    s.SetString("", "an empty key is a key");
    s.SetInt("Mode", 1);
    s.SetString("Mode", "story");  // another type replaces the integer
    s.SetInt("Sound", 1);
    // The row was just written, so this tests removing a real value and not the deletion of
    // something that never existed.
    s.DeleteKey("Sound");
    s.SetInt("Coins", -40);
}

// Takes any store, so the same expectations serve the one that did the writing, a second one on
// the same file, a reopened one, one in memory and one reading after a kill.
void CheckMix(const PrefStore& s) {
    EXPECT_EQ(s.GetInt("Coins"), -40);
    // Exact comparison is right here: a float widened to SQLite's 8-byte real and narrowed again
    // gives the same float back.
    EXPECT_EQ(s.GetFloat("Volume"), 0.1f);
    EXPECT_EQ(s.GetString("WatchVideoKey"), "spincoins2x");
    EXPECT_EQ(s.GetString(""), "an empty key is a key");
    EXPECT_EQ(s.GetString("Mode"), "story");
    // A key has one row whatever its type. Once the string is stored the integer 1 is gone, so the
    // integer read finds nothing although HasKey still says yes.
    EXPECT_EQ(s.GetInt("Mode"), std::nullopt);
    EXPECT_TRUE(s.HasKey("Mode"));
    EXPECT_FALSE(s.HasKey("Sound"));
    EXPECT_EQ(s.GetFloat("Coins"), std::nullopt);  // a wrong-typed read is absent
}

TEST_F(PrefsTest, ValuesReadBackAtOnceAndAfterReopening) {
    {
        // The block ends the life of both stores, so the check after it can only be met from the
        // file.
        auto first = Open();
        WriteMix(*first);
        CheckMix(*first);
        // The first store has not been closed, so what the second sees must have been committed by
        // the writes themselves and not by a destructor.
        auto second = Open();  // a second store on the same file, while the first is open
        CheckMix(*second);
    }
    CheckMix(*Open());
    EXPECT_TRUE(warnings.empty());

    auto store = Open();
    store->DeleteAll();
    // The store that deleted is still open; a newly opened one must already find the file empty of
    // Coins.
    EXPECT_FALSE(Open()->HasKey("Coins"));
}

TEST_F(PrefsTest, AStoreInMemoryKeepsItsValuesAndEachStandsAlone) {
    auto store = PrefStore::OpenInMemory();
    EXPECT_FALSE(store->HasKey("Coins"));
    WriteMix(*store);
    CheckMix(*store);
    EXPECT_FALSE(PrefStore::OpenInMemory()->HasKey("Coins"));  // a second one starts empty
    // Clearing must leave the store usable, so a write and a read follow it.
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("Mode"));
    store->SetInt("Coins", 5);
    EXPECT_EQ(store->GetInt("Coins"), 5);
    // SetUp removed the folder and did not create it again, so its absence shows that no file was
    // made on the way.
    EXPECT_FALSE(fs::exists(folder));  // nothing reaches the disk
}

// The child writes and dies, and the parent then reads the file. It passes only if a write is in
// the file by the time its call returns, because nothing gets to run afterwards.
TEST_F(PrefsTest, WriteSurvivesAProcessKilledRightAfterIt) {
    fs::create_directories(folder);
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child passes an empty callback, so the store has to cope with having nobody to warn.
        auto store = PrefStore::Open(file, {});
        WriteMix(*store);
        // SIGKILL cannot be caught, so the store's destructor does not run and the database is not
        // closed. The _exit below is reached only if kill fails, and the parent's WIFSIGNALED
        // check then reports it.
        kill(getpid(), SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    CheckMix(*Open());
    EXPECT_TRUE(warnings.empty());
}

// Three kinds of damage lead to the same outcome: the bad file is kept byte for byte under a new
// name, one warning names both paths, and the store goes on with a working file at the old path.
TEST_F(PrefsTest, DamagedFileIsMovedAsideAndAFreshStoreTakesItsPlace) {
    // The lambdas run later, inside the loop, and act on the fixture's file of that moment. The
    // last damage is a sound SQLite database whose prefs table has the wrong columns, so checking
    // the file format alone would not catch it.
    const std::vector<std::pair<const char*, std::function<void()>>> damages = {
        {"not a database",
         [&] { std::ofstream(file, std::ios::binary) << std::string(8192, 'x'); }},
        {"a page overwritten",
         [&] {
             {
                 // The inner block closes the store before the bytes are changed. The 400 values
                 // of 40 characters come to at least 16000 bytes, so the file is long enough for
                 // offset 4096 to fall on existing data.
                 auto store = Open();
                 for (int i = 0; i < 400; ++i)
                     store->SetString("key" + std::to_string(i), std::string(40, 'v'));
             }
             std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
             f.seekp(4096);
             f << std::string(4096, '\x5a');
         }},
        {"a wrong table", [&] { Sql(file, "CREATE TABLE prefs (name TEXT, number INTEGER);"); }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        fs::remove_all(folder);
        // The damages write the file directly and, unlike the store, do not create its folder.
        fs::create_directories(fs::path(file).parent_path());
        damage();
        // Taken after the damage and before the store opens, as the moved file must match the
        // damaged bytes and not the healthy ones.
        const std::string before = ReadAll(file);
        // One of the damages opened a store itself; clearing here makes the count below cover just
        // the open under test.
        warnings.clear();

        auto store = Open();
        std::string aside = Aside();
        ASSERT_FALSE(aside.empty());
        // Comparing inside EXPECT_TRUE keeps thousands of raw bytes out of the failure message,
        // which EXPECT_EQ would print.
        EXPECT_TRUE(ReadAll(aside) == before) << "the moved file lost its bytes";
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(file), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(aside), std::string::npos) << warnings[0];

        store->SetInt("Coins", 5);
        store.reset();
        // Reopening shows that the replacement is a sound file: the value is there and no second
        // warning was raised.
        EXPECT_EQ(Open()->GetInt("Coins"), 5);
        EXPECT_EQ(warnings.size(), 1u);
    }
}

TEST_F(PrefsTest, ADamagedFileGivesUpEveryRowThatStillReads) {
    {
        auto store = Open();
        for (int i = 0; i < 400; ++i)
            store->SetString("key" + std::to_string(i), "value" + std::to_string(i));
    }
    // A leaf in the middle of the table: the rows on the pages before and after it survive.
    {
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        // Overwrites 4096 bytes from offset 16384, which is the fifth page where pages are 4096
        // bytes long. Earlier pages, with the database header, stay whole.
        f.seekp(4 * 4096);
        f << std::string(4096, '\x5a');
    }
    auto store = Open();
    ASSERT_FALSE(Aside().empty());
    ASSERT_EQ(warnings.size(), 1u);
    // How many rows a page holds depends on SQLite's layout, so the survivors are counted and held
    // to a range: at least 250, yet fewer than 400, since the overwritten page must have cost
    // some. The warning has to state exactly the counted number.
    int kept = 0;
    for (int i = 0; i < 400; ++i) {
        const std::string key = "key" + std::to_string(i);
        if (!store->HasKey(key)) continue;
        ++kept;
        // A row that was kept must carry its own value, so key17 has to read value17; a missing
        // row is acceptable, a mixed-up one is not.
        EXPECT_EQ(store->GetString(key), "value" + std::to_string(i));
    }
    EXPECT_GE(kept, 250);
    EXPECT_LT(kept, 400);
    EXPECT_NE(warnings[0].find(std::to_string(kept) + " values that still read were kept"),
              std::string::npos)
        << warnings[0];
    store.reset();
    // The rescued rows have to be in the new file, not just in the memory of the store that did
    // the rescue.
    EXPECT_EQ(Open()->GetString("key0"), "value0");
    EXPECT_EQ(warnings.size(), 1u);
}

// Runs `body` in a child process, as an ordinary user when the tests run as root (root writes
// through any permission), and hands back what it returned.
std::string InChild(const std::function<std::string()>& body) {
    // The child sends its answer through this pipe because after a fork its memory is a copy, and
    // nothing it assigns is seen by the parent.
    int channel[2];
    if (pipe(channel) != 0) return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string said = body();
        if (write(channel[1], said.data(), said.size()) < 0) _exit(1);
        // _exit skips the exit handlers and stream buffers copied from the parent, so the test
        // program's output is not flushed twice.
        _exit(0);
    }
    // The parent has to close its own writing end. While it stays open the loop below never reads
    // an end of file and would hang.
    close(channel[1]);
    std::string said;
    char buffer[512];
    // The answer may be longer than the buffer, so reading goes on until end of file. This comes
    // before waitpid, as a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, size_t(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return said;
}

// Used both as the new owner of the test's files and as the identity the child takes on; the two
// have to agree, or the child could not open what it was given.
constexpr uid_t kNobody = 65534;

bool BecomeOrdinaryUser() {
    // The group goes first, because after setuid the process no longer has the right to change it.
    // Dropping root cannot be undone, so this is called in a child. Without root there is nothing
    // to drop and it returns true.
    return getuid() != 0 || (setgid(kNobody) == 0 && setuid(kNobody) == 0);
}

// What a store opened in a child reads, keeps for the run and warns: "coins=N after=M
// warnings=K: first warning".
std::string ProbeStore(const std::string& file) {
    std::vector<std::string> said;
    auto store = PrefStore::Open(file, [&](const std::string& w) { said.push_back(w); });
    // A missing value shows as -1, so "coins=-1" means nothing was read, as opposed to a stored 0.
    const int coins = store->GetInt("Coins").value_or(-1);
    store->SetInt("Coins", 900);
    store->SetString("Name", "held");
    const int after = store->GetInt("Coins").value_or(-1);
    // Callers compare the part before the first colon, for example "coins=250 after=900
    // warnings=1". Two writes were made, so one warning also shows that the second write stayed
    // quiet.
    return "coins=" + std::to_string(coins) + " after=" + std::to_string(after) +
           " warnings=" + std::to_string(said.size()) + ": " + (said.empty() ? "" : said[0]);
}

TEST_F(PrefsTest, AFileThatCannotBeWrittenIsReadAndLeftAsItIs) {
    struct Case {
        const char* name;
        fs::perms file;
        fs::perms folder;
        rlim_t sizeLimit;  // bytes a file may grow to; RLIM_INFINITY for no limit
    };
    const fs::perms rw = fs::perms::owner_read | fs::perms::owner_write;
    const fs::perms ro = fs::perms::owner_read;
    const fs::perms dirRw = fs::perms::owner_all;
    // The folder keeps its execute bit, without which the file inside could not be opened even for
    // reading.
    const fs::perms dirRo = fs::perms::owner_read | fs::perms::owner_exec;
    for (const Case& c : std::vector<Case>{{"read-only file", ro, dirRw, RLIM_INFINITY},
                                           {"read-only folder", rw, dirRo, RLIM_INFINITY},
                                           {"both read-only", ro, dirRo, RLIM_INFINITY},
                                           {"disk full", rw, dirRw, 0}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        // The temporary store closes at the end of this statement, so the file is complete before
        // it is copied into memory and its permissions change.
        Open()->SetInt("Coins", 250);
        const fs::path dir = fs::path(file).parent_path();
        const std::string before = ReadAll(file);
        if (getuid() == 0) {
            // When the tests run as root the child becomes another user, who must own the files
            // for the owner permissions set below to apply to it.
            for (const fs::path& p : {folder, dir.parent_path(), dir, fs::path(file)})
                ASSERT_EQ(chown(p.c_str(), kNobody, kNobody), 0) << p;
        }
        fs::permissions(file, c.file);
        fs::permissions(dir, c.folder);

        const std::string said = InChild([&] {
            if (!BecomeOrdinaryUser()) return std::string("could not drop root");
            if (c.sizeLimit != RLIM_INFINITY) {
                // Going over the file size limit raises SIGXFSZ, which ends the process by
                // default. Ignored, the write fails with an error instead, as on a full disk. The
                // limit governs files, so the reply still passes through the pipe.
                signal(SIGXFSZ, SIG_IGN);
                rlimit limit{c.sizeLimit, c.sizeLimit};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            return ProbeStore(file);
        });
        EXPECT_EQ(said.substr(0, said.find(':')), "coins=250 after=900 warnings=1") << said;
        EXPECT_NE(said.find(file + " cannot be written"), std::string::npos) << said;
        EXPECT_NE(said.find("changes are kept for this run only"), std::string::npos) << said;

        // Permissions come back before the checks, so that the file can be opened again and the
        // next round can remove the folder.
        fs::permissions(dir, dirRw);
        fs::permissions(file, rw);
        EXPECT_TRUE(Aside().empty());
        EXPECT_TRUE(ReadAll(file) == before) << "the file changed";
        warnings.clear();
        auto again = Open();
        EXPECT_EQ(again->GetInt("Coins"), 250);
        // Neither the 900 nor the Name written in the child may be found here, and the healthy
        // reopening must raise no warning.
        EXPECT_FALSE(again->HasKey("Name"));
        EXPECT_TRUE(warnings.empty());
    }
}

TEST_F(PrefsTest, AStoreThatCannotBeCreatedLivesInMemory) {
    fs::create_directories(folder);
    if (getuid() == 0) {
        ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
    }
    // The folder exists but takes no new entries, so creating "household" inside it fails. Its
    // permissions are restored before the checks, or TearDown could not clear it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string said = InChild([&] {
        if (!BecomeOrdinaryUser()) return std::string("could not drop root");
        return ProbeStore(file);
    });
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(said.substr(0, said.find(':')), "coins=-1 after=900 warnings=1") << said;
    EXPECT_NE(said.find("could not create " + file), std::string::npos) << said;
    EXPECT_NE(said.find("kept in memory for this run only"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(fs::path(file).parent_path()));
}

TEST_F(PrefsTest, AFileLockedByAnotherProgramIsAwaitedOrLeftAlone) {
    struct Case {
        const char* name;
        // The two holding times lie on either side of how long opening waits. The expected coins
        // also tell the cases apart: 0 stands for a store that gave up, and only then is a warning
        // due.
        int holdMs;
        int coins;
    };
    for (const Case& c : std::vector<Case>{{"released within the wait", 500, 250},
                                           {"held past the wait", 4200, 0}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        Open()->SetInt("Coins", 250);
        warnings.clear();
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        // BEGIN EXCLUSIVE alone still admits readers when a database is in WAL mode; exclusive
        // locking mode shuts them out too. The update sets a value to itself, so it makes a real
        // write without changing what is stored.
        ASSERT_EQ(sqlite3_exec(other,
                               "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                               "UPDATE prefs SET value = value WHERE key = 'Coins';",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // The lock is let go on another thread because Open below blocks this one while it waits.
        std::thread holder([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(c.holdMs));
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        });
        auto store = Open();
        EXPECT_EQ(store->GetInt("Coins").value_or(0), c.coins);
        EXPECT_EQ(warnings.size(), c.coins == 0 ? 1u : 0u);
        if (!warnings.empty()) {
            EXPECT_NE(warnings[0].find("locked by another program"), std::string::npos)
                << warnings[0];
        }
        // Joined before the last open, so the lock is certainly gone by then, and before the
        // captured variables leave scope. The 250 must still be there: a locked file is not a
        // damaged one and must not be moved aside.
        holder.join();
        store.reset();
        EXPECT_TRUE(Aside().empty());
        EXPECT_EQ(Open()->GetInt("Coins"), 250);
    }
}

TEST_F(PrefsTest, RowsThisProgramCannotReadAreAbsentAndCanBeOverwritten) {
    // Opening the store creates the prefs table, which the inserts below need, and the 9 is a good
    // row to set beside the bad ones.
    Open()->SetInt("Coins", 9);
    // Each row fails in its own way: an unknown type, text marked as an integer, 9999999999 over
    // the integer limit of 2147483647, 1e300 over a float's range, and a null value.
    Sql(file,
        "INSERT INTO prefs VALUES ('Blob', 'blob', x'00ff');"
        "INSERT INTO prefs VALUES ('IntAsText', 'int', 'seven');"
        "INSERT INTO prefs VALUES ('TooBig', 'int', 9999999999);"
        "INSERT INTO prefs VALUES ('FloatTooBig', 'float', 1e300);"
        "INSERT INTO prefs VALUES ('NoValue', 'string', NULL);");
    auto store = Open();
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(store->GetInt("Coins"), 9);
    for (const char* key : {"Blob", "IntAsText", "TooBig", "FloatTooBig", "NoValue"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store->HasKey(key));
        // The bad row still occupies its key in the table, so this write must replace it and not
        // collide with it. The reopening below proves the replacement was stored.
        store->SetInt(key, 3);
    }
    store.reset();
    store = Open();
    for (const char* key : {"Blob", "IntAsText", "TooBig", "FloatTooBig", "NoValue"})
        EXPECT_EQ(store->GetInt(key), 3) << key;
}

TEST_F(PrefsTest, WriteThatCannotReachTheDiskWarnsOnceAndHoldsForTheRun) {
    auto store = Open();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // An empty transaction is enough to keep the store from writing until the rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    // The first write runs into the lock and warns; the second finds the same trouble and must not
    // warn again. The read then gives 20, the value held in memory.
    store->SetInt("Coins", 10);
    store->SetInt("Coins", 20);
    EXPECT_EQ(store->GetInt("Coins"), 20);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"Coins\""), std::string::npos) << warnings[0];

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // With the lock gone a new write has to reach the file, and the older 10 or 20 must not land
    // on top of it.
    store->SetInt("Coins", 30);
    store.reset();
    EXPECT_EQ(Open()->GetInt("Coins"), 30);
    EXPECT_EQ(warnings.size(), 1u);
}

// Another program's connection holding the write lock on `path` until Release.
class LockHolder {
public:
    // BEGIN IMMEDIATE takes the write lock at once, not at the first change. EXPECT is used
    // because GoogleTest's ASSERT macros cannot be used in a constructor.
    explicit LockHolder(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~LockHolder() { Release(); }
    // Clearing db_ makes a second call do nothing, so a test may release early and leave the
    // destructor to run as usual.
    void Release() {
        if (db_ == nullptr) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// Coins and TPSCompletedLevels as the file holds them now, read as a third program would.
std::pair<int, int> OnDisk(const std::string& path) {
    sqlite3* db = nullptr;
    // -1 marks a key the file does not hold, or a file that could not be read, and so differs from
    // a stored 0.
    std::pair<int, int> found{-1, -1};
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &q, nullptr);
        // If preparing the query failed, q is still null and the loop is skipped, leaving both
        // numbers at -1.
        while (q != nullptr && sqlite3_step(q) == SQLITE_ROW) {
            std::string key = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
            if (key == "Coins") found.first = sqlite3_column_int(q, 1);
            if (key == "TPSCompletedLevels") found.second = sqlite3_column_int(q, 1);
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return found;
}

TEST_F(PrefsTest, WritesUnderAnotherProgramsLockWaitInOrderAndLandOnceItIsFree) {
    auto store = Open();
    store->SetInt("Coins", 3000);
    store->SetInt("TPSCompletedLevels", 0);
    LockHolder other(file);

    // The game buys a level: coins first, then the progress; then a few more changes.
    store->SetInt("Coins", 1500);
    store->SetInt("TPSCompletedLevels", 3);
    store->SetString("WatchVideoKey", "coin");
    store->DeleteKey("WatchVideoKey");
    store->SetInt("Coins", 0);
    // Reads are the game's own latest values at once.
    EXPECT_EQ(store->GetInt("Coins"), 0);
    EXPECT_EQ(store->GetInt("TPSCompletedLevels"), 3);
    EXPECT_FALSE(store->HasKey("WatchVideoKey"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("changes wait in memory and are written, in order, once it is free"),
              std::string::npos)
        << warnings[0];
    // The store already reads 0 and 3, while the file must still show the state from before the
    // lock.
    EXPECT_EQ(OnDisk(file), std::make_pair(3000, 0));

    other.Release();
    // Whenever the file is read, it holds a state the game had; the waiting changes land
    // together, without another write to carry them.
    const std::vector<std::pair<int, int>> states = {{3000, 0}, {1500, 0}, {1500, 3}, {0, 3}};
    std::pair<int, int> seen = OnDisk(file);
    // Polls for up to 500 rounds of 10 ms, about five seconds. The store is not touched meanwhile,
    // so the changes must be landing by the store's own doing.
    for (int i = 0; i < 500 && seen != std::make_pair(0, 3); ++i) {
        EXPECT_NE(std::find(states.begin(), states.end(), seen), states.end())
            << seen.first << ", " << seen.second;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        seen = OnDisk(file);
    }
    EXPECT_EQ(seen, std::make_pair(0, 3));

    // The game's writes reach the file directly again.
    store->SetInt("Coins", 250);
    // Read straight after the call with no polling: once the queue is empty, a write is on disk
    // when it returns.
    EXPECT_EQ(OnDisk(file), std::make_pair(250, 3));
    store.reset();
    store = Open();
    EXPECT_EQ(store->GetInt("Coins"), 250);
    EXPECT_FALSE(store->HasKey("WatchVideoKey"));
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(Aside().empty());
}

TEST_F(PrefsTest, ClosingUnderALockGivesTheWaitingChangesALastChanceAndSaysWhatWasLost) {
    struct Case {
        const char* name;
        int releaseAfterMs;  // -1: held past the close
        int coins;           // on disk afterwards
    };
    for (const Case& c :
         std::vector<Case>{{"freed while closing", 500, 7}, {"never freed", -1, 1}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        warnings.clear();
        auto store = Open();
        store->SetInt("Coins", 1);
        // Held by pointer so that the lock can be dropped by the thread, or after the close in the
        // case that never frees it.
        auto other = std::make_unique<LockHolder>(file);
        store->SetInt("Coins", 7);
        std::thread releaser;
        if (c.releaseAfterMs >= 0)
            releaser = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(c.releaseAfterMs));
                other->Release();
            });
        // Destroying the store is the step under test. It has to wait long enough for a lock freed
        // after 500 ms, yet give up when the lock stays.
        store.reset();
        // The thread uses the lock holder, so it has to finish before that object is destroyed.
        if (releaser.joinable()) releaser.join();
        other.reset();
        EXPECT_EQ(OnDisk(file).first, c.coins);
        // The first warning comes from the write that met the lock. A second one, counting the
        // single lost change, is due when closing could not write it.
        ASSERT_EQ(warnings.size(), c.releaseAfterMs >= 0 ? 1u : 2u);
        if (c.releaseAfterMs < 0) {
            EXPECT_NE(warnings[1].find("stayed locked by another program; the last 1 changes "
                                       "were not written"),
                      std::string::npos)
                << warnings[1];
        }
    }
}

TEST_F(PrefsTest, AProcessKilledWhileItsChangesWaitLeavesAStateItHad) {
    // The game's states keep TPSCompletedLevels at Coins or one below it; every file a kill
    // leaves must still read so.
    // Killed during the first write's wait, while changes wait, and about when they land.
    for (int killAfterMs : {500, 1200, 1360, 1500}) {
        SCOPED_TRACE(killAfterMs);
        fs::remove_all(folder);
        // Leaves a file with Coins 0 and no TPSCompletedLevels, so a child killed before a write
        // lands still leaves a readable state.
        Open()->SetInt("Coins", 0);
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            auto store = PrefStore::Open(file, {});
            // Both helper threads are detached because the process ends by the kill and nobody
            // could join them. The lock is held for 1300 ms, so the later two kills fall after its
            // release.
            std::thread([this] {
                LockHolder other(file);
                std::this_thread::sleep_for(std::chrono::milliseconds(1300));
            }).detach();
            std::thread([killAfterMs] {
                std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
                kill(getpid(), SIGKILL);
            }).detach();
            // Gives the other thread time to take the lock before the first write.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // A frame's worth of writes at a time, as a game makes them.
            for (int i = 1;; ++i) {
                // Coins goes first, so at round 5 the states are (5, 4) and then (5, 5). Swapping
                // these two lines would break the rule checked below.
                store->SetInt("Coins", i);
                store->SetInt("TPSCompletedLevels", i);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        std::pair<int, int> state = OnDisk(file);
        // A missing TPSCompletedLevels reads as -1 and counts as 0, so Coins 1 with no progress
        // stored yet still fits the rule.
        const int coins = state.first, levels = std::max(state.second, 0);
        EXPECT_TRUE(levels == coins || levels == coins - 1) << coins << ", " << levels;
        EXPECT_TRUE(Open()->GetInt("Coins").has_value());
        EXPECT_TRUE(Aside().empty());
    }
}

TEST_F(PrefsTest, DefaultPathFollowsTheDataHome) {
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // The values are copied, since the pointers getenv returns may no longer be valid once setenv
    // changes the environment.
    const std::optional<std::string> data = savedData ? std::optional(savedData) : std::nullopt;
    const std::optional<std::string> home = savedHome ? std::optional(savedHome) : std::nullopt;
    struct Case {
        const char* data;
        const char* expected;
    };
    // An absolute data home is used as given. An unset one and a relative one both fall back to
    // the folder under HOME.
    for (const Case& c : {Case{"/srv/data", "/srv/data/household/prefs.db"},
                          Case{nullptr, "/home/ann/.local/share/household/prefs.db"},
                          Case{"relative/data", "/home/ann/.local/share/household/prefs.db"}}) {
        setenv("HOME", "/home/ann", 1);
        if (c.data)
            setenv("XDG_DATA_HOME", c.data, 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(PrefStore::DefaultPath(), c.expected);
    }
    // A variable that was not set before has to be unset again; setting it to an empty string
    // would leave later tests a different environment.
    if (data)
        setenv("XDG_DATA_HOME", data->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (home)
        setenv("HOME", home->c_str(), 1);
    else
        unsetenv("HOME");
}

TEST_F(PrefsTest, EveryNewWorldStartsGlobalScriptsFromZero) {
    {
        // The values are static and outlive this world. Each is given something other than its
        // starting value, so one that the next world forgot to reset would show.
        World world;
        GlobalScripts::mainmenu_checkbt = 3;
        GlobalScripts::gameState = GlobalScripts::GamePlaying;
        GlobalScripts::damage_player = 12.5f;
        GlobalScripts::timeOver = true;
        GlobalScripts::GameStarted = true;
        GlobalScripts::HeadShot = true;
        GlobalScripts::isreset = true;
        GlobalScripts::DimndCount = 4;
        GlobalScripts::CurrLevelIndex = 2;
        GlobalScripts::weaponIndex = 1;
        GlobalScripts::Succeed = 1;
        GlobalScripts::currIndex = true;
        GlobalScripts::countBottle = 6;
        GlobalScripts::playerPassed = true;
        GlobalScripts::Try = 2;
    }
    // The first world is gone by now, and building this one is what must bring the values back.
    World world;
    EXPECT_EQ(GlobalScripts::mainmenu_checkbt, 0);
    EXPECT_EQ(GlobalScripts::gameState, GlobalScripts::GameReady);
    EXPECT_EQ(GlobalScripts::damage_player, 0.0f);
    EXPECT_FALSE(GlobalScripts::timeOver);
    EXPECT_FALSE(GlobalScripts::GameStarted);
    EXPECT_FALSE(GlobalScripts::HeadShot);
    EXPECT_FALSE(GlobalScripts::isreset);
    EXPECT_EQ(GlobalScripts::DimndCount, 0);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
    EXPECT_EQ(GlobalScripts::weaponIndex, 0);
    EXPECT_EQ(GlobalScripts::Succeed, 0);
    EXPECT_FALSE(GlobalScripts::currIndex);
    EXPECT_EQ(GlobalScripts::countBottle, 0);
    EXPECT_FALSE(GlobalScripts::playerPassed);
    EXPECT_EQ(GlobalScripts::Try, 0);
}

}  // namespace
