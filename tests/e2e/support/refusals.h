// Obstacles that make a write fail with access denied under Wine, where every
// process holds an administrator token: the obstacle goes first, or an
// elevated retry fails exactly as the first attempt did.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/win32/handles.h"
#include "tests/e2e/support/text.h"

namespace korvelle::e2e {

// The Unix path of a Windows path (Wine's wine_get_unix_file_name).
std::string unixPathOf(const std::wstring& windowsPath);
// Starts a Unix program through Wine's start.exe, without waiting for its end.
void startUnix(const std::wstring& arguments);

// A key under HKEY_LOCAL_MACHINE (32-bit view) given an empty DACL: Wine
// enforces registry security, so every open for writing is refused. The key
// is created when missing. lift() (or the destructor) puts its DACL back,
// through a handle opened before the DACL went.
class RefusedRegistryKey {
public:
    explicit RefusedRegistryKey(const std::wstring& path);
    ~RefusedRegistryKey();
    RefusedRegistryKey(const RefusedRegistryKey&) = delete;
    RefusedRegistryKey& operator=(const RefusedRegistryKey&) = delete;

    void lift();

private:
    platform::win32::RegistryKeyHandle key_;
    std::string savedDacl_;  // the self-relative descriptor RegGetKeySecurity gave
    bool lifted_ = false;
};

// Why this machine cannot make a folder immutable (as an ordinary user: chattr +i needs
// root), or nothing when it can; probed once per test program.
std::optional<std::wstring> whyFoldersCannotBeImmutable();

// A Unix symbolic link at `link` to `target` (Windows paths on Wine's drives; the target
// need not exist), standing in for a junction or a Windows symbolic link. Returns once
// ln has ended; fails when it could not make the link.
void makeUnixLink(const std::wstring& link, const std::wstring& target);
// Removes a name on the Unix side, a link as itself (a Windows delete through a
// Unix link removes its target under Wine).
void removeUnixName(const std::wstring& path);

// Skips the running test, saying why, where folders cannot be made immutable. For the
// test body or SetUp.
#define KORVELLE_SKIP_WITHOUT_IMMUTABLE_FOLDERS()                            \
    do {                                                                     \
        if (const auto why = ::korvelle::e2e::whyFoldersCannotBeImmutable()) \
            GTEST_SKIP() << ::korvelle::e2e::toUtf8(*why);                   \
    } while (false)

// A folder made immutable on the Unix side (chattr +i, which needs root's
// CAP_LINUX_IMMUTABLE and ext4 or a file system like it): nothing can be
// created, renamed or deleted in it, and Wine reports access denied. The
// files in it stay writable. lift() (or the destructor) makes it normal again.
class ImmutableFolder {
public:
    // folder: a Windows path of a Unix folder (any drive of Wine's), as the tests' scratch
    // folders are.
    explicit ImmutableFolder(const std::wstring& folder);
    ~ImmutableFolder();
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;

    void lift();

private:
    std::wstring folder_;
    std::wstring unixPath_;
    bool lifted_ = false;
};

}  // namespace korvelle::e2e
