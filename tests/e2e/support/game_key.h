// The game's key under HKEY_LOCAL_MACHINE, in the 32-bit view the program uses. The key
// belongs to the whole prefix, so every test that touches it starts and ends with it
// removed.
#pragma once

#include <optional>
#include <string>

namespace korvelle::e2e {

// Whether the key, a path under HKEY_LOCAL_MACHINE, is there.
bool machineKeyExists(const std::wstring& path);

// The string value, or nothing when the key or the value is missing or not a REG_SZ.
std::optional<std::wstring> readMachineString(const std::wstring& keyPath,
                                              const std::wstring& name);

enum class FailedDelete { fails, ignored };

// Removes the game's key with everything under it, and its parent when removeParent.
// A key that is there and cannot be deleted fails the test unless that is ignored.
void removeGameKey(bool removeParent, FailedDelete onFailure = FailedDelete::fails);

// For a fixture's SetUp and TearDown: the game's key removed at both, and its parent at
// the end when it was not there at the start.
class GameKeyCleanup {
public:
    explicit GameKeyCleanup(FailedDelete onFailure = FailedDelete::fails) : onFailure_(onFailure) {}

    void atStart();
    void atEnd() const;

private:
    FailedDelete onFailure_;
    bool parentExisted_ = false;
};

}  // namespace korvelle::e2e
