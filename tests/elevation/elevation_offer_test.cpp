// Which refusals offer the retry as administrator: the outcomes of the real
// use cases on the in-memory platform, with the refusal each meets.
#include "elevation/elevation_offer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/memory/memory_platform.h"
#include "switching/game_session.h"
#include "tests/support/game_folder.h"

namespace korvelle::elevation {
namespace {

using platform::memory::FileLock;
using platform::memory::FileOp;
using platform::memory::MemoryPlatform;
using platform::memory::RegistryDenial;
using switching::GameSession;
namespace error = platform::error;
namespace testing = switching::testing;

// This testing is the alias for switching::testing; GoogleTest's own namespace is reached as
// ::testing.
const std::wstring kGameDir = testing::kGameDir;
// Differs from the level 3 that startConverted converts to.
constexpr int kToLevel = 11;

// A folder with the original files and a session on it. The constructor's body runs after the
// session member is built, so the files appear only then; the cases that use the session call
// find() or start() before anything else.
struct Fixture {
    Fixture() {
        // find() and start() take no path: the game is found where the program itself lies.
        os.setOwnExeDirectory(kGameDir);
        testing::addPayloads(os);
        testing::installOriginals(os);
    }
    // Found, with its first-time backup, converted once so that a restore has work.
    void startConverted() {
        // start() takes the backup that restore() later reads, so it has to come before the
        // conversion.
        session.start();
        // A failed ASSERT leaves only this helper; the calling case runs on, with the failure
        // recorded.
        ASSERT_TRUE(session.convert(3).ok());
    }

    // Declared before the session, which is constructed from it: members are initialised in the
    // order of declaration and destroyed in reverse. The one object fills four of the session's
    // constructor parameters.
    MemoryPlatform os;
    GameSession session{os, os, os, os, testing::payloadCatalogue()};
};

struct Case {
    const char* name;
    // Sets up the refusal, runs the use case and asks whether it offers the retry.
    std::function<bool(Fixture&)> run;
    bool offers;
};

TEST(ElevationOffer, OnlyARefusalForAccessRightsThatChangedNothingOffersTheRetry) {
    // The rows that expect true all meet a denied access. The others succeed, meet a lock, a full
    // disk or another error, could not finish their undo, or need no backup at all.
    const Case cases[] = {
        {"conversion: writing into the folder refused",
         [](Fixture& f) {
             f.session.find();
             // Set after find(), so that only convert() can meet it. The name is a fragment that
             // picks out the files to refuse.
             f.os.failOn(FileOp::WriteNewFile, L"STORM", error::kAccessDenied);
             return offersElevation(f.session.convert(kToLevel));
         },
         true},
        {"conversion: a rename refused",
         [](Fixture& f) {
             f.session.find();
             // Refused at the renaming instead of the writing. The offer holds as long as the undo
             // finished, in contrast to the rollbackIncomplete row below.
             f.os.failOn(FileOp::MoveFile, L"BATTLE", error::kAccessDenied);
             return offersElevation(f.session.convert(kToLevel));
         },
         true},
        {"conversion: the game runs",
         [](Fixture& f) {
             f.session.find();
             // A running program's file stays locked for an administrator as well; closing the
             // game is what helps.
             f.os.setLock(kGameDir + L"StarCraft.exe", FileLock::RunningImage);
             return offersElevation(f.session.convert(kToLevel));
         },
         false},
        {"conversion: a file open in another program",
         [](Fixture& f) {
             f.session.find();
             // Windows refuses to rename or delete a file that another program holds open without
             // sharing deletion, whatever rights the caller has.
             f.os.setLock(kGameDir + L"STORM.DLL", FileLock::OpenWithoutShareDelete);
             return offersElevation(f.session.convert(kToLevel));
         },
         false},
        {"conversion: disk full",
         [](Fixture& f) {
             f.session.find();
             f.os.setFreeSpace(8);
             return offersElevation(f.session.convert(kToLevel));
         },
         false},
        {"conversion: done",
         [](Fixture& f) {
             f.session.find();
             return offersElevation(f.session.convert(kToLevel));
         },
         false},
        {"conversion: refused, and its undo could not finish",
         [](Fixture&) {
             // Built by hand, without running the session. Failure and error code are those of a
             // plain access refusal, so the flag set below is all that turns the answer to false:
             // a retry would start from a half-changed folder.
             switching::ReplaceOutcome outcome{switching::ReplaceFailure::AccessDenied,
                                               L"STORM.DLL", error::kAccessDenied};
             outcome.rollbackIncomplete = true;
             return offersElevation(outcome);
         },
         false},
        {"restore: writing into the folder refused",
         [](Fixture& f) {
             f.startConverted();
             // Set after startConverted(), whose backup and conversion have to succeed first.
             f.os.failOn(FileOp::CopyFile, L"korvelle-new", error::kAccessDenied);
             return offersElevation(f.session.restore());
         },
         true},
        {"restore: the game runs",
         [](Fixture& f) {
             f.startConverted();
             // Locked only now, because the conversion inside startConverted() would be refused by
             // the same lock.
             f.os.setLock(kGameDir + L"StarCraft.exe", FileLock::RunningImage);
             return offersElevation(f.session.restore());
         },
         false},
        {"restore: done",
         [](Fixture& f) {
             f.startConverted();
             return offersElevation(f.session.restore());
         },
         false},
        {"first-time backup: its folder refused",
         [](Fixture& f) {
             // Set before start(), which takes the backup itself. A lone backslash occurs in every
             // full path, so the creation of any folder is refused.
             f.os.failOn(FileOp::CreateDirectoryPath, L"\\", error::kAccessDenied);
             return offersElevation(f.session.start().backup);
         },
         true},
        {"first-time backup: a copy refused",
         [](Fixture& f) {
             f.os.failOn(FileOp::CopyFile, L"STORM", error::kAccessDenied);
             return offersElevation(f.session.start().backup);
         },
         true},
        {"first-time backup: disk full",
         [](Fixture& f) {
             f.os.setFreeSpace(8);
             return offersElevation(f.session.start().backup);
         },
         false},
        {"first-time backup: a file open in another program",
         [](Fixture& f) {
             // A backup only reads the originals, so this row uses an exclusive open, which shuts
             // out readers too.
             f.os.setLock(kGameDir + L"STORM.DLL", FileLock::ExclusiveOpen);
             return offersElevation(f.session.start().backup);
         },
         false},
        {"first-time backup: taken",
         [](Fixture& f) { return offersElevation(f.session.start().backup); }, false},
        {"backup before a conversion: its folder refused",
         [](Fixture& f) {
             f.session.find();
             f.os.failOn(FileOp::CreateDirectoryPath, L"\\", error::kAccessDenied);
             return offersElevation(f.session.backupBeforeConversion());
         },
         true},
        {"backup before a conversion: disk full",
         [](Fixture& f) {
             f.session.find();
             f.os.setFreeSpace(8);
             return offersElevation(f.session.backupBeforeConversion());
         },
         false},
        {"backup before a conversion: refused, but the files are a level's own",
         [](Fixture& f) {
             f.session.find();
             // Now the folder holds level 3's files instead of the originals. The refusal set next
             // is the one from the first row of this group, yet no offer follows, since these
             // files need no backup. EXPECT is used because ASSERT cannot stand in a lambda that
             // returns a value.
             EXPECT_TRUE(f.session.convert(3).ok());
             f.os.failOn(FileOp::CreateDirectoryPath, L"\\", error::kAccessDenied);
             return offersElevation(f.session.backupBeforeConversion());
         },
         false},
        {"backup before a conversion: taken",
         [](Fixture& f) {
             f.session.find();
             return offersElevation(f.session.backupBeforeConversion());
         },
         false},
        {"registry: the key cannot be opened for writing",
         [](Fixture& f) {
             f.session.find();
             f.os.denyRegistry(L"SOFTWARE\\Blizzard Entertainment", RegistryDenial::OpenRefused);
             return offersElevation(f.session.importRegistry());
         },
         true},
        {"registry: a value write refused",
         [](Fixture& f) {
             f.session.find();
             // The path goes on to a single entry, so the key opens and the refusal comes at the
             // write.
             f.os.denyRegistry(L"SOFTWARE\\Blizzard Entertainment\\Starcraft\\DelOpt1",
                               RegistryDenial::WriteRefused);
             return offersElevation(f.session.importRegistry());
         },
         true},
        {"registry: a value write failed otherwise",
         [](Fixture& f) {
             f.session.find();
             // Fails at a value write like the row above, but with another error: the kind of
             // error decides, not the step.
             f.os.failRegistryWrite(L"StarCD", error::kNotEnoughMemory);
             return offersElevation(f.session.importRegistry());
         },
         false},
        {"registry: written",
         [](Fixture& f) {
             f.session.find();
             return offersElevation(f.session.importRegistry());
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each row, or the failures, locks and registry denials of one would carry over
        // into the next.
        Fixture fixture;
        EXPECT_EQ(c.run(fixture), c.offers);
    }
}

}  // namespace
}  // namespace korvelle::elevation
