/*
 * Checks the rules a Registry has to keep: what is written can be read back, missing keys are
 * reported, case is ignored, value types are kept, expandable paths are expanded and refused keys
 * stay shut. Each case builds its own fixture, so no key, value or environment variable carries
 * over to the next. Values are put in through the fixture, or through an opened key where writing
 * itself is on trial. An opened key is used only after ok() has been asserted.
 */
#include "tests/platform/contract/registry_contract.h"

#include <gtest/gtest.h>

namespace korvelle::platform::contract {
namespace {

TEST(RegistryContract, WrittenStringsReadBackThroughANewKeyAsRegSz) {
    auto f = makeRegistryFixture();
    const std::wstring sub = f->keyPath() + L"\\Sub";
    {
        // Neither keyPath() nor Sub exists yet, so creating has to make the whole path, not just
        // its last level.
        auto key = f->registry().openLocalMachineKey(sub, RegistryAccess::ReadWrite, true);
        ASSERT_TRUE(key.ok()) << key.error();
        EXPECT_EQ((*key)->writeString(L"InstallPath", L"C:\\游戏\\StarCraft\\"), error::kSuccess);
        EXPECT_EQ((*key)->writeString(L"Empty", L""), error::kSuccess);
    }
    // The writing key ended with the block above, so these reads show what the registry kept and
    // not what an open key remembers.
    auto key = f->registry().openLocalMachineKey(sub, RegistryAccess::Read, false);
    ASSERT_TRUE(key.ok()) << key.error();
    EXPECT_EQ((*key)->readString(L"InstallPath").value(), L"C:\\游戏\\StarCraft\\");
    EXPECT_EQ((*key)->readString(L"Empty").value(), L"");
    // Absent is a successful read of nullopt, which keeps it apart from the empty string above and
    // from an error.
    EXPECT_EQ((*key)->readString(L"Absent").value(), std::nullopt);
    EXPECT_EQ((*key)->writeString(L"Refused", L"x"), error::kAccessDenied) << "read-only key";
    // storedString also checks the type and the terminator, which readString cannot show.
    EXPECT_EQ(f->storedString(sub, L"InstallPath"), L"C:\\游戏\\StarCraft\\");
    EXPECT_EQ(f->storedString(sub, L"Refused"), std::nullopt);
}

TEST(RegistryContract, OpeningAMissingKeyWithoutCreateFails) {
    auto f = makeRegistryFixture();
    // The three opens share one fixture: if one of them made the key after all, the next would
    // find it and fail the case.
    for (RegistryAccess access :
         {RegistryAccess::Read, RegistryAccess::SetValue, RegistryAccess::ReadWrite}) {
        EXPECT_EQ(
            f->registry().openLocalMachineKey(f->keyPath() + L"\\Absent", access, false).error(),
            error::kFileNotFound);
    }
}

TEST(RegistryContract, KeysAndNamesIgnoreCaseAndValuesKeepTheirType) {
    auto f = makeRegistryFixture();
    const std::wstring path = f->keyPath() + L"\\Blizzard Entertainment\\Starcraft";
    f->setString(path, L"InstallPath", L"C:\\Games\\SC");
    f->setDword(path, L"Version", 7);

    std::wstring otherCase = path;
    // Only a to z are raised, so Starcraft becomes STARCRAFT while backslashes and the space stay
    // as they are.
    for (wchar_t& c : otherCase) c = (c >= L'a' && c <= L'z') ? c - L'a' + L'A' : c;
    auto key = f->registry().openLocalMachineKey(otherCase, RegistryAccess::Read, false);
    ASSERT_TRUE(key.ok()) << key.error();
    EXPECT_EQ((*key)->readString(L"installpath").value(), L"C:\\Games\\SC");
    // The number 7 is not turned into text: both readers report the type.
    EXPECT_EQ((*key)->readString(L"Version").error(), error::kDatatypeMismatch);
    EXPECT_EQ((*key)->readPath(L"Version").error(), error::kDatatypeMismatch);

    auto writable = f->registry().openLocalMachineKey(otherCase, RegistryAccess::ReadWrite, false);
    ASSERT_TRUE(writable.ok()) << writable.error();
    // The write must replace the existing value. A second value under the new spelling would leave
    // C:\Games\SC to be found below.
    EXPECT_EQ((*writable)->writeString(L"INSTALLPATH", L"D:\\SC"), error::kSuccess);
    EXPECT_EQ(f->storedString(path, L"InstallPath"), L"D:\\SC");
}

// readPath expands a REG_EXPAND_SZ as ExpandEnvironmentStringsW does; readString
// and a REG_SZ keep the text as stored.
TEST(RegistryContract, ReadPathExpandsOnlyExpandableStrings) {
    auto f = makeRegistryFixture();
    f->setEnvironment(L"KorvelleDrive", L"C:");
    f->setEnvironment(L"KorvelleGames", L"Games");
    f->setEnvironment(L"KorvelleUnset", L"");
    // Row one finds a variable in another case. In row four the unset name keeps both its percent
    // signs, and the next name is still expanded, giving C: at the end. In row five no closed pair
    // of percent signs names a variable, so the text stays whole.
    const struct {
        const wchar_t* stored;
        bool expandable;
        const wchar_t* path;
    } cases[] = {
        {L"%KorvelleDrive%\\%KORVELLEGAMES%\\SC", true, L"C:\\Games\\SC"},
        {L"%KorvelleDrive%\\Games\\SC", false, L"%KorvelleDrive%\\Games\\SC"},
        {L"%KorvelleUnset%\\SC", true, L"%KorvelleUnset%\\SC"},
        {L"%KorvelleUnset%%KorvelleDrive%", true, L"%KorvelleUnset%C:"},
        {L"50% of %KorvelleDrive", true, L"50% of %KorvelleDrive"},
        {L"", true, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        if (c.expandable) {
            f->setExpandString(f->keyPath(), L"InstallPath", c.stored);
        } else {
            f->setString(f->keyPath(), L"InstallPath", c.stored);
        }
        auto key = f->registry().openLocalMachineKey(f->keyPath(), RegistryAccess::Read, false);
        ASSERT_TRUE(key.ok()) << key.error();
        EXPECT_EQ((*key)->readPath(L"InstallPath").value(), c.path);
        EXPECT_EQ((*key)->readString(L"InstallPath").value(), c.stored);
        EXPECT_EQ((*key)->readPath(L"Absent").value(), std::nullopt);
    }
}

// A key that grants nothing (an empty DACL): every open of it and every
// subkey made below it are refused, and what it holds stays.
TEST(RegistryContract, AKeyThatGrantsNothingRefusesEveryOpen) {
    auto f = makeRegistryFixture();
    const std::wstring path = f->keyPath() + L"\\Refusing";
    f->setString(path, L"InstallPath", L"old");
    f->refuseEverything(path);

    Registry& registry = f->registry();
    EXPECT_EQ(registry.openLocalMachineKey(path, RegistryAccess::Read, false).error(),
              error::kAccessDenied);
    EXPECT_EQ(registry.openLocalMachineKey(path, RegistryAccess::ReadWrite, false).error(),
              error::kAccessDenied);
    // Asking to create does not help: the key exists, so this is an open like the others and is
    // refused.
    EXPECT_EQ(registry.openLocalMachineKey(path, RegistryAccess::SetValue, true).error(),
              error::kAccessDenied);
    // Wine does not check the parent key's DACL when a subkey is created below
    // it: the new key is made. Windows, not measured. Source: RegCreateKeyExW
    // reference and "Registry Key Security and Access Rights" (creating a subkey
    // needs KEY_CREATE_SUB_KEY on the parent, which an empty DACL grants no one).
    const ErrorCode below = f->wine() ? error::kSuccess : error::kAccessDenied;
    EXPECT_EQ(
        registry.openLocalMachineKey(path + L"\\New", RegistryAccess::ReadWrite, true).error(),
        below)
        << (f->wine() ? "Wine: a subkey is created whatever its parent's DACL" : "");
    // A sibling is not affected.
    EXPECT_TRUE(
        registry.openLocalMachineKey(f->keyPath() + L"\\Other", RegistryAccess::ReadWrite, true)
            .ok());
}

}  // namespace
}  // namespace korvelle::platform::contract
