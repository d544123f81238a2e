#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "digest/md5.h"

namespace korvelle::digest {
namespace {

using platform::ErrorCode;
using platform::MappedFile;
using platform::Result;

constexpr char kEmptyInput[] = "d41d8cd98f00b204e9800998ecf8427e";

class SpanMapping : public MappedFile {
public:
    explicit SpanMapping(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::span<const std::uint8_t> bytes() const override { return bytes_; }

private:
    std::span<const std::uint8_t> bytes_;
};

// Files by path; mapping fails the way Windows does for missing, locked and
// empty files. Only mapping is needed here.
class FakeFiles : public platform::FileSystem {
public:
    std::map<std::wstring, std::vector<std::uint8_t>> contents;
    std::set<std::wstring> locked;
    // When set, every mapping reports this span instead of the file's bytes.
    std::optional<std::span<const std::uint8_t>> reportedView;

    Result<std::unique_ptr<MappedFile>> mapReadOnly(const std::wstring& path) override {
        const auto it = contents.find(path);
        if (it == contents.end()) {
            return Result<std::unique_ptr<MappedFile>>::failure(platform::error::kFileNotFound);
        }
        if (locked.count(path) != 0) {
            return Result<std::unique_ptr<MappedFile>>::failure(platform::error::kSharingViolation);
        }
        if (reportedView) {
            return std::unique_ptr<MappedFile>(std::make_unique<SpanMapping>(*reportedView));
        }
        if (it->second.empty()) {
            // An empty file has no mapping.
            return Result<std::unique_ptr<MappedFile>>::failure(1006);
        }
        return std::unique_ptr<MappedFile>(std::make_unique<SpanMapping>(it->second));
    }

    std::wstring ownExeDirectory() override { return L"C:\\"; }
    std::wstring currentDirectory() override { return L"C:\\"; }
    bool fileExists(const std::wstring& path) override { return contents.count(path) != 0; }
    bool directoryExists(const std::wstring&) override { return false; }
    ErrorCode createDirectoryPath(const std::wstring&) override { return unused(); }
    Result<std::uint32_t> getAttributes(const std::wstring&) override {
        return Result<std::uint32_t>::failure(unused());
    }
    ErrorCode setAttributes(const std::wstring&, std::uint32_t) override { return unused(); }
    ErrorCode deleteFile(const std::wstring&) override { return unused(); }
    ErrorCode writeNewFile(const std::wstring&, std::span<const std::uint8_t>) override {
        return unused();
    }
    ErrorCode copyFile(const std::wstring&, const std::wstring&, bool, bool) override {
        return unused();
    }
    ErrorCode moveFile(const std::wstring&, const std::wstring&) override { return unused(); }
    ErrorCode checkNotInUse(const std::wstring&) override { return unused(); }

private:
    static ErrorCode unused() {
        ADD_FAILURE() << "FileDigest should only map the file";
        return platform::error::kInvalidParameter;
    }
};

const std::wstring kGameExe = L"C:\\StarCraft\\StarCraft.exe";

std::string fileDigestHex(FakeFiles& files, const std::wstring& path) {
    TDigest digest;
    digest.fill(0xee);
    FileDigest(files, path, digest);
    return DigestHex(digest);
}

TEST(FileDigest, HashesTheWholeFile) {
    FakeFiles files;
    files.contents[kGameExe] = {'a', 'b', 'c'};
    EXPECT_EQ(fileDigestHex(files, kGameExe), "900150983cd24fb0d6963f7d28e17f72");

    files.contents[kGameExe] = std::vector<std::uint8_t>(1000, 'a');
    EXPECT_EQ(fileDigestHex(files, kGameExe), "cabe45dcc9ae5b66ba86600cca6b8ba8");
}

TEST(FileDigest, FilesThatCannotBeMappedGiveTheEmptyInputDigest) {
    FakeFiles files;
    files.contents[L"C:\\StarCraft\\empty.exe"] = {};
    files.contents[L"C:\\StarCraft\\locked.exe"] = {'a', 'b', 'c'};
    files.locked.insert(L"C:\\StarCraft\\locked.exe");

    for (const std::wstring path : {L"C:\\StarCraft\\missing.exe", L"C:\\StarCraft\\empty.exe",
                                    L"C:\\StarCraft\\locked.exe"}) {
        EXPECT_EQ(fileDigestHex(files, path), kEmptyInput);
    }
}

// A view of 4 GiB or more must not be hashed by the low 32 bits of its size
// (here that would be the three bytes "abc").
TEST(FileDigest, ViewOf4GiBOrMoreGivesTheEmptyInputDigest) {
    if constexpr (sizeof(std::size_t) > 4) {
        static const std::uint8_t abc[] = {'a', 'b', 'c'};
        FakeFiles files;
        files.contents[kGameExe] = {'x'};
        files.reportedView = std::span<const std::uint8_t>(
            abc, static_cast<std::size_t>((std::uint64_t{1} << 32) + 3));
        EXPECT_EQ(fileDigestHex(files, kGameExe), kEmptyInput);
    } else {
        GTEST_SKIP() << "a view this large cannot be described on a 32-bit build";
    }
}

}  // namespace
}  // namespace korvelle::digest
