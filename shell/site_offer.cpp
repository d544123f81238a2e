#include "shell/site_offer.h"

#include "shell/pub.h"

namespace korvelle::shell {

namespace {

constexpr wchar_t kShortcutName[] = L"\\Tamsa网.lnk";
constexpr wchar_t kBrowserUnderProgramFiles[] = L"\\Internet Explorer\\iexplore.exe";

std::wstring specialFolder(platform::Desktop& desktop, int csidl) {
    std::wstring path;
    GetSpecialFolder(desktop, csidl, path);
    return path;
}

// A file that could not be written is left for the next close to try again,
// and a link at the name is left as it is; a missing link object is an error
// the window must show.
bool escapes(platform::ErrorCode code) {
    namespace error = platform::error;
    return code != error::kSuccess && code != error::kShortcutNotSaved &&
           code != error::kLinkRefused;
}

}  // namespace

platform::ErrorCode OfferSiteShortcut(platform::Desktop& desktop, const YesNoQuestion& ask) {
    namespace folder = platform::special_folder;
    const std::wstring commonDesktop = specialFolder(desktop, folder::kCommonDesktopDirectory);
    const std::wstring programFiles = specialFolder(desktop, folder::kProgramFiles);
    // Without its folder a shortcut's path would be drive-relative ("\Tamsa网.lnk"):
    // nothing is offered or written then.
    if (commonDesktop.empty() || programFiles.empty()) return platform::error::kSuccess;
    const std::wstring desktopLink = commonDesktop + kShortcutName;
    const std::wstring browser = programFiles + kBrowserUnderProgramFiles;

    // The name itself, not what a link there leads to.
    if (desktop.shortcutNameTaken(desktopLink)) return platform::error::kSuccess;

    if (!ask()) {
        // The site opens or it does not; nothing to tell the user either way.
        (void)desktop.openDocument(L"open", siteHomePage());
        return platform::error::kSuccess;
    }

    const std::wstring address = siteAddress();
    if (platform::ErrorCode code = CreateShortcut(desktop, browser, address, desktopLink, L"", L"");
        escapes(code)) {
        return code;
    }
    const std::wstring favorites = specialFolder(desktop, folder::kFavorites);
    if (favorites.empty()) return platform::error::kSuccess;
    if (platform::ErrorCode code =
            CreateShortcut(desktop, browser, address, favorites + kShortcutName, L"", L"");
        escapes(code)) {
        return code;
    }
    return platform::error::kSuccess;
}

}  // namespace korvelle::shell
