#include "tests/platform/contract/file_system_contract.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <utility>

namespace korvelle::platform::contract {
namespace {

const std::wstring kTarget = L"held.exe";  // runnable where a case starts or loads it
const std::wstring kSource = L"new.dat";
const std::wstring kCopy = L"copy.exe";
const std::wstring kAside = L"aside.dat";

enum class Step {
    CheckNotInUse,
    Map,
    Delete,
    CopyOnto,
    CopyFrom,
    MoveAway,
    SetAttributes,
    // Deleted while the holder still has it open (delete pending until it
    // lets go), then the name is used again.
    DeletedThenCheck,
    DeletedThenWriteNew,
};

// Where Wine does otherwise than Windows.
enum class WineDiffers {
    No,
    // Only where read-only is not enforced for this user (Wine run as root).
    AsRoot,
    Always,
};

struct HeldFileCase {
    const char* name;
    Holder holder;
    std::uint32_t attrs;
    Step step;
    ErrorCode windows;  // what Windows does, and the in-memory platform with it
    WineDiffers wineDiffers = WineDiffers::No;
    ErrorCode wine = 0;  // what Wine does instead, where it differs
    const char* why = "";
};

void PrintTo(const HeldFileCase& c, std::ostream* out) { *out << c.name; }

std::wstring in(const FileSystemFixture& f, const std::wstring& name) {
    return f.folder() + L"\\" + name;
}

ErrorCode runStep(FileSystemFixture& f, Step step) {
    FileSystem& fs = f.files();
    const std::wstring target = in(f, kTarget);
    switch (step) {
        case Step::CheckNotInUse:
            return fs.checkNotInUse(target);
        case Step::Map:
            return fs.mapReadOnly(target).error();
        case Step::Delete:
            return fs.deleteFile(target);
        case Step::CopyOnto:
            return fs.copyFile(in(f, kSource), target, true, true);
        case Step::CopyFrom:
            return fs.copyFile(target, in(f, kCopy), false, true);
        case Step::MoveAway:
            return fs.moveFile(target, in(f, kAside));
        case Step::SetAttributes:
            return fs.setAttributes(target, attributes::kNormal);
        case Step::DeletedThenCheck:
        case Step::DeletedThenWriteNew: {
            if (const ErrorCode deleted = fs.deleteFile(target); deleted != error::kSuccess) {
                ADD_FAILURE() << "deleteFile: " << deleted;
                return deleted;
            }
            if (step == Step::DeletedThenCheck) return fs.checkNotInUse(target);
            const std::string bytes = "again";
            return fs.writeNewFile(
                target,
                std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        }
    }
    return error::kInvalidParameter;
}

// The folder after a step that succeeded.
FolderState afterSuccess(FolderState state, Step step) {
    switch (step) {
        case Step::DeletedThenCheck:
            state.erase(kTarget);
            break;
        case Step::DeletedThenWriteNew:
            state[kTarget] = FileState{"again", 0};
            break;
        case Step::CheckNotInUse:
        case Step::Map:
            break;
        case Step::Delete:
            state.erase(kTarget);
            break;
        case Step::CopyOnto:
            state[kTarget] = state[kSource];  // as CopyFile: the source's attributes too
            break;
        case Step::CopyFrom:
            state[kCopy] = state[kTarget];
            break;
        case Step::MoveAway:
            state[kAside] = state[kTarget];
            state.erase(kTarget);
            break;
        case Step::SetAttributes:
            state[kTarget].attrs = 0;
            break;
    }
    return state;
}

class HeldFile : public testing::TestWithParam<HeldFileCase> {};

// A step on a file another process holds gives Windows' result; a refused step
// changes nothing, one that succeeds does all it says.
TEST_P(HeldFile, GivesTheWindowsResultAndChangesNothingOnFailure) {
    using enum Step;
    const HeldFileCase& c = GetParam();
    auto fixture = makeFileSystemFixture();
    FileSystemFixture& f = *fixture;
    const bool image = c.holder == Holder::RunningImage || c.holder == Holder::LoadedModule;
    f.putFile(kTarget, "original", c.attrs, image);
    f.putFile(kSource, "replacement", attributes::kArchive, false);
    const FolderState before = f.state();

    ErrorCode expected = c.windows;
    const bool differs =
        f.wine() && (c.wineDiffers == WineDiffers::Always ||
                     (c.wineDiffers == WineDiffers::AsRoot && !f.readOnlyEnforced()));
    if (differs) expected = c.wine;

    f.hold(kTarget, c.holder);
    std::optional<Result<std::unique_ptr<MappedFile>>> view;
    if (c.holder == Holder::MappedHere) {
        view.emplace(f.files().mapReadOnly(in(f, kTarget)));
        ASSERT_TRUE(view->ok()) << view->error();
    }
    const ErrorCode result = runStep(f, c.step);
    view.reset();
    f.release();

    EXPECT_EQ(result, expected) << (differs ? "Wine: " : "") << (differs ? c.why : "");
    FolderState after = before;
    if (result == error::kSuccess) {
        after = afterSuccess(before, c.step);
    } else if (c.step == DeletedThenCheck || c.step == DeletedThenWriteNew) {
        after.erase(kTarget);  // the delete went through once the holder let go
    }
    EXPECT_EQ(f.state(), after);
}

using enum Holder;
using enum Step;
constexpr std::uint32_t kArc = attributes::kArchive;
constexpr std::uint32_t kRO = attributes::kReadOnly | attributes::kArchive;
constexpr std::uint32_t kHid = attributes::kHidden | attributes::kArchive;
constexpr const char* kRootIgnoresReadOnly =
    "as root, Wine's file system lets a read-only file be opened for writing (the Unix "
    "permission bits do not stop root), so the copy replaces it";

constexpr const char* kWineOpensDeletePending =
    "Wine opens a delete-pending file as any other until its last handle closes: the exclusive "
    "open meets the holder (32), creating the name finds it there (80)";

// What the conversion relies on: checkNotInUse names exactly the files another
// process holds, although a running program's image can still be renamed.
//
// No Windows machine has run this table: each group's Windows value comes from the
// source named above it (where Wine agrees, it was measured under Wine too), so a run on
// Windows that disagrees points at the row and its source.
INSTANTIATE_TEST_SUITE_P(
    Holders, HeldFile,
    testing::Values(
        // Source: CreateFileW, DeleteFileW, MoveFileExW reference (no other handle, no
        // conflict).
        HeldFileCase{"free_check", None, kArc, CheckNotInUse, 0},
        HeldFileCase{"free_map", None, kArc, Map, 0},
        HeldFileCase{"free_delete", None, kArc, Delete, 0},
        HeldFileCase{"free_copy_onto", None, kArc, CopyOnto, 0},
        HeldFileCase{"free_copy_from", None, kArc, CopyFrom, 0},
        HeldFileCase{"free_move", None, kArc, MoveAway, 0},
        HeldFileCase{"free_attrs", None, kArc, SetAttributes, 0},

        // Open elsewhere sharing read and write: written in place, since the
        // copy opens it for writing only; deleting and renaming need delete sharing.
        // Source: "Creating and Opening Files" (the sharing-mode table), 32 being
        // ERROR_SHARING_VIOLATION.
        HeldFileCase{"open_rw_check", OpenShareReadWrite, kArc, CheckNotInUse, 32},
        HeldFileCase{"open_rw_map", OpenShareReadWrite, kArc, Map, 0},
        HeldFileCase{"open_rw_delete", OpenShareReadWrite, kArc, Delete, 32},
        HeldFileCase{"open_rw_copy_onto", OpenShareReadWrite, kArc, CopyOnto, 0},
        HeldFileCase{"open_rw_copy_from", OpenShareReadWrite, kArc, CopyFrom, 0},
        HeldFileCase{"open_rw_move", OpenShareReadWrite, kArc, MoveAway, 32},
        HeldFileCase{"open_rw_attrs", OpenShareReadWrite, kArc, SetAttributes, 0},

        // Source: the same table with FILE_SHARE_DELETE.
        HeldFileCase{"open_rwd_check", OpenShareReadWriteDelete, kArc, CheckNotInUse, 32},
        HeldFileCase{"open_rwd_map", OpenShareReadWriteDelete, kArc, Map, 0},
        HeldFileCase{"open_rwd_delete", OpenShareReadWriteDelete, kArc, Delete, 0},
        HeldFileCase{"open_rwd_copy_onto", OpenShareReadWriteDelete, kArc, CopyOnto, 0},
        HeldFileCase{"open_rwd_move", OpenShareReadWriteDelete, kArc, MoveAway, 0},
        // The name of a delete-pending file stays until the holder lets go, and
        // every open of it is refused meanwhile. Source: DeleteFileW reference ("marks
        // a file for deletion on close ... subsequent calls to CreateFile to open the
        // file fail with ERROR_ACCESS_DENIED"); the delete here is FileDispositionInfo,
        // not the POSIX disposition that frees the name at once.
        HeldFileCase{.name = "open_rwd_deleted_check",
                     .holder = OpenShareReadWriteDelete,
                     .attrs = kArc,
                     .step = DeletedThenCheck,
                     .windows = 5,
                     .wineDiffers = WineDiffers::Always,
                     .wine = 32,
                     .why = kWineOpensDeletePending},
        HeldFileCase{.name = "open_rwd_deleted_write_new",
                     .holder = OpenShareReadWriteDelete,
                     .attrs = kArc,
                     .step = DeletedThenWriteNew,
                     .windows = 5,
                     .wineDiffers = WineDiffers::Always,
                     .wine = 80,
                     .why = kWineOpensDeletePending},

        // Source: the sharing-mode table with a share mode of 0.
        HeldFileCase{"exclusive_check", OpenExclusive, kArc, CheckNotInUse, 32},
        HeldFileCase{"exclusive_map", OpenExclusive, kArc, Map, 32},
        HeldFileCase{"exclusive_delete", OpenExclusive, kArc, Delete, 32},
        HeldFileCase{"exclusive_copy_onto", OpenExclusive, kArc, CopyOnto, 32},
        HeldFileCase{"exclusive_copy_from", OpenExclusive, kArc, CopyFrom, 32},
        HeldFileCase{"exclusive_move", OpenExclusive, kArc, MoveAway, 32},
        // Attribute access is not subject to sharing. Source: "Creating and Opening
        // Files" (FILE_READ_ATTRIBUTES and FILE_WRITE_ATTRIBUTES meet no share mode).
        HeldFileCase{"exclusive_attrs", OpenExclusive, kArc, SetAttributes, 0},

        // Source: known behaviour of an image section: the loader's mapping refuses
        // writing (32) and deleting (5, STATUS_CANNOT_DELETE) but not renaming or
        // reading; the same for a DLL loaded by LoadLibraryW.
        HeldFileCase{"running_check", RunningImage, kArc, CheckNotInUse, 32},
        HeldFileCase{"running_map", RunningImage, kArc, Map, 0},
        HeldFileCase{"running_delete", RunningImage, kArc, Delete, 5},
        HeldFileCase{"running_copy_onto", RunningImage, kArc, CopyOnto, 32},
        HeldFileCase{"running_copy_from", RunningImage, kArc, CopyFrom, 0},
        HeldFileCase{"running_move", RunningImage, kArc, MoveAway, 0},
        HeldFileCase{"running_attrs", RunningImage, kArc, SetAttributes, 0},

        HeldFileCase{"readonly_running_check", RunningImage, kRO, CheckNotInUse, 32},
        HeldFileCase{"readonly_running_delete", RunningImage, kRO, Delete, 5},
        HeldFileCase{"readonly_running_move", RunningImage, kRO, MoveAway, 0},

        HeldFileCase{"module_check", LoadedModule, kArc, CheckNotInUse, 32},
        HeldFileCase{"module_delete", LoadedModule, kArc, Delete, 5},
        HeldFileCase{"module_copy_onto", LoadedModule, kArc, CopyOnto, 32},
        HeldFileCase{"module_move", LoadedModule, kArc, MoveAway, 0},

        // Source: DeleteFileW reference (a read-only file fails with
        // ERROR_ACCESS_DENIED) and CreateFileW reference (FILE_ATTRIBUTE_READONLY: no
        // writing); renaming and reading are not refused.
        HeldFileCase{"readonly_check", None, kRO, CheckNotInUse, 0},
        HeldFileCase{"readonly_delete", None, kRO, Delete, 5},
        HeldFileCase{.name = "readonly_copy_onto",
                     .holder = None,
                     .attrs = kRO,
                     .step = CopyOnto,
                     .windows = 5,
                     .wineDiffers = WineDiffers::AsRoot,
                     .wine = 0,
                     .why = kRootIgnoresReadOnly},
        HeldFileCase{"readonly_copy_from", None, kRO, CopyFrom, 0},
        HeldFileCase{"readonly_move", None, kRO, MoveAway, 0},
        HeldFileCase{"readonly_attrs", None, kRO, SetAttributes, 0},

        // Written in place, opened as it is: only creating over a hidden file is refused.
        // Source: CreateFileW reference (CREATE_ALWAYS over a hidden file is
        // ERROR_ACCESS_DENIED; OPEN_EXISTING is not).
        HeldFileCase{"hidden_copy_onto", None, kHid, CopyOnto, 0},
        HeldFileCase{"hidden_delete", None, kHid, Delete, 0},

        // The view keeps its file open sharing read and write, not delete. Source: the
        // sharing-mode table, and SetEndOfFile reference for 1224
        // (ERROR_USER_MAPPED_FILE: a file with a mapped view cannot be truncated).
        HeldFileCase{"mapped_check", MappedHere, kArc, CheckNotInUse, 32},
        HeldFileCase{"mapped_map", MappedHere, kArc, Map, 0},
        HeldFileCase{"mapped_delete", MappedHere, kArc, Delete, 32},
        HeldFileCase{"mapped_copy_onto", MappedHere, kArc, CopyOnto, 1224},
        HeldFileCase{"mapped_copy_from", MappedHere, kArc, CopyFrom, 0},
        HeldFileCase{"mapped_move", MappedHere, kArc, MoveAway, 32}),
    [](const testing::TestParamInfo<HeldFileCase>& info) { return std::string(info.param.name); });

// A link in the locked folder to a file and a folder outside it: read through,
// never changed nor changed through.
TEST(FileSystemContract, ALinkIsReadThroughButNeverChangedNorChangedThrough) {
    auto fixture = makeFileSystemFixture();
    FileSystemFixture& f = *fixture;
    FileSystem& fs = f.files();
    f.putFileOutside(L"victim.ini", "victim");
    f.putFile(kSource, "replacement", attributes::kArchive, false);
    f.putLink(L"link.ini", f.outside() + L"\\victim.ini");
    f.putLink(L"linked", f.outside());
    const FolderState outsideBefore = f.outsideState();
    const std::wstring link = in(f, L"link.ini");

    const auto attrs = fs.getAttributes(link);
    ASSERT_TRUE(attrs.ok()) << attrs.error();
    // Windows, not measured. Source: "File Attribute Constants" reference (a symbolic
    // link or junction carries FILE_ATTRIBUTE_REPARSE_POINT).
    if (f.wine()) {
        // Wine: a Unix symlink to a file shows the target's attributes, no reparse point.
        EXPECT_EQ(*attrs & attributes::kReparsePoint, 0u);
    } else {
        EXPECT_NE(*attrs & attributes::kReparsePoint, 0u);
    }
    auto view = fs.mapReadOnly(link);
    ASSERT_TRUE(view.ok()) << view.error();
    EXPECT_EQ(std::string((*view)->bytes().begin(), (*view)->bytes().end()), "victim");
    view->reset();  // its handle would meet the changes below first

    EXPECT_EQ(fs.checkOwnName(link), error::kLinkRefused);
    EXPECT_EQ(fs.holdOwnFile(link).error(), error::kLinkRefused);
    EXPECT_EQ(fs.checkNotInUse(link), error::kLinkRefused);
    EXPECT_EQ(fs.deleteFile(link), error::kLinkRefused);
    EXPECT_EQ(fs.setAttributes(link, attributes::kReadOnly), error::kLinkRefused);
    EXPECT_EQ(fs.copyFile(in(f, kSource), link, true, true), error::kLinkRefused);
    EXPECT_EQ(fs.moveFile(link, in(f, kAside)), error::kLinkRefused);
    const std::string bytes = "new";
    const auto span = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(fs.writeNewFile(in(f, L"linked\\new.ini"), span), error::kLinkRefused);
    EXPECT_EQ(fs.copyFile(in(f, kSource), in(f, L"linked\\victim.ini"), true, true),
              error::kLinkRefused);
    EXPECT_EQ(fs.deleteFile(in(f, L"linked\\victim.ini")), error::kLinkRefused);

    const auto listed = fs.listDirectory(f.folder());
    ASSERT_TRUE(listed.ok()) << listed.error();
    for (const DirectoryEntry& entry : *listed) {
        if (entry.name == L"linked" || entry.name == L"link.ini") {
            EXPECT_TRUE(entry.isReparsePoint()) << "listed as a link: " << entry.name;
        }
    }
    EXPECT_EQ(f.outsideState(), outsideBefore);
}

// A file of a folder being copied is copied or linked as itself: the one open
// that reads it tells a link, which is then neither read nor followed and
// nothing is made; the new name never replaces one nor goes through a link.
// The listing that opens no name flags a link to a folder everywhere.
TEST(FileSystemContract, AFileIsCopiedOrLinkedAsItselfAndALinkIsLeftAlone) {
    auto fixture = makeFileSystemFixture();
    FileSystemFixture& f = *fixture;
    FileSystem& fs = f.files();
    f.putFile(L"map.scm", "map bytes", attributes::kReadOnly, false);
    f.putFile(L"plain.dat", "plain", attributes::kArchive, false);
    f.putFileOutside(L"victim.ini", "victim");
    f.putLink(L"link.ini", f.outside() + L"\\victim.ini");
    f.putLink(L"linked", f.outside());
    const FolderState outsideBefore = f.outsideState();
    const auto folderFinal = fs.resolvedPath(f.folder());
    ASSERT_TRUE(folderFinal.has_value());
    const auto finalOf = [&](const std::wstring& name) { return *folderFinal + L"\\" + name; };
    const auto copy = [&](const std::wstring& name, const std::wstring& to) {
        return fs.copyAsItself(in(f, name), finalOf(name), in(f, to));
    };

    const CopiedName copied = copy(L"map.scm", L"map copy.scm");
    EXPECT_TRUE(copied.ok()) << copied.code;
    EXPECT_FALSE(copied.elsewhere);
    const CopiedName linked =
        fs.linkAsItself(in(f, L"plain.dat"), finalOf(L"plain.dat"), in(f, L"second.dat"));
    EXPECT_TRUE(linked.ok()) << linked.code;
    const CopiedName again = copy(L"plain.dat", L"map copy.scm");
    EXPECT_EQ(again.code, error::kFileExists);
    EXPECT_FALSE(again.elsewhere);
    const CopiedName throughLink = copy(L"plain.dat", L"linked\\new.dat");
    EXPECT_EQ(throughLink.code, error::kLinkRefused);
    EXPECT_FALSE(throughLink.elsewhere) << "the new name is refused, not the file read";
    EXPECT_EQ(copy(L"absent.dat", L"absent copy.dat").code, error::kFileNotFound);

    for (const auto& [name, to] : {std::pair{L"link.ini", L"link copy.ini"},
                                   std::pair{L"linked\\victim.ini", L"victim copy.ini"}}) {
        const CopiedName fromLink = copy(name, to);
        EXPECT_EQ(fromLink.code, error::kLinkRefused) << name;
        EXPECT_TRUE(fromLink.elsewhere) << name;
        const CopiedName linkedLink = fs.linkAsItself(in(f, name), finalOf(name), in(f, to));
        EXPECT_EQ(linkedLink.code, error::kLinkRefused) << name;
        EXPECT_TRUE(linkedLink.elsewhere) << name;
        EXPECT_FALSE(fs.fileExists(in(f, to))) << to;
    }
    // Expected elsewhere than where the name leads: not the file asked for.
    EXPECT_TRUE(
        fs.copyAsItself(in(f, L"plain.dat"), finalOf(L"other.dat"), in(f, L"x.dat")).elsewhere);

    const FolderState after = f.state();
    ASSERT_EQ(after.count(L"map copy.scm"), 1u);
    EXPECT_EQ(after.at(L"map copy.scm"), (FileState{"map bytes", attributes::kReadOnly}));
    ASSERT_EQ(after.count(L"second.dat"), 1u);
    EXPECT_EQ(after.at(L"second.dat").bytes, "plain");
    EXPECT_EQ(fs.fileIdentity(in(f, L"second.dat")).value(),
              fs.fileIdentity(in(f, L"plain.dat")).value());
    EXPECT_EQ(after.count(L"x.dat"), 0u);
    EXPECT_EQ(f.outsideState(), outsideBefore);

    const auto listed = fs.listNames(f.folder());
    ASSERT_TRUE(listed.ok()) << listed.error();
    std::map<std::wstring, std::uint32_t> attrs;
    for (const DirectoryEntry& entry : *listed) attrs[entry.name] = entry.attrs;
    ASSERT_EQ(attrs.count(L"linked"), 1u);
    EXPECT_NE(attrs[L"linked"] & attributes::kReparsePoint, 0u);
    ASSERT_EQ(attrs.count(L"link.ini"), 1u);
    ASSERT_EQ(attrs.count(L"map.scm"), 1u);
    EXPECT_EQ(attrs[L"map.scm"] & attributes::kReparsePoint, 0u);
    // Windows, not measured. Source: "File Attribute Constants" reference (a symbolic
    // link carries FILE_ATTRIBUTE_REPARSE_POINT in its directory entry).
    if (f.wine()) {
        // Wine: a Unix symlink to a file is listed as a plain file; only its open tells.
        EXPECT_EQ(attrs[L"link.ini"] & attributes::kReparsePoint, 0u);
    } else {
        EXPECT_NE(attrs[L"link.ini"] & attributes::kReparsePoint, 0u);
    }
}

// One file or folder has one identity under every name it goes by; another
// file, a folder and a missing name do not share it.
TEST(FileSystemContract, EverySpellingOfAFileOrFolderHasItsIdentity) {
    auto fixture = makeFileSystemFixture();
    FileSystemFixture& f = *fixture;
    FileSystem& fs = f.files();
    const std::wstring file = in(f, L"a long file name.data");
    f.putFile(L"a long file name.data", "one", attributes::kArchive, false);
    f.putFile(L"other.dat", "two", attributes::kArchive, false);
    f.putFileOutside(L"victim.ini", "victim");
    f.putLink(L"link.ini", f.outside() + L"\\victim.ini");
    f.putLink(L"linked", f.outside());
    ASSERT_EQ(fs.createHardLink(file, in(f, L"second.data")), error::kSuccess);
    ASSERT_EQ(fs.moveFile(in(f, L"second.data"), in(f, L"renamed.data")), error::kSuccess);

    const auto identity = [&](const std::wstring& path) {
        const auto found = fs.fileIdentity(path);
        EXPECT_TRUE(found.ok()) << path << ": " << found.error();
        return found.ok() ? *found : FileIdentity{};
    };
    const FileIdentity ofFile = identity(file);
    const FileIdentity ofFolder = identity(f.folder());
    const std::vector<std::wstring> fileSpellings = f.otherSpellings(file);
    const std::vector<std::wstring> folderSpellings = f.otherSpellings(f.folder());
    ASSERT_FALSE(fileSpellings.empty());
    ASSERT_FALSE(folderSpellings.empty());
    for (const std::wstring& spelling : fileSpellings)
        EXPECT_EQ(identity(spelling), ofFile) << spelling;
    for (const std::wstring& spelling : folderSpellings)
        EXPECT_EQ(identity(spelling), ofFolder) << spelling;
    EXPECT_EQ(identity(in(f, L"A LONG FILE NAME.DATA")), ofFile);
    EXPECT_EQ(identity(in(f, L"renamed.data")), ofFile) << "a hard link, renamed";
    EXPECT_EQ(identity(f.folder() + L"\\"), ofFolder);
    EXPECT_EQ(identity(in(f, L"link.ini")), identity(f.outside() + L"\\victim.ini"));
    EXPECT_EQ(identity(in(f, L"linked")), identity(f.outside()));

    EXPECT_NE(identity(in(f, L"other.dat")), ofFile);
    EXPECT_NE(ofFolder, ofFile);
    EXPECT_NE(identity(f.outside()), ofFolder);
    EXPECT_EQ(fs.fileIdentity(in(f, L"absent.dat")).error(), error::kFileNotFound);
    EXPECT_EQ(fs.fileIdentity(in(f, L"missing\\absent.dat")).error(), error::kPathNotFound);
}

// Writing never replaces what is there, and a missing folder is named as such.
TEST(FileSystemContract, WritingNeverReplacesAndAMissingFolderIsNamed) {
    auto fixture = makeFileSystemFixture();
    FileSystemFixture& f = *fixture;
    FileSystem& fs = f.files();
    const std::string payload = "payload bytes";
    const auto bytes =
        std::span(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size());
    f.putFile(L"from.dat", "source", attributes::kArchive, false);
    f.putFile(L"to.dat", "target", attributes::kArchive, false);
    const std::wstring from = in(f, L"from.dat");
    const std::wstring to = in(f, L"to.dat");

    EXPECT_EQ(fs.writeNewFile(in(f, L"new.dat"), bytes), error::kSuccess);
    EXPECT_EQ(fs.writeNewFile(to, bytes), error::kFileExists);
    EXPECT_EQ(fs.writeNewFile(in(f, L"missing\\new.dat"), bytes), error::kPathNotFound);
    EXPECT_EQ(fs.copyFile(from, to, false, false), error::kFileExists);
    EXPECT_EQ(fs.moveFile(from, to), error::kAlreadyExists);
    EXPECT_EQ(fs.copyFile(in(f, L"absent.dat"), in(f, L"copy.dat"), true, true),
              error::kFileNotFound);
    EXPECT_EQ(fs.copyFile(from, in(f, L"missing\\copy.dat"), true, true), error::kPathNotFound);
    EXPECT_EQ(fs.deleteFile(in(f, L"missing\\to.dat")), error::kPathNotFound);
    EXPECT_EQ(fs.deleteFile(in(f, L"absent.dat")), error::kFileNotFound);
    const FolderState refused = f.state();
    EXPECT_EQ(refused.at(L"to.dat").bytes, "target");
    EXPECT_EQ(refused.at(L"new.dat").bytes, payload);
    EXPECT_EQ(refused.size(), 3u);

    EXPECT_EQ(fs.copyFile(from, to, true, true), error::kSuccess);
    EXPECT_EQ(fs.moveFile(from, in(f, L"moved.dat")), error::kSuccess);
    const FolderState after = f.state();
    EXPECT_EQ(after.at(L"to.dat").bytes, "source");
    EXPECT_EQ(after.at(L"moved.dat").bytes, "source");
    EXPECT_EQ(after.count(L"from.dat"), 0u);
}

// A file with a second name is not the folder's own (the other may lie
// anywhere); once that name goes it is again.
TEST(FileSystemContract, AFileWithASecondNameIsNotItsOwnName) {
    auto fixture = makeFileSystemFixture();
    FileSystemFixture& f = *fixture;
    FileSystem& fs = f.files();
    f.putFile(L"one.dat", "shared", attributes::kArchive, false);
    const std::wstring one = in(f, L"one.dat");
    const std::wstring two = in(f, L"two.dat");
    EXPECT_EQ(fs.checkOwnName(one), error::kSuccess);
    ASSERT_EQ(fs.createHardLink(one, two), error::kSuccess);

    EXPECT_EQ(fs.checkOwnName(one), error::kLinkRefused);
    EXPECT_EQ(fs.checkOwnName(two), error::kLinkRefused);
    EXPECT_EQ(fs.holdOwnFile(one).error(), error::kLinkRefused);
    EXPECT_EQ(fs.checkOwnName(f.folder()), error::kSuccess);
    ASSERT_EQ(fs.deleteFile(two), error::kSuccess);
    EXPECT_EQ(fs.checkOwnName(one), error::kSuccess);
}

// A file held for reading: nobody writes it meanwhile, readers still read it,
// it can be renamed, and what the hold reads is what it held.
TEST(FileSystemContract, AFileHeldForReadingRefusesWritesAndMayBeRenamed) {
    auto fixture = makeFileSystemFixture();
    FileSystemFixture& f = *fixture;
    FileSystem& fs = f.files();
    f.putFile(L"held.dat", "held bytes", attributes::kArchive, false);
    f.putFile(L"new.dat", "new bytes", attributes::kArchive, false);
    const std::wstring held = in(f, L"held.dat");
    const std::wstring aside = in(f, L"aside.dat");

    auto hold = fs.holdForReading(held);
    ASSERT_TRUE(hold.ok()) << hold.error();
    EXPECT_EQ((*hold)->size(), 10u);
    EXPECT_EQ(fs.copyFile(in(f, L"new.dat"), held, true, true), error::kSharingViolation);
    EXPECT_EQ(fs.checkNotInUse(held), error::kSharingViolation);
    EXPECT_TRUE(fs.mapReadOnly(held).ok());
    EXPECT_TRUE(fs.holdForReading(held).ok());
    EXPECT_EQ(fs.moveFile(held, aside), error::kSuccess);

    std::string read(16, '\0');
    const auto got =
        (*hold)->read(std::span(reinterpret_cast<std::uint8_t*>(read.data()), read.size()));
    ASSERT_TRUE(got.ok()) << got.error();
    EXPECT_EQ(read.substr(0, *got), "held bytes");
    auto again = fs.holdForReading(aside);
    const auto other = fs.holdForReading(in(f, L"new.dat"));
    ASSERT_TRUE(again.ok() && other.ok());
    EXPECT_EQ((*again)->identity(), (*hold)->identity());
    EXPECT_NE((*other)->identity(), (*hold)->identity());

    hold->reset();
    // Any hold is enough.
    EXPECT_EQ(fs.copyFile(in(f, L"new.dat"), aside, true, true), error::kSharingViolation);
    again->reset();
    EXPECT_EQ(fs.copyFile(in(f, L"new.dat"), aside, true, true), error::kSuccess);
    EXPECT_EQ(f.state().at(L"aside.dat").bytes, "new bytes");
}

// Every missing level is made; a file in the way is named.
// A file held as the folder's own: nobody writes it meanwhile, it is read,
// renamed and deleted through the hold, and a hold on a name outside the
// folder is refused. (Held with the right to delete, it also refuses a reader
// that does not share deleting, as Windows does; the in-memory hold does not.)
TEST(FileSystemContract, AFileHeldAsItsOwnIsRenamedAndDeletedThroughTheHold) {
    auto fixture = makeFileSystemFixture();
    FileSystemFixture& f = *fixture;
    FileSystem& fs = f.files();
    f.putFile(L"held.dat", "held bytes", attributes::kArchive, false);
    f.putFile(kSource, "new bytes", attributes::kArchive, false);
    f.putFileOutside(L"outside.dat", "outside");
    const std::wstring held = in(f, L"held.dat");

    EXPECT_EQ(fs.holdOwnFile(f.outside() + L"\\outside.dat").error(), error::kOutsideFolder);
    EXPECT_EQ(fs.holdOwnFile(in(f, L"absent.dat")).error(), error::kFileNotFound);
    auto hold = fs.holdOwnFile(held);
    ASSERT_TRUE(hold.ok()) << hold.error();
    EXPECT_EQ((*hold)->size(), 10u);
    EXPECT_EQ(fs.copyFile(in(f, kSource), held, true, true), error::kSharingViolation);
    EXPECT_EQ(fs.checkNotInUse(held), error::kSharingViolation);
    std::string read(16, '\0');
    const auto got =
        (*hold)->read(std::span(reinterpret_cast<std::uint8_t*>(read.data()), read.size()));
    ASSERT_TRUE(got.ok()) << got.error();
    EXPECT_EQ(read.substr(0, *got), "held bytes");

    EXPECT_EQ((*hold)->moveTo(in(f, kSource)), error::kAlreadyExists);
    EXPECT_EQ((*hold)->moveTo(in(f, kAside)), error::kSuccess);
    EXPECT_FALSE(fs.fileExists(held));
    EXPECT_TRUE(fs.fileExists(in(f, kAside)));
    EXPECT_EQ(fs.copyFile(in(f, kSource), in(f, kAside), true, true), error::kSharingViolation);
    EXPECT_EQ((*hold)->remove(), error::kSuccess);
    const FolderState now = f.state();
    EXPECT_EQ(now.count(kAside), 0u);
    EXPECT_EQ(now.at(kSource).bytes, "new bytes");
    EXPECT_EQ(now.size(), 1u);
}

// Whoever shares deleting may move a held file meanwhile: the file at its new
// name is never deleted through the hold.
TEST(FileSystemContract, AHeldFileMovedByAnotherIsNotDeletedThroughTheHold) {
    auto fixture = makeFileSystemFixture();
    FileSystemFixture& f = *fixture;
    FileSystem& fs = f.files();
    f.putFile(L"held.dat", "held bytes", attributes::kArchive, false);
    auto hold = fs.holdOwnFile(in(f, L"held.dat"));
    ASSERT_TRUE(hold.ok()) << hold.error();

    ASSERT_EQ(fs.moveFile(in(f, L"held.dat"), in(f, kAside)), error::kSuccess);

    // Windows refuses: the handle's final path is the new name. Wine deletes
    // by the name it holds for the handle, which is gone.
    (*hold)->remove();
    hold->reset();
    EXPECT_EQ(f.state().at(kAside).bytes, "held bytes");
}

TEST(FileSystemContract, CreateDirectoryPathMakesEveryMissingLevel) {
    auto fixture = makeFileSystemFixture();
    FileSystemFixture& f = *fixture;
    FileSystem& fs = f.files();
    const std::wstring deep = in(f, L"a\\备份\\c\\");
    EXPECT_EQ(fs.createDirectoryPath(deep), error::kSuccess);
    EXPECT_TRUE(fs.directoryExists(in(f, L"a\\备份\\c")));
    EXPECT_EQ(fs.createDirectoryPath(deep), error::kSuccess) << "existing path";

    f.putFile(L"file", "x", attributes::kArchive, false);
    EXPECT_EQ(fs.createDirectoryPath(in(f, L"file")), error::kAlreadyExists);
    EXPECT_EQ(fs.createDirectoryPath(in(f, L"file\\below")), error::kAlreadyExists);
    EXPECT_FALSE(fs.directoryExists(in(f, L"file")));
}

// Names match without regard to case and a doubled backslash is one.
TEST(FileSystemContract, ExistenceIgnoresCaseAndDoubledBackslashes) {
    auto fixture = makeFileSystemFixture();
    FileSystemFixture& f = *fixture;
    FileSystem& fs = f.files();
    f.putFile(L"StarCraft.exe", "x", attributes::kArchive, false);
    EXPECT_TRUE(fs.fileExists(in(f, L"STARCRAFT.EXE")));
    EXPECT_TRUE(fs.fileExists(f.folder() + L"\\\\starcraft.exe"));
    EXPECT_FALSE(fs.fileExists(f.folder()));
    EXPECT_TRUE(fs.directoryExists(f.folder()));
    EXPECT_FALSE(fs.directoryExists(in(f, L"StarCraft.exe")));
    EXPECT_FALSE(fs.fileExists(in(f, L"absent.exe")));
}

// A volume that fills up: the copy fails for a full disk and leaves what it
// wrote; deleting that gives the space back.
TEST(FileSystemContract, AFullVolumeRefusesTheRestAndDeletingGivesSpaceBack) {
    auto fixture = makeFileSystemFixture();
    FileSystemFixture& f = *fixture;
    FileSystem& fs = f.files();
    const std::string big(64 * 1024, 'b');
    f.putFile(L"big.dat", big, attributes::kArchive, false);
    if (const auto why = f.whyNoSmallVolume()) GTEST_SKIP() << *why;
    const std::wstring full = f.smallVolume(L"full", 4096);
    const std::wstring copy = full + L"\\big.dat";

    const ErrorCode code = fs.copyFile(in(f, L"big.dat"), copy, false, true);
    EXPECT_TRUE(error::isDiskFull(code)) << code;
    EXPECT_TRUE(fs.fileExists(copy)) << "a failed write leaves the part written";
    EXPECT_EQ(fs.deleteFile(copy), error::kSuccess);
    const std::string small(100, 's');
    EXPECT_EQ(fs.writeNewFile(
                  full + L"\\small.dat",
                  std::span(reinterpret_cast<const std::uint8_t*>(small.data()), small.size())),
              error::kSuccess);
}

// folder followed by levels of short names, n characters in all.
std::wstring folderOfLength(std::wstring folder, std::size_t n) {
    while (folder.size() < n) {
        std::size_t name = std::min<std::size_t>(40, n - folder.size() - 1);
        if (n - folder.size() - 1 - name == 1) --name;  // never a last level of nothing
        folder += L"\\" + std::wstring(name, L'd');
    }
    return folder;
}

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// A folder near and past MAX_PATH (260) works as a short one does: its lock,
// every change in it and in a folder below, and no lock file left at the end.
TEST(FileSystemContract, AFolderPastMaxPathWorksAsAShortOne) {
    auto fixture = makeFileSystemFixture();
    FileSystemFixture& f = *fixture;
    FileSystem& fs = f.files();
    for (std::size_t length : {248u, 260u, 300u}) {
        SCOPED_TRACE(length);
        const std::wstring game = folderOfLength(in(f, L"game") + std::to_wstring(length), length);
        ASSERT_EQ(game.size(), length);
        ASSERT_EQ(fs.createDirectoryPath(game), error::kSuccess);
        EXPECT_TRUE(fs.directoryExists(game));
        const std::wstring exe = game + L"\\StarCraft.exe";
        const std::wstring backup = game + L"\\备份";
        const std::wstring copy = backup + L"\\StarCraft.exe";
        {
            auto lock = fs.lockFolder(game);
            ASSERT_TRUE(lock.ok()) << lock.error();
            EXPECT_TRUE(fs.fileExists(game + L"\\korvelle.lock"));
            EXPECT_EQ(fs.writeNewFile(exe + L".new", bytesOf("level bytes")), error::kSuccess);
            EXPECT_EQ(fs.moveFile(exe + L".new", exe), error::kSuccess);
            EXPECT_EQ(fs.checkOwnName(exe), error::kSuccess);
            EXPECT_EQ(fs.createDirectoryPath(backup), error::kSuccess);
            EXPECT_EQ(fs.copyFile(exe, copy, false, true), error::kSuccess);
            EXPECT_EQ(fs.copyFile(exe, copy, true, true), error::kSuccess);
            {
                auto mapped = fs.mapReadOnly(copy);
                ASSERT_TRUE(mapped.ok()) << mapped.error();
                const auto bytes = mapped.value()->bytes();
                EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "level bytes");
            }
            EXPECT_EQ(fs.setAttributes(copy, attributes::kReadOnly), error::kSuccess);
            const auto attrs = fs.getAttributes(copy);
            EXPECT_TRUE(attrs.ok() && (attrs.value() & attributes::kReadOnly) != 0);
            EXPECT_EQ(fs.checkNotInUse(copy), error::kSuccess);
            EXPECT_EQ(fs.setAttributes(copy, attributes::kNormal), error::kSuccess);
            const auto listed = fs.listDirectory(backup);
            ASSERT_TRUE(listed.ok()) << listed.error();
            ASSERT_EQ(listed->size(), 1u);
            EXPECT_EQ(listed->front().name, L"StarCraft.exe");
            EXPECT_FALSE(listed->front().isReparsePoint());
            EXPECT_EQ(fs.deleteFile(copy), error::kSuccess);
            EXPECT_EQ(fs.removeDirectory(backup), error::kSuccess);
            EXPECT_FALSE(fs.directoryExists(backup));
        }
        EXPECT_FALSE(fs.fileExists(game + L"\\korvelle.lock")) << "the lock is left behind";
        EXPECT_TRUE(fs.fileExists(exe));
    }
}

}  // namespace
}  // namespace korvelle::platform::contract
