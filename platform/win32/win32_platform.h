// One of each Win32 implementation, lent out as the portable Platform.
#pragma once

#include "platform/platform.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_elevation.h"
#include "platform/win32/win32_file_dialog.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_payload_store.h"
#include "platform/win32/win32_registry.h"

namespace korvelle::platform::win32 {

class Win32Platform {
public:
    Win32Platform() = default;
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    // References into this object: it must outlive every use of the result.
    Platform platform() {
        return Platform{files_, registry_, payloads_, desktop_, fileDialog_, elevation_};
    }

    Win32FileSystem& files() { return files_; }
    Win32FileDialog& fileDialog() { return fileDialog_; }
    Win32Elevation& elevation() { return elevation_; }

private:
    Win32FileSystem files_;
    Win32Registry registry_;
    Win32PayloadStore payloads_;
    Win32Desktop desktop_;
    Win32FileDialog fileDialog_;
    Win32Elevation elevation_;
};

}  // namespace korvelle::platform::win32
