// What every Desktop does, written once: the in-memory one runs these cases
// natively, the Win32 one under Wine. Each side defines makeDesktopFixture().
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/desktop.h"

namespace korvelle::platform::contract {

class DesktopFixture {
public:
    virtual ~DesktopFixture() = default;
    virtual Desktop& desktop() = 0;
    // An existing, empty folder of this case.
    virtual const std::wstring& folder() const = 0;
    // Makes a folder (and its parents) around the interface.
    virtual void makeFolder(const std::wstring& path) = 0;
    // A program at path that, once started, tells the folder it ran in.
    virtual void putProgram(const std::wstring& path) = 0;
    // The working folder the program at path ran in, waited for; nullopt when
    // it did not run.
    virtual std::optional<std::wstring> ranIn(const std::wstring& path) = 0;
    // True when the program at path did not run, watched for a while.
    virtual bool stayedIdle(const std::wstring& path) = 0;
    // Whether the address reached the browser, waited for.
    virtual bool addressOpened(const std::wstring& address) = 0;
    // The target and arguments of a saved shortcut file; nullopt when there is none.
    virtual std::optional<std::pair<std::wstring, std::wstring>> shortcut(
        const std::wstring& file) = 0;
    virtual bool directoryExists(const std::wstring& path) = 0;
    // Set-up and inspection of plain files around the interface.
    virtual void putFile(const std::wstring& path, const std::string& bytes) = 0;
    virtual std::optional<std::string> fileBytes(const std::wstring& path) = 0;
    // A symbolic link at path to target (a file or a folder, which need not exist).
    virtual void putLink(const std::wstring& path, const std::wstring& target) = 0;
    // A second name of an existing file.
    virtual void putHardLink(const std::wstring& path, const std::wstring& existing) = 0;
    // Under Wine, not Windows.
    virtual bool wine() const = 0;
};

std::unique_ptr<DesktopFixture> makeDesktopFixture();

}  // namespace korvelle::platform::contract
