#include "platform/memory/memory_registry.h"

#include <gtest/gtest.h>

namespace korvelle::platform::memory {
namespace {

const std::wstring kKey = L"SOFTWARE\\Blizzard Entertainment\\Starcraft";

TEST(MemoryRegistry, KeysAndNamesIgnoreCaseAndValuesKeepTheirType) {
    MemoryRegistry reg;
    reg.setRegistryString(kKey, L"InstallPath", L"C:\\Games\\SC");
    reg.setRegistryDword(kKey, L"Version", 7);

    auto key = reg.openLocalMachineKey(L"software\\BLIZZARD ENTERTAINMENT\\starcraft\\",
                                       RegistryAccess::Read, false);
    ASSERT_TRUE(key.ok());
    EXPECT_EQ((*key)->readString(L"installpath").value(), L"C:\\Games\\SC");
    EXPECT_EQ((*key)->readString(L"Version").error(), error::kDatatypeMismatch);
    EXPECT_EQ((*key)->readString(L"Missing").value(), std::nullopt);
    EXPECT_EQ((*key)->writeString(L"InstallPath", L"x"), error::kAccessDenied);  // opened to read

    EXPECT_EQ(reg.openLocalMachineKey(kKey + L"\\Sub", RegistryAccess::ReadWrite, false).error(),
              error::kFileNotFound);
    auto created = reg.openLocalMachineKey(kKey + L"\\Sub", RegistryAccess::ReadWrite, true);
    ASSERT_TRUE(created.ok());
    EXPECT_EQ((*created)->writeString(L"Name", L"v"), 0u);
    EXPECT_EQ(reg.readRegistryValue(kKey + L"\\SUB", L"NAME"), RegistryValue(L"v"));
    EXPECT_EQ(reg.registryOpenCount(), 3u);
    EXPECT_EQ(reg.openRegistryKeyCount(), 2u);
}

TEST(MemoryRegistry, DenialModes) {
    const std::wstring below = kKey + L"\\Deep";
    struct Case {
        RegistryDenial denial;
        ErrorCode openRead, openWrite, create, write;
    } cases[] = {
        {RegistryDenial::OpenForWriteRefused, 0, 5, 5, 5},
        {RegistryDenial::OpenRefused, 5, 5, 5, 5},
        {RegistryDenial::WriteRefused, 0, 0, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.denial));
        MemoryRegistry reg;
        reg.setRegistryString(below, L"InstallPath", L"old");
        reg.denyRegistry(L"software\\blizzard entertainment", c.denial);
        reg.addRegistryKey(L"SOFTWARE\\Other");

        EXPECT_EQ(reg.openLocalMachineKey(below, RegistryAccess::Read, false).error(), c.openRead);
        auto key = reg.openLocalMachineKey(below, RegistryAccess::ReadWrite, false);
        EXPECT_EQ(key.error(), c.openWrite);
        EXPECT_EQ(reg.openLocalMachineKey(kKey + L"\\New", RegistryAccess::ReadWrite, true).error(),
                  c.create);
        const ErrorCode written = key.ok() ? (*key)->writeString(L"InstallPath", L"new") : 5u;
        EXPECT_EQ(written, c.write);
        EXPECT_EQ(reg.readRegistryValue(below, L"InstallPath"), RegistryValue(L"old"));
        EXPECT_FALSE(reg.registryKeyExists(kKey + L"\\New") && c.create != 0);
        // Keys outside the prefix are not affected.
        EXPECT_TRUE(
            reg.openLocalMachineKey(L"SOFTWARE\\Other", RegistryAccess::ReadWrite, false).ok());
    }
}

TEST(MemoryRegistry, InjectedWriteFailureHitsTheNamedValueOnly) {
    MemoryRegistry reg;
    reg.failRegistryWrite(L"Program", error::kAccessDenied);
    auto key = reg.openLocalMachineKey(kKey, RegistryAccess::ReadWrite, true);
    ASSERT_TRUE(key.ok());
    EXPECT_EQ((*key)->writeString(L"InstallPath", L"a"), 0u);
    EXPECT_EQ((*key)->writeString(L"PROGRAM", L"b"), error::kAccessDenied);
    EXPECT_EQ((*key)->writeString(L"Program", L"b"), 0u);
    EXPECT_EQ(reg.registrySnapshot().at(kKey).size(), 2u);
}

}  // namespace
}  // namespace korvelle::platform::memory
